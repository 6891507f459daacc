# Third-party libraries. Each folder finds, REQUIRED, what its own library links, next to its
# use (platform/web finds libcurl, core/cipher nettle, tests/support cpp-httplib ...); a test or
# program sees the targets of the libraries it links, since the targets found are global.
#
# The lookups below are for libraries that no folder links yet. They are quiet: configuring
# never fails for a library nothing uses. The folder that starts to use one finds it REQUIRED
# itself (and may then take its lookup from here).
set(CMAKE_FIND_PACKAGE_TARGETS_GLOBAL ON)
find_package(PkgConfig QUIET)

if(PKG_CONFIG_FOUND)
  pkg_check_modules(LUA54 QUIET IMPORTED_TARGET GLOBAL lua5.4)
  if(TARGET PkgConfig::LUA54)
    add_library(dep::lua ALIAS PkgConfig::LUA54)
  endif()
endif()
