# The built-in test gateway of the direct request helper (HttpConnection::sURL): scheme https
# and path "/tup/" are fixed; the host (a name or an IPv4 address, with an optional port) is
# this setting. It reaches HttpConnection.cpp alone, as a compile definition. Override at
# configure time:
#   cmake -DTAMSEL_HTTP_CONNECTION_HOST=gateway.test.example:8443 ...
set(TAMSEL_HTTP_CONNECTION_HOST "localhost" CACHE STRING
  "Host (and optional :port) of the direct request helper's built-in test gateway")
mark_as_advanced(TAMSEL_HTTP_CONNECTION_HOST)

if(NOT TAMSEL_HTTP_CONNECTION_HOST MATCHES "^[A-Za-z0-9]([A-Za-z0-9.-]*[A-Za-z0-9])?(:[0-9]+)?$")
  message(FATAL_ERROR "TAMSEL_HTTP_CONNECTION_HOST must be a host name or IPv4 address, optionally with :port")
endif()

set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/HttpConnection.cpp APPEND PROPERTY COMPILE_DEFINITIONS
  "TAMSEL_HTTP_CONNECTION_HOST=\"${TAMSEL_HTTP_CONNECTION_HOST}\"")
