# The WebAssembly build (the web preset).

# Every library: built once by scripts/web-deps into a shared cache, found here through
# pkg-config files that name only that cache.
execute_process(
  COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/web-deps
  OUTPUT_VARIABLE web_deps_output
  RESULT_VARIABLE web_deps_result)
if(NOT web_deps_result EQUAL 0)
  message(FATAL_ERROR "the web libraries could not be built (run scripts/setup --web first)")
endif()
string(STRIP "${web_deps_output}" web_deps_output)
string(REGEX REPLACE ".*\n" "" TAVREL_WEB_PREFIX "${web_deps_output}")
message(STATUS "web libraries: ${TAVREL_WEB_PREFIX}")
# pkg-config's answers are cached: a new prefix (a new key) must be asked again.
if(NOT "${TAVREL_WEB_PREFIX}" STREQUAL "${TAVREL_WEB_PREFIX_USED}")
  get_cmake_property(cached CACHE_VARIABLES)
  foreach(name ${cached})
    if(name MATCHES "^(__pkg_config_(checked|arguments)_|pkgcfg_lib_)")
      unset(${name} CACHE)
    endif()
  endforeach()
  set(TAVREL_WEB_PREFIX_USED ${TAVREL_WEB_PREFIX} CACHE INTERNAL "the prefix pkg-config was asked about")
endif()
set(ENV{PKG_CONFIG_LIBDIR} ${TAVREL_WEB_PREFIX}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
list(APPEND CMAKE_FIND_ROOT_PATH ${TAVREL_WEB_PREFIX})
list(APPEND CMAKE_PREFIX_PATH ${TAVREL_WEB_PREFIX})

# The content generator needs cairo and pango on the build machine: a native build beside
# this one draws the content, and the page downloads it as one preloaded package.
set(TAVREL_WEB_HOST_DIR ${CMAKE_BINARY_DIR}/host)
set(TAVREL_RESOURCES_DIR ${TAVREL_WEB_HOST_DIR}/Resources)
set(TAVREL_WEB_CONTENT_STAMP ${TAVREL_WEB_HOST_DIR}/web-content.stamp)
# The page's three parts of it (Resources/content-parts.txt): the first before the game
# starts, the stage's fetched while the title runs, the rest while the title and the stage run.
set(TAVREL_WEB_FIRST_CONTENT ${CMAKE_BINARY_DIR}/content-parts/first)
set(TAVREL_WEB_STAGE_CONTENT ${CMAKE_BINARY_DIR}/content-parts/stage)
set(TAVREL_WEB_LATER_CONTENT ${CMAKE_BINARY_DIR}/content-parts/rest)
file(GLOB_RECURSE web_content_inputs CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/Resources/* ${CMAKE_SOURCE_DIR}/tools/contentgen/*)
add_custom_command(
  OUTPUT ${TAVREL_WEB_CONTENT_STAMP}
  COMMAND env -u CC -u CXX -u EMSDK -u PKG_CONFIG_LIBDIR -u PKG_CONFIG_PATH
          ${CMAKE_COMMAND} -S ${CMAKE_SOURCE_DIR} -B ${TAVREL_WEB_HOST_DIR} -G Ninja
          -DCMAKE_BUILD_TYPE=Release -DTAVREL_TESTS=OFF
  COMMAND ${CMAKE_COMMAND} --build ${TAVREL_WEB_HOST_DIR} --target content
  # The page downloads every picture: the same pixels in fewer bytes (each file once).
  COMMAND bash ${CMAKE_SOURCE_DIR}/tools/contentgen/recompress-pngs ${TAVREL_RESOURCES_DIR}
  COMMAND ${CMAKE_COMMAND} -DRESOURCES=${TAVREL_RESOURCES_DIR}
          -DPARTS=${CMAKE_SOURCE_DIR}/Resources/content-parts.txt
          -DFIRST=${TAVREL_WEB_FIRST_CONTENT} -DSTAGE=${TAVREL_WEB_STAGE_CONTENT}
          -DREST=${TAVREL_WEB_LATER_CONTENT}
          -P ${CMAKE_SOURCE_DIR}/cmake/split_content.cmake
  COMMAND ${CMAKE_COMMAND} -E touch ${TAVREL_WEB_CONTENT_STAMP}
  DEPENDS ${web_content_inputs} ${CMAKE_SOURCE_DIR}/cmake/split_content.cmake
  COMMENT "Drawing the game's content with a native build"
  VERBATIM)
add_custom_target(content ALL DEPENDS ${TAVREL_WEB_CONTENT_STAMP})

# picojson is one header, from Debian's picojson-dev; only it is taken from the build
# machine's include folder, nothing else there is for WebAssembly.
configure_file(/usr/include/picojson.h ${CMAKE_BINARY_DIR}/web-include/picojson.h COPYONLY)
include_directories(SYSTEM ${CMAKE_BINARY_DIR}/web-include)

# The game's errors are exceptions (a bad script line, a bad option): emscripten leaves
# catching them out unless asked.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# Clang warns where a class adds an overload of a virtual (init(args) beside Node's init()),
# which is how the engine's classes are made; GCC, the desktop's compiler, does not.
add_compile_options(-Wno-overloaded-virtual)
