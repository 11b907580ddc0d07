# Fails, naming each file and line, when a C++ file under src, tests, bench or tools is not in
# the layout of .clang-format. Run by CTest: cmake -DROOT=... -DCLANG_FORMAT=... -P FormatCheck.cmake
set(files)
foreach(dir src tests bench tools)
  file(GLOB_RECURSE found ${ROOT}/${dir}/*.cpp ${ROOT}/${dir}/*.hpp ${ROOT}/${dir}/*.h)
  list(APPEND files ${found})
endforeach()
list(FILTER files EXCLUDE REGEX "/node_modules/")
execute_process(COMMAND ${CLANG_FORMAT} --dry-run --Werror ${files}
                WORKING_DIRECTORY ${ROOT} RESULT_VARIABLE status ERROR_VARIABLE report)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${report}\nNot in the layout of .clang-format; run clang-format -i on the files above.")
endif()
