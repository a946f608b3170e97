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

# tavrel_soname(<var> <pkg-config prefix> <library file name part>)
# Sets <var> to the soname of a library found by pkg_check_modules(<prefix> ...), for code
# that opens the library with dlopen when it is first needed instead of linking it.
function(tavrel_soname out prefix part)
  set(file "")
  foreach(candidate ${${prefix}_LINK_LIBRARIES})
    get_filename_component(base ${candidate} NAME)
    if(base MATCHES "^lib${part}[.-]")
      set(file ${candidate})
      break()
    endif()
  endforeach()
  if(NOT file)
    message(FATAL_ERROR "no lib${part} among ${prefix}'s libraries: ${${prefix}_LINK_LIBRARIES}")
  endif()
  execute_process(COMMAND ${CMAKE_OBJDUMP} -p ${file} OUTPUT_VARIABLE dynamic RESULT_VARIABLE failed)
  if(failed OR NOT dynamic MATCHES "SONAME[ \t]+([^ \t\r\n]+)")
    message(FATAL_ERROR "cannot read the soname of ${file}")
  endif()
  set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()
