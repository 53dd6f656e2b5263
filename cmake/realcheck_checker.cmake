# A jury's own checker, from one source into every form (library/api, include/realcheck):
#
#   realcheck_add_checker(NAME SOURCES... [SCORE_LAYOUT 2025-09|2023-07|legacy])
#     NAME            the classic protocol: NAME INPUT OUTPUT ANSWER [RESULT_FILE]
#     NAME-validator  the problem package format's output validator:
#                     NAME-validator INPUT ANSWER FEEDBACK_DIR < OUTPUT
#     NAME-cms        a CMS checker: NAME-cms INPUT CORRECT_OUTPUT CONTESTANT_OUTPUT [batch|outputonly]
#   SCORE_LAYOUT says where the validator writes a partial verdict's score: score_multiplier.txt
#   in the package format's 2025-09 layout (the default), score.txt in 2023-07 and legacy.
#   The three are linked statically when REALCHECK_STATIC is on.
#     NAME_validator/ the folder a judge compiles itself (cmake/realcheck_checker_folder.cmake)
#   With the wasm toolchain it makes the page NAME_page/ alone (cmake/realcheck_checker_page.cmake).
#
#   realcheck_add_checker_cases(NAME DIRECTORY)
#     Registers a CTest test for every folder in DIRECTORY (input.txt, answer.txt, output.txt,
#     verdict.txt and optionally score.txt) that runs the three forms on it and fails when one
#     gives another verdict than verdict.txt says, or than the others.
#
# The forms' entry sources and the case runner are found through REALCHECK_CHECKER_FILES_DIR,
# which an installed package sets before including this file; from the source tree it is the
# tree's library/api. Each form links realcheck::checker.
if(NOT REALCHECK_CHECKER_FILES_DIR)
  set(REALCHECK_CHECKER_FILES_DIR "${CMAKE_CURRENT_LIST_DIR}/../library/api")
endif()
get_filename_component(REALCHECK_CHECKER_FILES_DIR "${REALCHECK_CHECKER_FILES_DIR}" ABSOLUTE)
set_property(GLOBAL PROPERTY REALCHECK_CHECKER_FILES_DIR "${REALCHECK_CHECKER_FILES_DIR}")
# NAME_validator, the folder a judge compiles itself; with the wasm toolchain, the page instead of
# the forms.
include(${CMAKE_CURRENT_LIST_DIR}/realcheck_checker_folder.cmake)
if(EMSCRIPTEN)
  include(${CMAKE_CURRENT_LIST_DIR}/realcheck_checker_page.cmake)
endif()

function(realcheck_add_checker name)
  cmake_parse_arguments(PARSE_ARGV 1 checker "" "SCORE_LAYOUT" "")
  set(sources ${checker_UNPARSED_ARGUMENTS})
  if(NOT sources)
    message(FATAL_ERROR "realcheck_add_checker(${name}): no sources")
  endif()
  if(NOT checker_SCORE_LAYOUT)
    set(checker_SCORE_LAYOUT 2025-09)
  endif()
  if(checker_SCORE_LAYOUT STREQUAL "2025-09")
    set(layout 2025)
  elseif(checker_SCORE_LAYOUT STREQUAL "2023-07" OR checker_SCORE_LAYOUT STREQUAL "legacy")
    set(layout 2023)
  else()
    message(FATAL_ERROR "realcheck_add_checker(${name}): SCORE_LAYOUT is 2025-09, 2023-07 or "
                        "legacy, not ${checker_SCORE_LAYOUT}")
  endif()
  get_property(dir GLOBAL PROPERTY REALCHECK_CHECKER_FILES_DIR)
  if(EMSCRIPTEN)
    realcheck_checker_page(${name} SOURCES ${sources})
    return()
  endif()

  # The jury's sources once, for all three forms.
  add_library(${name}_check OBJECT ${sources})
  target_link_libraries(${name}_check PUBLIC realcheck::checker)

  add_executable(${name} ${dir}/classic_entry.cc)
  add_executable(${name}-validator ${dir}/validator_entry.cc)
  add_executable(${name}-cms ${dir}/cms_entry.cc)
  target_compile_definitions(${name}-validator PRIVATE REALCHECK_SCORE_LAYOUT=${layout})
  foreach(form ${name} ${name}-validator ${name}-cms)
    target_link_libraries(${form} PRIVATE ${name}_check realcheck::checker)
    # Static where the static libraries are there: a judge's sandbox (CMS's above all) may lack
    # the shared C++ library, and a static program starts faster.
    if(REALCHECK_STATIC AND NOT REALCHECK_SANITIZE)
      target_link_options(${form} PRIVATE -static)
    endif()
  endforeach()
  set_property(TARGET ${name} PROPERTY REALCHECK_SCORE_LAYOUT ${checker_SCORE_LAYOUT})
  realcheck_checker_folder(${name} SOURCES ${sources} DEFINITIONS REALCHECK_SCORE_LAYOUT=${layout})
endfunction()

function(realcheck_add_checker_cases name directory)
  get_filename_component(directory "${directory}" ABSOLUTE)
  get_property(dir GLOBAL PROPERTY REALCHECK_CHECKER_FILES_DIR)
  # The page has no forms to run: its suite runs it on the cases the native build knows.
  if(EMSCRIPTEN)
    return()
  endif()
  file(GLOB cases LIST_DIRECTORIES true CONFIGURE_DEPENDS "${directory}/*")
  set_property(TARGET ${name} APPEND PROPERTY REALCHECK_CASE_DIRS "${directory}")
  foreach(case IN LISTS cases)
    if(NOT IS_DIRECTORY "${case}")
      continue()
    endif()
    get_filename_component(case_name "${case}" NAME)
    add_test(NAME ${name}.case.${case_name}
             COMMAND ${CMAKE_COMMAND} -DCASE=${case}
                     -DCLASSIC=$<TARGET_FILE:${name}>
                     -DVALIDATOR=$<TARGET_FILE:${name}-validator>
                     -DCMS=$<TARGET_FILE:${name}-cms>
                     -DWORK=${CMAKE_CURRENT_BINARY_DIR}/${name}_cases/${case_name}
                     "-DEMULATOR=${CMAKE_CROSSCOMPILING_EMULATOR}"
                     -P ${dir}/run_case.cmake)
  endforeach()
endfunction()
