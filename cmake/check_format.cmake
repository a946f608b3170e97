# Fails when a C++ file of the tree is not laid out as .clang-format says, naming each such
# file. ROOT is the source tree, CLANG_FORMAT the program.
set(files "")
foreach(dir Classes apps bench engine examples platform tests tools)
  file(GLOB_RECURSE found ${ROOT}/${dir}/*.h ${ROOT}/${dir}/*.cpp)
  list(APPEND files ${found})
endforeach()
list(SORT files)
execute_process(COMMAND ${CLANG_FORMAT} --dry-run --Werror --style=file ${files}
  WORKING_DIRECTORY ${ROOT} RESULT_VARIABLE result ERROR_VARIABLE complaints)
if(NOT result EQUAL 0)
  string(REGEX MATCHALL "[^\n]*error: code should be clang-formatted" lines "${complaints}")
  list(TRANSFORM lines REPLACE ":[0-9]+:[0-9]+: error: code should be clang-formatted" "")
  list(REMOVE_DUPLICATES lines)
  string(REPLACE ";" "\n  " named "${lines}")
  message(FATAL_ERROR "not laid out as .clang-format says (run clang-format -i on them):\n  ${named}")
endif()
