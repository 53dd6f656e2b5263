# The compare_validator folder: realcheck-compare as one source file generated from the library,
# the comparison and its protocols (with the POSIX platform layer, which judges run on), and the
# build script that compiles it into ./run. A jury copies it into a problem package as its output
# validator, or zips it as a judge's default comparison program.
include(${CMAKE_CURRENT_LIST_DIR}/generated_folder.cmake)

# Of realcheck_library, the platform and text layers alone: the real-answer checker's numbers and
# protocols play no part, and one source file leaves no two files' private names apart.
get_target_property(compare_validator_sources realcheck_library SOURCES)
list(FILTER compare_validator_sources INCLUDE REGEX "^(platform|text)/")
list(TRANSFORM compare_validator_sources REPLACE "_windows\\.cc$" "_posix.cc")
foreach(target realcheck_compare_library realcheck_compare_protocols)
  get_target_property(sources ${target} SOURCES)
  list(APPEND compare_validator_sources ${sources})
endforeach()
list(TRANSFORM compare_validator_sources PREPEND library/)
realcheck_generated_folder(compare_validator SOURCE realcheck-compare.cc
                           SOURCES ${compare_validator_sources} checker/compare_main.cc)
