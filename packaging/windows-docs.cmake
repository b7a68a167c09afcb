# Runs at build time (cmake -P): the sample documents of the Windows package, each line ended
# with CR LF, the rest byte for byte (a character 26 and what follows it stay as they are).
#
# Expects quorin_docs (the folder of the examples) and quorin_out (the folder to fill) to be set.
file(GLOB quorin_documents RELATIVE "${quorin_docs}" "${quorin_docs}/*")
file(MAKE_DIRECTORY "${quorin_out}")
foreach(name IN LISTS quorin_documents)
  file(READ "${quorin_docs}/${name}" text)
  string(REGEX REPLACE "\r?\n" "\r\n" text "${text}")
  file(WRITE "${quorin_out}/${name}" "${text}")
endforeach()
