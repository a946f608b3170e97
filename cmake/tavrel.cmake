# Helpers shared by the project's CMakeLists files.

# tavrel_add_tests(<prefix> <folder> LIBS <libs...>)
# Every *Test.cpp in <folder> becomes its own test executable, so one broken test file
# never stops the others from building.
function(tavrel_add_tests prefix folder)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  # Whole-game runs are scenarios; everything else a test program holds is a unit test.
  if(prefix STREQUAL "scenarios")
    set(label scenario)
  else()
    set(label unit)
  endif()
  file(GLOB test_sources CONFIGURE_DEPENDS ${folder}/*Test.cpp)
  foreach(src ${test_sources})
    get_filename_component(name ${src} NAME_WE)
    set(target ${prefix}_${name})
    add_executable(${target} ${src})
    target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
    target_compile_definitions(${target} PRIVATE
      TAVREL_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data"
      TAVREL_RESOURCES_DIR="${TAVREL_RESOURCES_DIR}")
    # Runs of the game keep their decoded pictures in the build tree, not in the user's cache.
    # ChildProcess cases run only as the second process their parent test starts.
    gtest_discover_tests(${target} TEST_PREFIX "${prefix}." DISCOVERY_TIMEOUT 60 TEST_FILTER "-ChildProcess.*"
      PROPERTIES ENVIRONMENT "XDG_CACHE_HOME=${CMAKE_BINARY_DIR}/test-cache" LABELS ${label})
  endforeach()
endfunction()
