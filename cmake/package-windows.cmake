# The Windows package (cpack -G ZIP in a Windows build folder): one folder holding
#
#   quorin.exe        the program, linked statically, and quorin-check.exe beside it
#   quorin-freq.exe   the file-request processor for binkd's exec
#   quorin-robot.exe  the netmail robot
#   quorin-post.exe   posts the catalogue and documents to echo areas on a schedule
#   QUORIN.CTL        the sample control file beside it: the example catalogue, CR LF lines,
#                     MAILPATH and BASEPATH in C:\BBS\ with a note to edit them
#   DOCS\             the sample documents (CR LF)
#   QUORIN.TXT        each program's manual page as plain text written for Windows (from
#   QUORIN-CHECK.TXT  mandoc)
#   QUORIN-FREQ.TXT
#   QUORIN-ROBOT.TXT
#   QUORIN-POST.TXT
#   README.TXT        the operator's guide for Windows (packaging/windows-readme.txt)
#   COPYRIGHT.TXT     with CR LF line ends, as every text file here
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

# The programs built for Windows, each with its manual as text for Windows (the page's register
# WI set), without the overstrikes of bold and underline, with CR LF line ends.
set(quorin_windows_programs quorin)
if(TARGET quorin-check)
  list(APPEND quorin_windows_programs quorin-check)
endif()
if(TARGET quorin-freq)
  list(APPEND quorin_windows_programs quorin-freq)
endif()
if(TARGET quorin-robot)
  list(APPEND quorin_windows_programs quorin-robot)
endif()
if(TARGET quorin-post)
  list(APPEND quorin_windows_programs quorin-post)
endif()
find_program(QUORIN_MANDOC mandoc)
if(NOT QUORIN_MANDOC)
  message(WARNING "mandoc not found (package mandoc): the Windows package has no manuals")
endif()
foreach(program ${quorin_windows_programs})
  install(TARGETS ${program} RUNTIME DESTINATION .)
  string(TOUPPER "${program}.TXT" manual)
  if(QUORIN_MANDOC)
    add_custom_command(
      OUTPUT "${quorin_windows_out}/${manual}"
      COMMAND "${CMAKE_COMMAND}" -DSOURCE=${PROJECT_SOURCE_DIR}/doc/${program}.1
        -DOUTPUT=${quorin_windows_out}/${program}.1.page -DVERSION=${PROJECT_VERSION}
        -P ${PROJECT_SOURCE_DIR}/cmake/versioned-manual.cmake
      COMMAND sh -c "{ echo '.nr WI 1'; cat '${quorin_windows_out}/${program}.1.page'; } | '${QUORIN_MANDOC}' -T ascii | sed -e 's/.\\x08//g' -e 's/$/\\r/' > '${quorin_windows_out}/${manual}'"
      DEPENDS "${PROJECT_SOURCE_DIR}/doc/${program}.1" "${PROJECT_SOURCE_DIR}/cmake/versioned-manual.cmake"
      VERBATIM)
    list(APPEND quorin_windows_files "${quorin_windows_out}/${manual}")
    install(FILES "${quorin_windows_out}/${manual}" DESTINATION .)
  endif()
endforeach()
# The Windows README and the copyright with CR LF line ends, as every text file of the zip.
foreach(pair "packaging/windows-readme.txt=README.TXT" "debian/copyright=COPYRIGHT.TXT")
  string(REPLACE "=" ";" pair "${pair}")
  list(GET pair 0 quorin_text_source)
  list(GET pair 1 quorin_text_name)
  add_custom_command(
    OUTPUT "${quorin_windows_out}/${quorin_text_name}"
    COMMAND sh -c "sed -e 's/\\r$//' -e 's/$/\\r/' '${PROJECT_SOURCE_DIR}/${quorin_text_source}' > '${quorin_windows_out}/${quorin_text_name}'"
    DEPENDS "${PROJECT_SOURCE_DIR}/${quorin_text_source}"
    VERBATIM)
  list(APPEND quorin_windows_files "${quorin_windows_out}/${quorin_text_name}")
  install(FILES "${quorin_windows_out}/${quorin_text_name}" DESTINATION .)
endforeach()
add_custom_target(quorin_windows_package_files ALL DEPENDS ${quorin_windows_files})

install(FILES "${quorin_windows_out}/QUORIN.CTL" DESTINATION .)
install(DIRECTORY "${quorin_windows_out}/DOCS/" DESTINATION DOCS)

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
