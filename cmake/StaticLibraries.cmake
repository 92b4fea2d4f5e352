# Lua and libpng are linked from the static archives Debian's -dev packages install: a client then
# maps and relocates two shared libraries fewer at every start. libcurl, OpenSSL, libzip and zlib stay
# shared: libcurl and the HTTP library load OpenSSL and zlib anyway (one copy in the process), and
# libzip installs no archive. Included by the top-level CMakeLists.txt before the engine.

# Lua: every target that links PkgConfig::LUA gets the archive. The executables export the Lua API,
# so that a C module a script loads through package.cpath (LuaEnv::Options::systemPaths) binds to
# the interpreter linked in, as it bound to liblua5.3.so before; Debian's modules do not link Lua.
find_library(GAMECLIENT_LUA_ARCHIVE NAMES liblua5.3.a REQUIRED)
set_target_properties(PkgConfig::LUA PROPERTIES INTERFACE_LINK_LIBRARIES "${GAMECLIENT_LUA_ARCHIVE};m;${CMAKE_DL_LIBS}")
set_property(TARGET PkgConfig::LUA APPEND PROPERTY INTERFACE_LINK_OPTIONS "LINKER:--export-dynamic-symbol=lua*")

# libpng: FindPNG (called by the engine) takes a PNG_LIBRARY that is already set and skips its search;
# PNG_LIBRARY_RELEASE is set as well so that a cache from an earlier configure cannot bring the
# shared library back for Release builds.
find_library(GAMECLIENT_PNG_ARCHIVE NAMES libpng16.a REQUIRED)
set(PNG_LIBRARY "${GAMECLIENT_PNG_ARCHIVE}")
set(PNG_LIBRARY_RELEASE "${GAMECLIENT_PNG_ARCHIVE}")
