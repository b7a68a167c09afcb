# Settings that make a build faster and change nothing it makes. tools/test-all and the scripts
# beside it set them; anyone's own build leaves them empty.
#
#   -DQUORIN_LINKER=mold   link with that linker (-fuse-ld=NAME: mold or lld for the programs
#                          of Linux, lld for the Windows cross build)
#
# A compiler cache is CMake's own setting: -DCMAKE_CXX_COMPILER_LAUNCHER=ccache.

set(QUORIN_LINKER "" CACHE STRING "The linker to link with (-fuse-ld=NAME, e.g. mold or lld); empty: the compiler's own")
if(QUORIN_LINKER)
  if(NOT QUORIN_LINKER MATCHES "^(bfd|gold|lld|mold)$")
    message(FATAL_ERROR "QUORIN_LINKER must be bfd, gold, lld or mold, not '${QUORIN_LINKER}'")
  endif()
  add_link_options(-fuse-ld=${QUORIN_LINKER})
endif()
