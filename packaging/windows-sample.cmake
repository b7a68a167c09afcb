# Runs at build time (cmake -P): the sample QUORIN.CTL of the Windows package, that is the note
# of quorin_head, then the example catalogue with its MAILPATH and BASEPATH set to folders of
# C:\BBS\, every line ended with CR LF.
#
# Expects quorin_head, quorin_catalogue and quorin_out to be set.

# The lines of a file with any line ends; ";" would split a CMake list, so a byte 1 stands for it.
string(ASCII 1 quorin_semicolon)
function(quorin_read_lines out file)
  file(READ "${file}" text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\r" "\n" text "${text}")
  string(REGEX REPLACE "\n$" "" text "${text}")
  string(REPLACE ";" "${quorin_semicolon}" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

quorin_read_lines(head_lines "${quorin_head}")
quorin_read_lines(catalogue_lines "${quorin_catalogue}")
set(text "")
foreach(line IN LISTS head_lines catalogue_lines)
  string(REPLACE "${quorin_semicolon}" ";" line "${line}")
  if(line MATCHES "^[ \t]*MAILPATH")
    set(line "MAILPATH C:\\BBS\\MAIL\\")
  elseif(line MATCHES "^[ \t]*BASEPATH")
    set(line "BASEPATH C:\\BBS\\DOCS\\")
  endif()
  string(APPEND text "${line}\r\n")
endforeach()
file(WRITE "${quorin_out}" "${text}")
