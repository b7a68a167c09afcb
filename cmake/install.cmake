# Install rules: the program in lib/quorin with a link from bin, its control file as a link to
# the operator's file under the system configuration folder, the manual page, the sample
# catalogue and the package documents. The Debian package is described in package.cmake.
#
#   <prefix>/lib/quorin/quorin               the program
#   <prefix>/lib/quorin/quorin.Ctl           -> <sysconf>/quorin/quorin.Ctl
#   <prefix>/bin/quorin                      -> ../lib/quorin/quorin
#   <sysconf>/quorin/quorin.Ctl              the operator's control file (kept once it exists)
#   <prefix>/share/man/man1/quorin.1.gz      the manual page
#   <prefix>/lib/quorin/quorin-check         the check of the control file, with its link
#   <prefix>/bin/quorin-check                -> ../lib/quorin/quorin-check and its manual page
#   <prefix>/lib/quorin/quorin-robot         the netmail robot, with its link
#   <prefix>/bin/quorin-robot                -> ../lib/quorin/quorin-robot and its manual page
#   <prefix>/lib/quorin/quorin-freq          the file-request processor for binkd, with its link
#   <prefix>/bin/quorin-freq                 -> ../lib/quorin/quorin-freq and its manual page
#   <prefix>/share/doc/quorin/examples/      the sample catalogue and its documents, and the
#                                            robot's triggers (binkd hook, cron, systemd units)
#
# The program reads the control file beside its real path, so the link in bin finds the one in
# lib/quorin, and that one is the operator's file. <sysconf> is /etc for the prefix /usr and
# <prefix>/etc otherwise; both are worked out when installing, so `cmake --install --prefix`
# and the package agree with the links they write.
include(GNUInstallDirs)

set(QUORIN_INSTALL_PROGRAMDIR "lib/quorin" CACHE STRING
    "Folder of the program and the link to its control file, relative to the prefix")
set(QUORIN_DOCDIR "${CMAKE_INSTALL_DATAROOTDIR}/doc/quorin")

install(TARGETS quorin RUNTIME DESTINATION "${QUORIN_INSTALL_PROGRAMDIR}")

# Debian wants manual pages and its changelog compressed; -n keeps the output reproducible.
find_program(QUORIN_GZIP gzip)
set(quorin_packaging_out "${CMAKE_CURRENT_BINARY_DIR}/packaging")
file(MAKE_DIRECTORY "${quorin_packaging_out}")
if(QUORIN_GZIP)
  add_custom_command(
    OUTPUT "${quorin_packaging_out}/quorin.1.gz"
    COMMAND "${CMAKE_COMMAND}" -E copy "${PROJECT_SOURCE_DIR}/doc/quorin.1" quorin.1
    COMMAND "${QUORIN_GZIP}" -9 -n -f quorin.1
    DEPENDS "${PROJECT_SOURCE_DIR}/doc/quorin.1"
    WORKING_DIRECTORY "${quorin_packaging_out}"
    VERBATIM)
  add_custom_command(
    OUTPUT "${quorin_packaging_out}/changelog.Debian.gz"
    COMMAND "${CMAKE_COMMAND}" -E copy "${PROJECT_SOURCE_DIR}/packaging/changelog"
            changelog.Debian
    COMMAND "${QUORIN_GZIP}" -9 -n -f changelog.Debian
    DEPENDS "${PROJECT_SOURCE_DIR}/packaging/changelog"
    WORKING_DIRECTORY "${quorin_packaging_out}"
    VERBATIM)
  add_custom_target(quorin_documents ALL
    DEPENDS "${quorin_packaging_out}/quorin.1.gz" "${quorin_packaging_out}/changelog.Debian.gz")
  install(FILES "${quorin_packaging_out}/quorin.1.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
  install(FILES "${quorin_packaging_out}/changelog.Debian.gz" DESTINATION "${QUORIN_DOCDIR}")
else()
  message(WARNING "gzip not found: the manual page is installed uncompressed")
  install(FILES doc/quorin.1 DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
endif()

# A companion program lies beside quorin with its manual page: quorin-check checks quorin's
# control file when given no argument, quorin-robot runs that quorin and reads its control file.
set(quorin_linked_programs "")
function(quorin_install_companion program)
  if(NOT TARGET ${program})
    return()
  endif()
  install(TARGETS ${program} RUNTIME DESTINATION "${QUORIN_INSTALL_PROGRAMDIR}")
  set(quorin_linked_programs ${quorin_linked_programs} ${program} PARENT_SCOPE)
  if(QUORIN_GZIP)
    add_custom_command(
      OUTPUT "${quorin_packaging_out}/${program}.1.gz"
      COMMAND "${CMAKE_COMMAND}" -E copy "${PROJECT_SOURCE_DIR}/doc/${program}.1" ${program}.1
      COMMAND "${QUORIN_GZIP}" -9 -n -f ${program}.1
      DEPENDS "${PROJECT_SOURCE_DIR}/doc/${program}.1"
      WORKING_DIRECTORY "${quorin_packaging_out}"
      VERBATIM)
    string(REPLACE "-" "_" manual_target "${program}_manual")
    add_custom_target(${manual_target} ALL DEPENDS "${quorin_packaging_out}/${program}.1.gz")
    install(FILES "${quorin_packaging_out}/${program}.1.gz"
            DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
  else()
    install(FILES doc/${program}.1 DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
  endif()
endfunction()
quorin_install_companion(quorin-check)
quorin_install_companion(quorin-robot)
quorin_install_companion(quorin-freq)

install(FILES packaging/copyright README.md DESTINATION "${QUORIN_DOCDIR}")
install(FILES packaging/lintian-overrides DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides"
        RENAME quorin)
if(IS_DIRECTORY "${PROJECT_SOURCE_DIR}/examples")
  # The robot's script is run as it stands, from cron or the mailer's hook.
  install(DIRECTORY examples/ DESTINATION "${QUORIN_DOCDIR}/examples"
          PATTERN answer-netmail
          PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                      WORLD_READ WORLD_EXECUTE)
endif()

# The links and the operator's control file depend on the prefix in force when installing.
install(CODE "
  set(quorin_programdir [[${QUORIN_INSTALL_PROGRAMDIR}]])
  set(quorin_bindir [[${CMAKE_INSTALL_BINDIR}]])
  set(quorin_sysconfdir [[${CMAKE_INSTALL_SYSCONFDIR}]])
  set(quorin_docdir [[${QUORIN_DOCDIR}]])
  set(quorin_linked_programs [[${quorin_linked_programs}]])
  set(quorin_sample_head [[${PROJECT_SOURCE_DIR}/packaging/quorin.Ctl.head]])
  set(quorin_sample_catalogue [[${PROJECT_SOURCE_DIR}/examples/quorin.Ctl]])
  set(quorin_sample_out [[${quorin_packaging_out}/quorin.Ctl]])
  include([[${PROJECT_SOURCE_DIR}/packaging/install-links.cmake]])
")

include("${CMAKE_CURRENT_LIST_DIR}/package.cmake")
