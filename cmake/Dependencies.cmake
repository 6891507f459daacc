# Every third-party library, found once here and used by name in the subdirectories.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(CURL REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(glm REQUIRED)

pkg_check_modules(NETTLE REQUIRED IMPORTED_TARGET nettle)
pkg_check_modules(LUA54 REQUIRED IMPORTED_TARGET lua5.4)

# LAME ships no CMake or pkg-config file.
find_path(LAME_INCLUDE_DIR lame/lame.h REQUIRED)
find_library(LAME_LIBRARY mp3lame REQUIRED)
add_library(tamsel_dep_lame INTERFACE)
target_include_directories(tamsel_dep_lame SYSTEM INTERFACE ${LAME_INCLUDE_DIR})
target_link_libraries(tamsel_dep_lame INTERFACE ${LAME_LIBRARY})
add_library(dep::lame ALIAS tamsel_dep_lame)

# cpp-httplib is header-only; built with OpenSSL for the loopback HTTPS test servers.
# Debian's build ships its code compiled in a library; the header alone only declares it.
find_path(HTTPLIB_INCLUDE_DIR httplib.h REQUIRED)
find_library(HTTPLIB_LIBRARY cpp-httplib)
add_library(tamsel_dep_httplib INTERFACE)
target_include_directories(tamsel_dep_httplib SYSTEM INTERFACE ${HTTPLIB_INCLUDE_DIR})
if(HTTPLIB_LIBRARY)
  target_link_libraries(tamsel_dep_httplib INTERFACE ${HTTPLIB_LIBRARY})
endif()
target_compile_definitions(tamsel_dep_httplib INTERFACE CPPHTTPLIB_OPENSSL_SUPPORT)
target_link_libraries(tamsel_dep_httplib INTERFACE OpenSSL::SSL OpenSSL::Crypto Threads::Threads)
add_library(dep::httplib ALIAS tamsel_dep_httplib)

add_library(dep::nettle ALIAS PkgConfig::NETTLE)
add_library(dep::lua ALIAS PkgConfig::LUA54)
