# The Debian package (cpack -G DEB): the install tree of install.cmake under /usr, with the
# operator's control file /etc/quorin/quorin.Ctl as a conffile, so that upgrades keep it.
set(QUORIN_MAINTAINER "Quorin maintainers <maintainers@quorin.example.org>" CACHE STRING
    "Maintainer field of the Debian package")

set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "quorin")
set(CPACK_PACKAGE_VENDOR "The Quorin developers")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "${QUORIN_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "answers document requests from a catalogue of FAQ lists")
set(CPACK_PACKAGE_DESCRIPTION
"Quorin is run by a mail robot with a command letter and an existing
destination file. It reads its control file (settings, then a catalogue of
FAQ lists and their topics) and appends its answer as CR LF text lines: the
headings of all lists (F), the topics of one list (L), or one topic's
document (S). quorin-robot answers the requests that arrive as netmail in
the *.msg folder of a FidoNet tosser and writes the replies back there;
quorin-check checks a control file line by line.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")
set(CPACK_DEBIAN_PACKAGE_RELEASE "1")
set(CPACK_DEBIAN_PACKAGE_SECTION "mail")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QUORIN_MAINTAINER}")
# Dependencies come from the libraries the program is linked against: none for the static
# build, libc6, libstdc++6 and libgcc-s1 with their versions for a dynamic one.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# quorin-robot answers netmail that a mailer carried and a tosser stored; it runs without
# either (a folder of *.msg files is all it needs), so they are suggested, never required.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "binkd | ifcico, crashmail")

set(quorin_control_out "${CMAKE_CURRENT_BINARY_DIR}/packaging/control")
file(MAKE_DIRECTORY "${quorin_control_out}")
file(WRITE "${quorin_control_out}/conffiles" "/etc/quorin/quorin.Ctl\n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA "${quorin_control_out}/conffiles")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)

# Without dpkg-shlibdeps (package dpkg-dev) or file, CPack leaves Depends empty without a
# word; for a dynamic program that is a broken package, so cpack stops instead.
if(QUORIN_STATIC)
  set(quorin_static_flag TRUE)
else()
  set(quorin_static_flag FALSE)
endif()
set(CPACK_PROJECT_CONFIG_FILE "${quorin_control_out}/cpack-checks.cmake")
file(WRITE "${CPACK_PROJECT_CONFIG_FILE}" "
cmake_policy(SET CMP0109 NEW)
if(CPACK_GENERATOR STREQUAL \"DEB\" AND NOT ${quorin_static_flag})
  find_program(quorin_shlibdeps dpkg-shlibdeps)
  find_program(quorin_file file)
  if(NOT quorin_shlibdeps OR NOT quorin_file)
    message(FATAL_ERROR \"The program is linked dynamically: its package needs dpkg-shlibdeps \"
                        \"(dpkg-dev) and file to find its dependencies.\")
  endif()
endif()
")

include(CPack)
