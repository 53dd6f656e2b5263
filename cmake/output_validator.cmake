# The output_validator folder that a jury drops into a problem package: the validator as one
# source file generated from the library (with the POSIX platform layer, which judges run on) and
# the build script that compiles it into ./run.
include(${CMAKE_CURRENT_LIST_DIR}/generated_folder.cmake)

get_target_property(output_validator_sources realcheck_library SOURCES)
list(TRANSFORM output_validator_sources REPLACE "_windows\\.cc$" "_posix.cc")
list(TRANSFORM output_validator_sources PREPEND library/)
realcheck_generated_folder(output_validator SOURCE realcheck-validator.cc
                           SOURCES ${output_validator_sources} checker/validator_main.cc)
