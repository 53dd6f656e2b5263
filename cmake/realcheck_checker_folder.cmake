# The NAME_validator folder of a jury's checker, for the judges that compile a package's output
# validator themselves: one source file holding the checking library, with the package format's
# start-up, and the jury's sources, and the POSIX build script that compiles it into ./run. Both
# in the build tree of realcheck and from the installed package, whose realcheckConfig.cmake sets
# REALCHECK_CHECKER_JOINED, the installed joined library, before it includes this file.
#   realcheck_checker_folder(NAME SOURCES <source>... [DEFINITIONS <name>[=<value>]...])
# The folder is ${CMAKE_CURRENT_BINARY_DIR}/NAME_validator, made by the target NAME_validator.
# A header of the jury's that a source includes from beside it is joined too; the folder follows
# its changes when it is among the SOURCES.
set_property(GLOBAL PROPERTY realcheck_checker_scripts ${CMAKE_CURRENT_LIST_DIR})
if(REALCHECK_CHECKER_JOINED)
  set_property(GLOBAL PROPERTY realcheck_checker_joined ${REALCHECK_CHECKER_JOINED})
else()
  # In the sources' build the target realcheck_checker_joined makes it
  # (cmake/checker_package.cmake).
  set_property(GLOBAL PROPERTY realcheck_checker_joined
                               ${PROJECT_BINARY_DIR}/checker_joined/realcheck-checker-validator.cc)
  set_property(GLOBAL PROPERTY realcheck_checker_joined_target realcheck_checker_joined)
endif()

function(realcheck_checker_folder name)
  cmake_parse_arguments(PARSE_ARGV 1 folder "" "" "SOURCES;DEFINITIONS")
  get_property(scripts GLOBAL PROPERTY realcheck_checker_scripts)
  get_property(library GLOBAL PROPERTY realcheck_checker_joined)
  get_property(library_target GLOBAL PROPERTY realcheck_checker_joined_target)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${name}_validator)
  set(REALCHECK_FOLDER_SOURCE ${name}-validator.cc)
  set(source ${dir}/${REALCHECK_FOLDER_SOURCE})
  set(sources "")
  foreach(file IN LISTS folder_SOURCES)
    get_filename_component(file ${file} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    list(APPEND sources ${file})
  endforeach()
  # The jury's headers are joined where the sources include them, not on their own.
  set(compiled ${sources})
  list(FILTER compiled INCLUDE REGEX "\\.(cc|cpp|cxx|c\\+\\+|C)$")

  # The judge's modes, whatever the umask of the machine that made the folder.
  configure_file(${scripts}/checker_validator/build.in ${dir}/build @ONLY
                 FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                  WORLD_READ WORLD_EXECUTE)
  add_custom_command(
    OUTPUT ${source}
    COMMAND ${CMAKE_COMMAND} -DLIBRARY=${library} "-DSOURCES=${compiled}" -DOUTPUT=${source}
            "-DDEFINITIONS=${folder_DEFINITIONS}" -P ${scripts}/checker_folder.cmake
    DEPENDS ${sources} ${library} ${scripts}/checker_folder.cmake
    COMMENT "Generating the ${name}_validator folder"
    VERBATIM)
  add_custom_target(${name}_validator ALL DEPENDS ${source})
  set_property(GLOBAL APPEND PROPERTY realcheck_checkers ${name})
  if(library_target)
    add_dependencies(${name}_validator ${library_target})
  endif()
endfunction()
