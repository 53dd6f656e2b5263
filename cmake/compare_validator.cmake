# The compare_validator folder: realcheck-compare as one source file generated from the library,
# the comparison and its protocols (with the POSIX platform layer, which judges run on), and the
# build script that compiles it into ./run. A jury copies it into a problem package as its output
# validator, or zips it as a judge's default comparison program.
set(compare_validator_dir ${PROJECT_BINARY_DIR}/compare_validator)
set(compare_validator_source ${compare_validator_dir}/realcheck-compare.cc)

# Of realcheck_library, the platform and text layers alone: the real-answer checker's numbers and
# protocols play no part, and one source file leaves no two files' private names apart.
get_target_property(compare_validator_library_sources realcheck_library SOURCES)
list(FILTER compare_validator_library_sources INCLUDE REGEX "^(platform|text)/")
list(TRANSFORM compare_validator_library_sources REPLACE "_windows\\.cc$" "_posix.cc")
foreach(target realcheck_compare_library realcheck_compare_protocols)
  get_target_property(sources ${target} SOURCES)
  list(APPEND compare_validator_library_sources ${sources})
endforeach()
list(TRANSFORM compare_validator_library_sources PREPEND library/)
set(compare_validator_sources ${compare_validator_library_sources} checker/compare_main.cc)
file(GLOB compare_validator_headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/library/*.h
     ${PROJECT_SOURCE_DIR}/library/*/*.h)
list(TRANSFORM compare_validator_sources PREPEND ${PROJECT_SOURCE_DIR}/
     OUTPUT_VARIABLE compare_validator_paths)

add_custom_command(
  OUTPUT ${compare_validator_source} ${compare_validator_dir}/build
  COMMAND ${CMAKE_COMMAND} -E make_directory ${compare_validator_dir}
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
          "-DSOURCES=${compare_validator_sources}" -DOUTPUT=${compare_validator_source}
          -DVERSION=${PROJECT_VERSION} -P ${PROJECT_SOURCE_DIR}/cmake/amalgamate.cmake
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/cmake/compare_validator/build
          ${compare_validator_dir}/build
  DEPENDS ${compare_validator_paths} ${compare_validator_headers}
          ${PROJECT_SOURCE_DIR}/cmake/amalgamate.cmake
          ${PROJECT_SOURCE_DIR}/cmake/compare_validator/build
  COMMENT "Generating the compare_validator folder"
  VERBATIM)
add_custom_target(compare_validator ALL DEPENDS ${compare_validator_source}
                                                ${compare_validator_dir}/build)

# Beside the documents on Windows; with the package's shared data elsewhere.
include(GNUInstallDirs)
if(WIN32)
  set(compare_validator_destination compare_validator)
else()
  set(compare_validator_destination ${CMAKE_INSTALL_DATADIR}/realcheck/compare_validator)
endif()
# A run built by hand in the build tree stays there: the judge builds its own.
install(DIRECTORY ${compare_validator_dir}/ DESTINATION ${compare_validator_destination}
        USE_SOURCE_PERMISSIONS PATTERN run EXCLUDE)
