# Compiles the output_validator folder's one source by itself, as a judge that ignores the build
# script does, with the compiler CXX under the standard STD and the project's warnings; any
# diagnostic fails. Then links it into OUT_DIR/run-dynamic and, with STATIC, OUT_DIR/run-static.
#   cmake -DSOURCE=.../realcheck-validator.cc -DCXX=... -DSTD=gnu++23 -DOUT_DIR=... [-DSTATIC=ON]
#         -P compile_alone.cmake
# A compiler that predates a standard's final name takes its draft name (gnu++2b for gnu++23).
set(drafts gnu++23=gnu++2b c++23=c++2b gnu++20=gnu++2a c++20=c++2a)
execute_process(COMMAND ${CXX} -std=${STD} -x c++ -fsyntax-only /dev/null
                RESULT_VARIABLE known OUTPUT_QUIET ERROR_QUIET)
if(NOT known EQUAL 0)
  foreach(pair IN LISTS drafts)
    string(REPLACE "=" ";" pair "${pair}")
    list(GET pair 0 final)
    list(GET pair 1 draft)
    if(STD STREQUAL final)
      set(STD ${draft})
    endif()
  endforeach()
endif()

file(REMOVE_RECURSE ${OUT_DIR})
file(MAKE_DIRECTORY ${OUT_DIR})
set(warnings -Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Wshadow)
execute_process(COMMAND ${CXX} -std=${STD} -O2 ${warnings} -c -o ${OUT_DIR}/validator.o ${SOURCE}
                RESULT_VARIABLE status ERROR_VARIABLE diagnostics OUTPUT_VARIABLE diagnostics)
if(NOT status EQUAL 0 OR NOT diagnostics STREQUAL "")
  message(FATAL_ERROR "${CXX} -std=${STD} (status ${status}):\n${diagnostics}")
endif()
message(STATUS "${CXX} -std=${STD}: compiled without a diagnostic")

set(links dynamic)
if(STATIC)
  list(APPEND links static)
endif()
foreach(link IN LISTS links)
  set(options "")
  if(link STREQUAL static)
    set(options -static)
  endif()
  execute_process(COMMAND ${CXX} ${options} -o ${OUT_DIR}/run-${link} ${OUT_DIR}/validator.o
                  RESULT_VARIABLE status ERROR_VARIABLE diagnostics OUTPUT_VARIABLE diagnostics)
  if(NOT status EQUAL 0 OR NOT diagnostics STREQUAL "")
    message(FATAL_ERROR "${CXX} ${options} linking (status ${status}):\n${diagnostics}")
  endif()
  message(STATUS "linked ${link}ally: ${OUT_DIR}/run-${link}")
endforeach()
