# Installation and packages: the programs, their manual pages, the README, the licence and the
# example tests; a .deb for Linux (amd64 or arm64, after the target processor) and a .zip for
# Windows. Both carry the project's version.
include(GNUInstallDirs)

# What is installed: a further program, manual page or document is one more word here. The
# documents are those the README links, by their paths in the sources; the README comes first.
set(realcheck_programs realcheck realcheck-validator realcheck-cms)
set(realcheck_man_pages realcheck.1 realcheck-validator.1 realcheck-cms.1)
set(realcheck_documents doc/testing-system.md doc/judges.md doc/page.md doc/faults.md
                        doc/building.md doc/layout.md bench/README.md)
# realcheck-compare, the default output validator decided exactly: its program, manual page and
# guide (cmake/compare_validator.cmake installs its folder).
list(APPEND realcheck_programs realcheck-compare)
list(APPEND realcheck_man_pages realcheck-compare.1)
list(APPEND realcheck_documents doc/compare.md)
# The guide to a jury's own checker, whose library is the package realcheck-dev on Debian.
list(APPEND realcheck_documents doc/checkers.md)
# The pictures that doc/page.md shows.
file(GLOB realcheck_pictures CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/doc/web/*.png)

# Nobody answers mail for the project yet: a reserved domain that can never deliver.
set(realcheck_maintainer "realcheck developers <maintainers@realcheck.invalid>")
set(realcheck_debian_revision 1)

if(WIN32)
  # A Windows user unpacks one folder: the executables with their documents beside them.
  set(realcheck_bin_dir .)
  set(realcheck_doc_dir .)
else()
  set(realcheck_bin_dir ${CMAKE_INSTALL_BINDIR})
  set(realcheck_doc_dir ${CMAKE_INSTALL_DOCDIR})
endif()

install(TARGETS ${realcheck_programs} RUNTIME DESTINATION ${realcheck_bin_dir})
# Installed stripped with or without --strip, and without the compilers' notes, as Debian wants
# them: symbols are of use in the build tree only.
if(CMAKE_STRIP)
  foreach(program IN LISTS realcheck_programs)
    set(installed "\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${realcheck_bin_dir}")
    string(APPEND installed "/$<TARGET_FILE_NAME:${program}>")
    install(CODE "execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-all --remove-section=.comment
                                          --remove-section=.note \"${installed}\"
                                  COMMAND_ERROR_IS_FATAL ANY)")
  endforeach()
endif()

if(WIN32)
  # The .zip's README is its own: the folder's programs, commands and paths, where the sources'
  # speaks of a Debian machine and a build.
  install(FILES ${PROJECT_SOURCE_DIR}/cmake/windows/README.md DESTINATION ${realcheck_doc_dir})
  foreach(document IN LISTS realcheck_documents)
    get_filename_component(folder ${document} DIRECTORY)
    install(FILES ${PROJECT_SOURCE_DIR}/${document} DESTINATION ${realcheck_doc_dir}/${folder})
  endforeach()
endif()
install(FILES ${realcheck_pictures} DESTINATION ${realcheck_doc_dir}/doc/web)
# Modes of their own, not the checkout's, which follow its umask.
set(realcheck_file_mode OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
set(realcheck_program_mode ${realcheck_file_mode} OWNER_EXECUTE GROUP_EXECUTE WORLD_EXECUTE)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION ${realcheck_doc_dir}/examples
        FILE_PERMISSIONS ${realcheck_file_mode} DIRECTORY_PERMISSIONS ${realcheck_program_mode}
        PATTERN run.sh PERMISSIONS ${realcheck_program_mode})

# The browser page, when the wasm preset has built it by the time of the install or the package,
# whether before this build was configured or after: beside the programs on Windows, with the
# package's shared data elsewhere.
set(realcheck_web_files index.html page.css page.js realcheck.js)
list(TRANSFORM realcheck_web_files PREPEND ${REALCHECK_WEB_DIR}/ OUTPUT_VARIABLE realcheck_web_paths)
if(WIN32)
  set(realcheck_web_destination web)
else()
  set(realcheck_web_destination ${CMAKE_INSTALL_DATADIR}/realcheck/web)
endif()
# Decided when installing, so that a package without the page holds no empty folder for it
# (file(INSTALL) puts DESTDIR before the prefix itself).
list(JOIN realcheck_web_paths "\" \"" quoted_web_paths)
set(quoted_web_paths "\"${quoted_web_paths}\"")
install(CODE "if(EXISTS \"${REALCHECK_WEB_DIR}/realcheck.js\")
  file(INSTALL ${quoted_web_paths}
       DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${realcheck_web_destination}\")
endif()")

if(WIN32)
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${realcheck_doc_dir})
else()
  # Debian's form of each document: compressed without a time stamp (-n), and the licence as
  # the copyright file.
  find_program(REALCHECK_GZIP gzip REQUIRED)
  set(generated ${PROJECT_BINARY_DIR}/packaging)
  file(MAKE_DIRECTORY ${generated})
  function(realcheck_compressed source target)
    add_custom_command(OUTPUT ${source}.gz
                       COMMAND ${REALCHECK_GZIP} -9 -n -c ${source} > ${source}.gz
                       DEPENDS ${source})
    add_custom_target(${target} ALL DEPENDS ${source}.gz)
  endfunction()

  # The README and the documents it links, each over 4 kB, compressed as Debian wants them, with
  # their links to one another naming the compressed files; the examples stay as they are.
  foreach(document README.md ${realcheck_documents})
    set(source ${PROJECT_SOURCE_DIR}/${document})
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
    file(READ ${source} text)
    string(REPLACE "examples/README.md" "examples/README.markdown" text "${text}")
    string(REGEX REPLACE "(\\]\\([^)#]*\\.md)([)#])" "\\1.gz\\2" text "${text}")
    string(REPLACE "examples/README.markdown" "examples/README.md" text "${text}")
    file(WRITE ${generated}/${document} "${text}")
    string(MAKE_C_IDENTIFIER ${document} target)
    realcheck_compressed(${generated}/${document} realcheck_doc_${target})
    get_filename_component(folder ${document} DIRECTORY)
    install(FILES ${generated}/${document}.gz DESTINATION ${realcheck_doc_dir}/${folder})
  endforeach()

  # The pages name the package in their footer; the installed ones name its version too.
  foreach(page IN LISTS realcheck_man_pages)
    set(source ${PROJECT_SOURCE_DIR}/doc/${page})
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
    file(READ ${source} text)
    string(REGEX REPLACE "(\n\\.TH [^ ]+ [^ ]+ [^ ]+) realcheck "
                         "\\1 \"realcheck ${PROJECT_VERSION}\" " text "${text}")
    file(WRITE ${generated}/${page} "${text}")
    realcheck_compressed(${generated}/${page} realcheck_man_${page})
    string(REGEX MATCH "[0-9]+$" section ${page})
    install(FILES ${generated}/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
  endforeach()

  set(realcheck_debian_version ${PROJECT_VERSION}-${realcheck_debian_revision})
  configure_file(${PROJECT_SOURCE_DIR}/cmake/debian/changelog.in ${generated}/changelog @ONLY)
  realcheck_compressed(${generated}/changelog realcheck_changelog)
  # realcheck-dev, the checking library's development files, has its own copy of the changelog
  # and of the copyright file, as every Debian package does.
  set(realcheck_dev_doc_dir ${CMAKE_INSTALL_DATAROOTDIR}/doc/realcheck-dev)
  install(FILES ${generated}/changelog.gz DESTINATION ${realcheck_doc_dir}
          RENAME changelog.Debian.gz)
  install(FILES ${generated}/changelog.gz DESTINATION ${realcheck_dev_doc_dir}
          RENAME changelog.Debian.gz COMPONENT dev)

  # The machine-readable form, with the text of LICENSE; Debian's name for the MIT licence is
  # Expat.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
  file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
  string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)" _ "${licence}")
  set(holder "${CMAKE_MATCH_1}")
  string(REGEX REPLACE "^.*Copyright \\(c\\) [^\n]*\n\n" "" terms "${licence}")
  string(STRIP "${terms}" terms)
  string(REGEX REPLACE "\n\n" "\n.\n" terms "${terms}")
  string(REGEX REPLACE "\n" "\n " terms " ${terms}")
  file(WRITE ${generated}/copyright
       "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
       "Upstream-Name: realcheck\n"
       "Upstream-Contact: ${realcheck_maintainer}\n"
       "\n"
       "Files: *\n"
       "Copyright: ${holder}\n"
       "License: Expat\n"
       "Comment: the MIT licence, as in the file LICENSE of the sources\n"
       "\n"
       "License: Expat\n"
       "${terms}\n")
  install(FILES ${generated}/copyright DESTINATION ${realcheck_doc_dir})
  install(FILES ${generated}/copyright DESTINATION ${realcheck_dev_doc_dir} COMPONENT dev)

  # Each override with its reason, for lintian.
  set(overrides "")
  if(REALCHECK_STATIC)
    foreach(program IN LISTS realcheck_programs)
      string(APPEND overrides
             "# Static on purpose: one file that starts fast, needs no library of any version and\n"
             "# gives the same verdicts on every machine.\n"
             "realcheck: statically-linked-binary [usr/bin/${program}]\n")
    endforeach()
  endif()
  string(APPEND overrides
         "# Not uploaded to Debian: there is no bug of Debian's for the first entry to close.\n"
         "realcheck: initial-upload-closes-no-bugs"
         " [usr/share/doc/realcheck/changelog.Debian.gz:1]\n"
         "# The result file's key is spelled so on purpose: testing systems match it as written.\n"
         "realcheck: spelling-error-in-binary optinal optional [usr/bin/*]\n"
         "realcheck: typo-in-manual-page optinal optional [usr/share/man/man1/realcheck.1.gz:*]\n")
  file(WRITE ${generated}/lintian-overrides "${overrides}")
  install(FILES ${generated}/lintian-overrides
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME realcheck)
  file(WRITE ${generated}/lintian-overrides-dev
       "# Not uploaded to Debian: there is no bug of Debian's for the first entry to close.\n"
       "realcheck-dev: initial-upload-closes-no-bugs"
       " [usr/share/doc/realcheck-dev/changelog.Debian.gz:1]\n")
  install(FILES ${generated}/lintian-overrides-dev
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME realcheck-dev
          COMPONENT dev)
endif()

set(CPACK_PACKAGE_NAME realcheck)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${realcheck_maintainer}")
set(CPACK_PACKAGE_CHECKSUM SHA256)

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
  set(CPACK_PACKAGE_FILE_NAME realcheck-${PROJECT_VERSION}-windows-x86_64)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  # Two packages: realcheck, the programs, and realcheck-dev, the checking library that a jury
  # builds its own checker on. The .zip holds both.
  set(CPACK_DEB_COMPONENT_INSTALL ON)
  set(CPACK_COMPONENTS_ALL realcheck dev)
  set(CPACK_DEBIAN_REALCHECK_PACKAGE_NAME realcheck)
  set(CPACK_DEBIAN_DEV_PACKAGE_NAME realcheck-dev)
  set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
  set(CPACK_DEBIAN_DEV_PACKAGE_RECOMMENDS "cmake, g++ | c++-compiler")
  set(CPACK_DEBIAN_PACKAGE_RELEASE ${realcheck_debian_revision})
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${realcheck_maintainer}")
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  # Debian's name for the target processor, not the build machine's (dpkg would tell that one).
  if(NOT CPACK_DEBIAN_PACKAGE_ARCHITECTURE)
    if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64|ARM64)$")
      set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
    elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|amd64|AMD64)$")
      set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE amd64)
    endif()
  endif()
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  # Each package's summary is the first line of its description, which CPack indents the other
  # lines under. CPack puts a summary of its own before it unless it is its default one.
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_NAME} built using CMake")
  string(CONCAT CPACK_DEBIAN_REALCHECK_DESCRIPTION
         "${PROJECT_DESCRIPTION}\n"
         "The checker that a contest's testing system runs once per test of a problem\n"
         "whose answer is one real number. It accepts the contestant's number when it\n"
         "differs from the jury's by less than 1e-4, and reports the verdict on the\n"
         "console, in a result file and in its exit status. Numbers are computed in\n"
         "the 80-bit x87 format in software, so every machine gives the same verdict.\n"
         "realcheck-validator and realcheck-cms give the same decision inside the\n"
         "judges DOMjudge, Kattis and CMS.\n"
         ".\n"
         "realcheck-compare is an output validator for problems whose outputs hold many\n"
         "tokens, compared with the arguments of the problem package format's default\n"
         "validator (float_tolerance and the others), with every number decided on its\n"
         "exact decimal value.\n"
         ".\n"
         "Released under the MIT licence.")
  string(CONCAT CPACK_DEBIAN_DEV_DESCRIPTION
         "Checking library of realcheck, for a jury's own exact checker\n"
         "A jury writes the checker of its own problem as one short C++ function on\n"
         "the library's streams over the test's input, the jury's answer and the\n"
         "contestant's output, with the numbers read and compared exactly on their\n"
         "decimal values. The CMake function realcheck_add_checker, which\n"
         "find_package(realcheck) gives, builds from that one source the checker of a\n"
         "classic testing system, the output validator of DOMjudge and Kattis, the\n"
         "checker of CMS and a folder that a judge compiles itself.\n"
         ".\n"
         "This package holds the headers, the static library and the CMake package.\n"
         ".\n"
         "Released under the MIT licence.")
  # The executables are static: they need no other package.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
  # What the steps beside the programs run: the folders' build scripts a compiler, where the
  # judge has none, and DOMjudge's default comparison program a zip of its folder.
  set(CPACK_DEBIAN_PACKAGE_SUGGESTS "g++ | clang, zip")
endif()

include(CPack)
