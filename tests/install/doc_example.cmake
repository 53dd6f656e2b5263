# Builds the opening example of doc/checkers.md as a jury would: its ```cmake block as the whole
# CMakeLists.txt and its ```cpp block as the checker's source, in an empty folder, with
# `cmake -S . -B build && cmake --build build` against the checking library installed, as the
# development package alone, into a prefix of its own, with the cases of the example of the same
# name (EXAMPLES/NAME/cases) in its cases/ folder. Then runs the example's own tests, which run
# every form on every case, and builds its NAME_validator folder by the folder's script and runs
# that on the cases too, against the bytes of NAME-validator.
#   cmake -DBUILD=<the realcheck build> -DDOC=.../checkers.md -DEXAMPLES=.../examples/checkers
#         -DWORK=<scratch folder> -DRUN_CASES=.../checker_cases.cmake
#         -DSAME_RUNS=.../same_runs.cmake [-DCXX=...] [-DCXXFLAGS=...] [-DLDFLAGS=...]
#         [-DGENERATOR=...] -P doc_example.cmake
# With PACKAGE_DIR (an unpacked package's lib/[<triplet>/]cmake/realcheck) in place of BUILD, the package is
# used as it is; with TOOLCHAIN too, the example is built for that platform, and its tests run
# the forms under the toolchain's emulator (the folder, a native build, is left out then).
cmake_policy(VERSION 3.25)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT status EQUAL 0)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "${command} (status ${status}):\n${out}")
  endif()
endfunction()

file(REMOVE_RECURSE ${WORK})
set(example ${WORK}/example)
file(MAKE_DIRECTORY ${example})
set(configure_options "")
if(PACKAGE_DIR)
  list(APPEND configure_options -Drealcheck_DIR=${PACKAGE_DIR})
  # The prefix holds share/realcheck beside the library's folder, which is lib/ or lib/<triplet>.
  get_filename_component(prefix ${PACKAGE_DIR}/../../.. ABSOLUTE)
  if(NOT EXISTS ${prefix}/share/realcheck)
    get_filename_component(prefix ${prefix}/.. ABSOLUTE)
  endif()
else()
  set(prefix ${WORK}/prefix)
  run(${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix} --component dev)
endif()
if(TOOLCHAIN)
  list(APPEND configure_options --toolchain ${TOOLCHAIN})
endif()

# The document's first block of each kind, as it stands.
file(READ ${DOC} text)
foreach(language cmake cpp)
  string(FIND "${text}" "\n```${language}\n" start)
  if(start LESS 0)
    message(FATAL_ERROR "${DOC} holds no ```${language} block")
  endif()
  string(LENGTH "\n```${language}\n" fence)
  math(EXPR start "${start} + ${fence}")
  string(SUBSTRING "${text}" ${start} -1 rest)
  string(FIND "${rest}" "\n```\n" end)
  if(end LESS 0)
    message(FATAL_ERROR "The first ```${language} block of ${DOC} has no end")
  endif()
  math(EXPR end "${end} + 1")
  string(SUBSTRING "${rest}" 0 ${end} block_${language})
endforeach()
# The checker's name and its source file, as the CMakeLists.txt names them.
if(NOT block_cmake MATCHES "realcheck_add_checker\\(([A-Za-z0-9_.-]+)[ \t\n]+([A-Za-z0-9_./-]+)")
  message(FATAL_ERROR "The ```cmake block of ${DOC} makes no checker")
endif()
set(name ${CMAKE_MATCH_1})
set(source ${CMAKE_MATCH_2})
file(WRITE ${example}/CMakeLists.txt "${block_cmake}")
file(WRITE ${example}/${source} "${block_cpp}")
if(NOT IS_DIRECTORY ${EXAMPLES}/${name}/cases)
  message(FATAL_ERROR "The document's checker ${name} has no cases in ${EXAMPLES}/${name}")
endif()
file(COPY ${EXAMPLES}/${name}/cases DESTINATION ${example})
message(STATUS "The document's checker ${name}, from ${source}")

# The two commands of the document, run in the folder; the package is found through the
# environment, as one installed elsewhere than /usr would be.
set(environment CMAKE_PREFIX_PATH=${prefix})
if(GENERATOR)
  list(APPEND environment CMAKE_GENERATOR=${GENERATOR})
endif()
foreach(variable CXX CXXFLAGS LDFLAGS)
  if(${variable})
    list(APPEND environment "${variable}=${${variable}}")
  endif()
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -E env ${environment} ${CMAKE_COMMAND} -S . -B build
                        ${configure_options}
                WORKING_DIRECTORY ${example} RESULT_VARIABLE status OUTPUT_VARIABLE out
                ERROR_VARIABLE out)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake -S . -B build (status ${status}):\n${out}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build build WORKING_DIRECTORY ${example}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --build build (status ${status}):\n${out}")
endif()

# Its own tests: every form on every case.
execute_process(COMMAND ${CMAKE_CTEST_COMMAND} --test-dir build --output-on-failure
                WORKING_DIRECTORY ${example} RESULT_VARIABLE status OUTPUT_VARIABLE out
                ERROR_VARIABLE out)
if(NOT status EQUAL 0 OR NOT out MATCHES "100% tests passed, 0 tests failed out of [1-9]")
  message(FATAL_ERROR "ctest --test-dir build (status ${status}):\n${out}")
endif()
string(REGEX MATCH "tests passed, 0 tests failed out of [0-9]+" summary "${out}")
message(STATUS "The example's own ${summary}")

if(TOOLCHAIN)
  return()
endif()

# The folder, as a judge builds it, on the same cases.
set(built ${example}/build)
run(sh ${built}/${name}_validator/build)
set(programs -DCLASSIC=${built}/${name} -DVALIDATOR=${built}/${name}_validator/run
             -DCMS=${built}/${name}-cms -DREFERENCE_VALIDATOR=${built}/${name}-validator)
run(${CMAKE_COMMAND} ${programs} -DCOMPARED=validator -DCASE_DIRS=${example}/cases
    -DRUN_CASE=${prefix}/share/realcheck/checker/run_case.cmake -DSAME_RUNS=${SAME_RUNS}
    -DWORK=${WORK}/folder_cases -P ${RUN_CASES})
message(STATUS "${name}_validator, built by its script, gives the verdicts and bytes of "
               "${name}-validator")
