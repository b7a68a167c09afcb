# Install rules: the programs in lib/quorin with links from bin, the control file as a link to
# the operator's file under the system configuration folder, the manual pages, the sample
# catalogue and the package documents. The Debian package (debian/) installs this tree.
#
#   <prefix>/lib/quorin/quorin               the program
#   <prefix>/lib/quorin/quorin.Ctl           -> <sysconf>/quorin/quorin.Ctl
#   <prefix>/bin/quorin                      -> ../lib/quorin/quorin
#   <sysconf>/quorin/quorin.Ctl              the operator's control file (kept once it exists)
#   <prefix>/share/man/man1/quorin.1.gz      the manual page
#   <prefix>/lib/quorin/<companion>          each companion program (quorin-check, quorin-robot...)
#   <prefix>/bin/<companion>                 -> ../lib/quorin/<companion>, with its manual page
#   <prefix>/lib/quorin/answer-netmail       the robot's script for cron, binkd or systemd
#   <prefix>/share/quorin/examples/          the sample catalogue and its documents, and the
#                                            robot's triggers (binkd hook, cron, systemd units)
#   <QUORIN_SYSTEMD_UNITDIR>/                the robot's systemd units, when that is set
#
# The program reads the control file beside its real path, so the link in bin finds the one in
# lib/quorin, and that one is the operator's file. <sysconf> is /etc for the prefix /usr and
# <prefix>/etc otherwise; both are worked out when installing, so `cmake --install --prefix`
# and the package agree with the links they write. The operator's file is the sample catalogue
# with BASEPATH at the installed sample documents, which are data, not documentation: a system
# installed without /usr/share/doc still answers.
include(GNUInstallDirs)

set(QUORIN_INSTALL_PROGRAMDIR "lib/quorin" CACHE STRING
    "Folder of the program and the link to its control file, relative to the prefix")
set(QUORIN_DOCDIR "${CMAKE_INSTALL_DATAROOTDIR}/doc/quorin")
set(QUORIN_EXAMPLEDIR "${CMAKE_INSTALL_DATAROOTDIR}/quorin/examples")
set(QUORIN_MAILPATH "/var/spool/ftn/netmail/" CACHE STRING
    "MAILPATH of the installed control file: the netmail folder of the tosser")
set(QUORIN_SYSTEMD_UNITDIR "" CACHE STRING
    "Where to install the robot's systemd units (installed disabled); empty: not installed")

install(TARGETS quorin RUNTIME DESTINATION "${QUORIN_INSTALL_PROGRAMDIR}")

# Manual pages are installed compressed; -n keeps the output reproducible.
find_program(QUORIN_GZIP gzip)
set(quorin_packaging_out "${CMAKE_CURRENT_BINARY_DIR}/packaging")
file(MAKE_DIRECTORY "${quorin_packaging_out}")
# quorin_versioned_manual(PROGRAM): <packaging>/PROGRAM.1.page, doc/PROGRAM.1 with the version.
function(quorin_versioned_manual program)
  add_custom_command(
    OUTPUT "${quorin_packaging_out}/${program}.1.page"
    COMMAND "${CMAKE_COMMAND}" -DSOURCE=${PROJECT_SOURCE_DIR}/doc/${program}.1
      -DOUTPUT=${quorin_packaging_out}/${program}.1.page -DVERSION=${PROJECT_VERSION}
      -P ${PROJECT_SOURCE_DIR}/cmake/versioned-manual.cmake
    DEPENDS "${PROJECT_SOURCE_DIR}/doc/${program}.1" "${PROJECT_SOURCE_DIR}/cmake/versioned-manual.cmake"
    VERBATIM)
endfunction()
quorin_versioned_manual(quorin)
if(QUORIN_GZIP)
  add_custom_command(
    OUTPUT "${quorin_packaging_out}/quorin.1.gz"
    COMMAND "${CMAKE_COMMAND}" -E copy quorin.1.page quorin.1
    COMMAND "${QUORIN_GZIP}" -9 -n -f quorin.1
    DEPENDS "${quorin_packaging_out}/quorin.1.page"
    WORKING_DIRECTORY "${quorin_packaging_out}"
    VERBATIM)
  add_custom_target(quorin_documents ALL DEPENDS "${quorin_packaging_out}/quorin.1.gz")
  install(FILES "${quorin_packaging_out}/quorin.1.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
else()
  message(WARNING "gzip not found: the manual page is installed uncompressed")
  add_custom_target(quorin_documents ALL DEPENDS "${quorin_packaging_out}/quorin.1.page")
  install(FILES "${quorin_packaging_out}/quorin.1.page" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1"
          RENAME quorin.1)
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
  quorin_versioned_manual(${program})
  string(REPLACE "-" "_" manual_target "${program}_manual")
  if(QUORIN_GZIP)
    add_custom_command(
      OUTPUT "${quorin_packaging_out}/${program}.1.gz"
      COMMAND "${CMAKE_COMMAND}" -E copy ${program}.1.page ${program}.1
      COMMAND "${QUORIN_GZIP}" -9 -n -f ${program}.1
      DEPENDS "${quorin_packaging_out}/${program}.1.page"
      WORKING_DIRECTORY "${quorin_packaging_out}"
      VERBATIM)
    add_custom_target(${manual_target} ALL DEPENDS "${quorin_packaging_out}/${program}.1.gz")
    install(FILES "${quorin_packaging_out}/${program}.1.gz"
            DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
  else()
    add_custom_target(${manual_target} ALL DEPENDS "${quorin_packaging_out}/${program}.1.page")
    install(FILES "${quorin_packaging_out}/${program}.1.page"
            DESTINATION "${CMAKE_INSTALL_MANDIR}/man1" RENAME ${program}.1)
  endif()
endfunction()
quorin_install_companion(quorin-check)
quorin_install_companion(quorin-robot)
quorin_install_companion(quorin-freq)
quorin_install_companion(quorin-post)

install(FILES debian/copyright README.md DESTINATION "${QUORIN_DOCDIR}")
if(IS_DIRECTORY "${PROJECT_SOURCE_DIR}/examples")
  install(DIRECTORY examples/ DESTINATION "${QUORIN_EXAMPLEDIR}"
          PATTERN answer-netmail EXCLUDE PATTERN quorin-freq-log EXCLUDE)
  # The scripts are run as they stand, from cron, the mailer's hooks or systemd.
  install(PROGRAMS examples/robot/answer-netmail examples/freq/quorin-freq-log
          DESTINATION "${QUORIN_INSTALL_PROGRAMDIR}")
  if(QUORIN_SYSTEMD_UNITDIR)
    install(FILES examples/robot/quorin-robot.path examples/robot/quorin-robot.service
            DESTINATION "${QUORIN_SYSTEMD_UNITDIR}")
    if(TARGET quorin-post)
      install(FILES examples/post/quorin-post.timer examples/post/quorin-post.service
              DESTINATION "${QUORIN_SYSTEMD_UNITDIR}")
    endif()
  endif()
endif()

# The links and the operator's control file depend on the prefix in force when installing.
install(CODE "
  set(quorin_programdir [[${QUORIN_INSTALL_PROGRAMDIR}]])
  set(quorin_bindir [[${CMAKE_INSTALL_BINDIR}]])
  set(quorin_sysconfdir [[${CMAKE_INSTALL_SYSCONFDIR}]])
  set(quorin_exampledir [[${QUORIN_EXAMPLEDIR}]])
  set(quorin_mailpath [[${QUORIN_MAILPATH}]])
  set(quorin_linked_programs [[${quorin_linked_programs}]])
  set(quorin_sample_head [[${PROJECT_SOURCE_DIR}/packaging/quorin.Ctl.head]])
  set(quorin_sample_catalogue [[${PROJECT_SOURCE_DIR}/examples/quorin.Ctl]])
  set(quorin_sample_out [[${quorin_packaging_out}/quorin.Ctl]])
  include([[${PROJECT_SOURCE_DIR}/packaging/install-links.cmake]])
")
