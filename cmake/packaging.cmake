# Installation and packages: the checker, its manual page, the README and the example tests; a .deb
# for Linux (amd64 or arm64, after the target processor) and a .zip for Windows.
include(GNUInstallDirs)

if(WIN32)
  # A Windows user unpacks one folder: the executable with its documents beside it.
  set(realcheck_bin_dir .)
  set(realcheck_doc_dir .)
else()
  set(realcheck_bin_dir ${CMAKE_INSTALL_BINDIR})
  set(realcheck_doc_dir ${CMAKE_INSTALL_DOCDIR})
endif()

install(TARGETS realcheck realcheck-validator realcheck-cms
        RUNTIME DESTINATION ${realcheck_bin_dir})
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${realcheck_doc_dir})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION ${realcheck_doc_dir}/examples
        USE_SOURCE_PERMISSIONS)

if(NOT WIN32)
  # Installed compressed, as Debian keeps manual pages; -n leaves no time stamp in the archive.
  find_program(REALCHECK_GZIP gzip)
  set(man_page ${PROJECT_SOURCE_DIR}/doc/realcheck.1)
  if(REALCHECK_GZIP)
    set(man_page_gz ${PROJECT_BINARY_DIR}/doc/realcheck.1.gz)
    add_custom_command(OUTPUT ${man_page_gz}
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/doc
                       COMMAND ${REALCHECK_GZIP} -9 -n -c ${man_page} > ${man_page_gz}
                       DEPENDS ${man_page}
                       COMMENT "Compressing the manual page")
    add_custom_target(realcheck_man_page ALL DEPENDS ${man_page_gz})
    install(FILES ${man_page_gz} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  else()
    install(FILES ${man_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endif()
endif()

set(CPACK_PACKAGE_NAME realcheck)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_CONTACT "realcheck developers")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CHECKSUM SHA256)

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME realcheck-${PROJECT_VERSION}-windows-x86_64)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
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
  # The summary is the first line; CPack indents these lines under it.
  string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
         "The checker that a contest's testing system runs once per test of a problem\n"
         "whose answer is one real number. It accepts the contestant's number when it\n"
         "differs from the jury's by less than 1e-4, and reports the verdict on the\n"
         "console, in a result file and in its exit status. Numbers are computed in\n"
         "the 80-bit x87 format in software, so every machine gives the same verdict.")
  # The executable is static: it needs no other package.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
endif()

include(CPack)
