# The Windows package (cpack -G ZIP in a Windows build folder): one folder holding
#
#   quorin.exe        the program, linked statically
#   QUORIN.CTL        the sample control file beside it: the example catalogue, CR LF lines,
#                     MAILPATH and BASEPATH in C:\BBS\ with a note to edit them
#   DOCS\             the sample documents (CR LF)
#   QUORIN.TXT        the manual page as plain text (from mandoc)
#   README.md, COPYRIGHT.TXT
set(quorin_windows_out "${CMAKE_CURRENT_BINARY_DIR}/packaging")
file(MAKE_DIRECTORY "${quorin_windows_out}")

add_custom_command(
  OUTPUT "${quorin_windows_out}/QUORIN.CTL"
  COMMAND "${CMAKE_COMMAND}" -Dquorin_head=${PROJECT_SOURCE_DIR}/packaging/QUORIN.CTL.head
          -Dquorin_catalogue=${PROJECT_SOURCE_DIR}/examples/quorin.Ctl
          -Dquorin_out=${quorin_windows_out}/QUORIN.CTL
          -P "${PROJECT_SOURCE_DIR}/packaging/windows-sample.cmake"
  DEPENDS "${PROJECT_SOURCE_DIR}/packaging/QUORIN.CTL.head"
          "${PROJECT_SOURCE_DIR}/examples/quorin.Ctl"
          "${PROJECT_SOURCE_DIR}/packaging/windows-sample.cmake"
  VERBATIM)
file(GLOB quorin_example_documents "${PROJECT_SOURCE_DIR}/examples/docs/*")
add_custom_command(
  OUTPUT "${quorin_windows_out}/DOCS.stamp"
  COMMAND "${CMAKE_COMMAND}" -Dquorin_docs=${PROJECT_SOURCE_DIR}/examples/docs
          -Dquorin_out=${quorin_windows_out}/DOCS
          -P "${PROJECT_SOURCE_DIR}/packaging/windows-docs.cmake"
  COMMAND "${CMAKE_COMMAND}" -E touch "${quorin_windows_out}/DOCS.stamp"
  DEPENDS ${quorin_example_documents} "${PROJECT_SOURCE_DIR}/packaging/windows-docs.cmake"
  VERBATIM)
set(quorin_windows_files "${quorin_windows_out}/QUORIN.CTL" "${quorin_windows_out}/DOCS.stamp")

# The manual as text without the overstrikes of bold and underline, with CR LF line ends.
find_program(QUORIN_MANDOC mandoc)
if(QUORIN_MANDOC)
  add_custom_command(
    OUTPUT "${quorin_windows_out}/QUORIN.TXT"
    COMMAND sh -c "'${QUORIN_MANDOC}' -T ascii '${PROJECT_SOURCE_DIR}/doc/quorin.1' | sed -e 's/.\\x08//g' -e 's/$/\\r/' > '${quorin_windows_out}/QUORIN.TXT'"
    DEPENDS "${PROJECT_SOURCE_DIR}/doc/quorin.1"
    VERBATIM)
  list(APPEND quorin_windows_files "${quorin_windows_out}/QUORIN.TXT")
  install(FILES "${quorin_windows_out}/QUORIN.TXT" DESTINATION .)
else()
  message(WARNING "mandoc not found (package mandoc): the Windows package has no QUORIN.TXT")
endif()
add_custom_target(quorin_windows_package_files ALL DEPENDS ${quorin_windows_files})

install(TARGETS quorin RUNTIME DESTINATION .)
install(FILES "${quorin_windows_out}/QUORIN.CTL" DESTINATION .)
install(DIRECTORY "${quorin_windows_out}/DOCS/" DESTINATION DOCS)
install(FILES README.md DESTINATION .)
install(FILES debian/copyright DESTINATION . RENAME COPYRIGHT.TXT)

set(CPACK_GENERATOR "ZIP")
set(CPACK_PACKAGE_NAME "quorin")
set(CPACK_PACKAGE_VENDOR "The Quorin developers")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "answers document requests from a catalogue of FAQ lists")
# The profile is part of the name: the two builds differ in their rules.
set(CPACK_PACKAGE_FILE_NAME "quorin-${PROJECT_VERSION}-windows-x64-${QUORIN_PROFILE}")
# Its files at the top, so that it unpacks into C:\BBS\ as the sample control file expects.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_STRIP_FILES ON)
include(CPack)
