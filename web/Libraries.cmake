# The browser build's libraries: the targets the desktop build finds with pkg-config and
# find_package, made here from what scripts/build-web-deps built for WebAssembly into
# SKIPPER_WEB_DEPS (and the header-only libraries it links from their Debian packages).
set(SKIPPER_WEB_DEPS "" CACHE PATH "the libraries built by scripts/build-web-deps")
if(NOT EXISTS "${SKIPPER_WEB_DEPS}/lib/pkgconfig/sdl2.pc")
  message(FATAL_ERROR "no browser libraries in \"${SKIPPER_WEB_DEPS}\": run scripts/build-web-deps (make web does)")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH "${SKIPPER_WEB_DEPS}")
set(ENV{PKG_CONFIG_LIBDIR} "${SKIPPER_WEB_DEPS}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
set(IMGUI_INCLUDE_DIR "${SKIPPER_WEB_DEPS}/include/imgui")

# The browser's GL is WebGL 2 (OpenGL ES 3.0), linked in by Emscripten: no loader library.
add_library(PkgConfig::GLESV2 INTERFACE IMPORTED)
target_link_options(PkgConfig::GLESV2 INTERFACE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
add_library(PkgConfig::EPOXY INTERFACE IMPORTED)
# One thread: no -pthread, so no SharedArrayBuffer and no special headers on the web server.
add_library(Threads::Threads INTERFACE IMPORTED)
foreach(target glm::glm nlohmann_json::nlohmann_json CLI11::CLI11)
  add_library(${target} INTERFACE IMPORTED)
  target_include_directories(${target} INTERFACE "${SKIPPER_WEB_DEPS}/include")
endforeach()

# The game throws and catches (reference faults, bad scene files): C++ exceptions on.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# Standard headers the browser's C++ library lacks under their standard names.
include_directories(SYSTEM ${CMAKE_CURRENT_LIST_DIR}/include)
