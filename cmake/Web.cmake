# The web build (emcmake, Emscripten): the same runtime, engine and game, without SDL and
# without threads. What the desktop takes from Debian's -dev packages comes here from
#   - the header-only libraries of the build machine (fmt, nlohmann-json, stb), seen through a
#     folder of their own so that the machine's C library headers never mix with Emscripten's;
#   - cairo, pixman, FreeType, libpng and zlib built for wasm by scripts/web/build-deps into
#     LB_WASM_DEPS (pkg-config files included).
# The build's own tools (soundgen) are native programs: they come from the desktop build named
# by LB_HOST_BUILD_DIR.

set(LB_WASM_DEPS "${PROJECT_SOURCE_DIR}/build-wasm/deps" CACHE PATH "Prefix of the C libraries built for wasm")
set(LB_HOST_BUILD_DIR "${PROJECT_SOURCE_DIR}/build" CACHE PATH "Desktop build whose tools make the assets")

# Speed: wasm SIMD (every current browser has it); exceptions as the desktop code uses them.
add_compile_options(-msimd128 -fexceptions)
add_link_options(-fexceptions)

set(host_headers ${PROJECT_BINARY_DIR}/host-include)
file(MAKE_DIRECTORY ${host_headers})
foreach(dir fmt nlohmann stb)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "the web build needs the headers of /usr/include/${dir} (scripts/setup installs them)")
  endif()
  file(CREATE_LINK /usr/include/${dir} ${host_headers}/${dir} SYMBOLIC)
endforeach()

add_library(lb_host_headers INTERFACE)
target_include_directories(lb_host_headers SYSTEM INTERFACE ${host_headers})
add_library(fmt::fmt ALIAS lb_host_headers)
add_library(nlohmann_json::nlohmann_json ALIAS lb_host_headers)
target_compile_definitions(lb_host_headers INTERFACE FMT_HEADER_ONLY=1)
# No threads on the web: the renderer draws in one band, the music streamer is serviced from
# the frame. An empty target keeps the desktop's DEPS lists as they are.
add_library(Threads::Threads INTERFACE IMPORTED)

set(ENV{PKG_CONFIG_LIBDIR} "${LB_WASM_DEPS}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
find_package(PkgConfig REQUIRED)
pkg_check_modules(CAIRO cairo cairo-ft freetype2 pixman-1)
if(NOT CAIRO_FOUND)
  message(FATAL_ERROR "no cairo for wasm in ${LB_WASM_DEPS}: run scripts/web/build-deps first")
endif()
# The toolchain looks for libraries only inside Emscripten's own tree, so the target that the
# desktop gets from pkg-config is made here from its flags.
add_library(PkgConfig::CAIRO INTERFACE IMPORTED)
set_target_properties(PkgConfig::CAIRO PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${CAIRO_INCLUDE_DIRS}"
  INTERFACE_LINK_DIRECTORIES "${CAIRO_LIBRARY_DIRS}"
  INTERFACE_LINK_LIBRARIES "${CAIRO_LIBRARIES}"
  INTERFACE_COMPILE_OPTIONS "${CAIRO_CFLAGS_OTHER}")

if(NOT EXISTS ${LB_HOST_BUILD_DIR}/tools/soundgen)
  message(FATAL_ERROR "the web build makes its sounds with the desktop build's soundgen: "
                      "build ${LB_HOST_BUILD_DIR} first (scripts/setup)")
endif()
