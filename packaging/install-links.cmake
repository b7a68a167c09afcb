# Runs while installing (from the install rules of cmake/install.cmake): writes the link from
# bin to the program, the link from the program's control file to the operator's file, and the
# operator's file itself, all for the prefix and DESTDIR in force now.
#
# Expects quorin_programdir, quorin_bindir, quorin_sysconfdir, quorin_exampledir,
# quorin_mailpath, quorin_sample_head, quorin_sample_catalogue and quorin_sample_out to be set, and
# quorin_linked_programs (the other programs in the program folder, perhaps none).

string(REGEX REPLACE "(.)/+$" "\\1" quorin_prefix "${CMAKE_INSTALL_PREFIX}")

function(quorin_full_path out relative)
  if(IS_ABSOLUTE "${relative}")
    set(${out} "${relative}" PARENT_SCOPE)
  elseif(quorin_prefix STREQUAL "/")
    set(${out} "/${relative}" PARENT_SCOPE)
  else()
    set(${out} "${quorin_prefix}/${relative}" PARENT_SCOPE)
  endif()
endfunction()

# The configuration folder as GNUInstallDirs places it: /etc for the prefixes / and /usr,
# /etc/opt/<name> for /opt/<name>, <prefix>/etc otherwise.
if(IS_ABSOLUTE "${quorin_sysconfdir}")
  set(quorin_etc "${quorin_sysconfdir}")
elseif(quorin_prefix STREQUAL "/" OR quorin_prefix STREQUAL "/usr")
  set(quorin_etc "/${quorin_sysconfdir}")
elseif(quorin_prefix MATCHES "^/opt/(.+)$")
  set(quorin_etc "/${quorin_sysconfdir}/opt/${CMAKE_MATCH_1}")
else()
  quorin_full_path(quorin_etc "${quorin_sysconfdir}")
endif()
quorin_full_path(quorin_program_folder "${quorin_programdir}")
quorin_full_path(quorin_bin_folder "${quorin_bindir}")
quorin_full_path(quorin_example_folder "${quorin_exampledir}")
set(quorin_operator_file "${quorin_etc}/quorin/quorin.Ctl")

function(quorin_link target link)
  message(STATUS "Installing: $ENV{DESTDIR}${link} -> ${target}")
  get_filename_component(folder "$ENV{DESTDIR}${link}" DIRECTORY)
  file(MAKE_DIRECTORY "${folder}")
  file(CREATE_LINK "${target}" "$ENV{DESTDIR}${link}" SYMBOLIC)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "$ENV{DESTDIR}${link}")
  set(CMAKE_INSTALL_MANIFEST_FILES "${CMAKE_INSTALL_MANIFEST_FILES}" PARENT_SCOPE)
endfunction()

# A relative link, so that the tree can be moved as a whole.
file(RELATIVE_PATH quorin_to_program "${quorin_bin_folder}" "${quorin_program_folder}/quorin")
quorin_link("${quorin_to_program}" "${quorin_bin_folder}/quorin")
# The other programs that lie beside quorin (quorin_linked_programs) get their links too.
foreach(quorin_other IN LISTS quorin_linked_programs)
  file(RELATIVE_PATH quorin_to_other "${quorin_bin_folder}" "${quorin_program_folder}/${quorin_other}")
  quorin_link("${quorin_to_other}" "${quorin_bin_folder}/${quorin_other}")
endforeach()
# Absolute: it leads from the program's folder into the configuration folder.
quorin_link("${quorin_operator_file}" "${quorin_program_folder}/quorin.Ctl")

# The operator's file: the sample catalogue, with BASEPATH pointed at the installed
# documents and MAILPATH at the tosser's netmail folder, under a header that explains the format.
function(quorin_replace_first_line content_var key replacement)
  # A settings line: optional leading blanks, the key in any case, the rest of the line.
  string(REGEX MATCH "\n[ \t]*${key}[^\n]*" hit "${${content_var}}")
  if(hit STREQUAL "")
    message(FATAL_ERROR "${quorin_sample_catalogue} has no settings line for ${key}")
  endif()
  string(FIND "${${content_var}}" "${hit}" at)
  string(LENGTH "${hit}" hit_length)
  string(SUBSTRING "${${content_var}}" 0 ${at} before)
  math(EXPR after_start "${at} + ${hit_length}")
  string(SUBSTRING "${${content_var}}" ${after_start} -1 after)
  set(${content_var} "${before}\n${replacement}${after}" PARENT_SCOPE)
endfunction()

file(READ "${quorin_sample_head}" quorin_sample)
if(EXISTS "${quorin_sample_catalogue}")
  file(READ "${quorin_sample_catalogue}" quorin_catalogue)
  string(APPEND quorin_sample "\n${quorin_catalogue}")
else()
  message(WARNING "${quorin_sample_catalogue} is missing: the control file has no catalogue")
  string(APPEND quorin_sample "\nMAILPATH\nBASEPATH\n")
endif()
string(REPLACE "\r\n" "\n" quorin_sample "\n${quorin_sample}")
quorin_replace_first_line(quorin_sample "[Mm][Aa][Ii][Ll][Pp][Aa][Tt][Hh]"
  "MAILPATH ${quorin_mailpath}")
quorin_replace_first_line(quorin_sample "[Bb][Aa][Ss][Ee][Pp][Aa][Tt][Hh]"
  "BASEPATH ${quorin_example_folder}/docs/")
string(SUBSTRING "${quorin_sample}" 1 -1 quorin_sample)
file(WRITE "${quorin_sample_out}" "${quorin_sample}")

# Once the operator has a control file, installing again leaves it alone.
if(EXISTS "$ENV{DESTDIR}${quorin_operator_file}" OR IS_SYMLINK "$ENV{DESTDIR}${quorin_operator_file}")
  message(STATUS "Keeping: $ENV{DESTDIR}${quorin_operator_file}")
else()
  file(INSTALL "${quorin_sample_out}" DESTINATION "${quorin_etc}/quorin"
       FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endif()
