# Sourced by the scripts that build this tree (tools/test-all, check-sanitizers, test-windows,
# check-fuzz): what makes their builds faster without changing what they build.
#
# ccache, where installed, keeps one cache in out/ccache for every build of the tree. Paths
# under the tree are hashed relative to the build folder, and the working folder is left out
# of the hash, so two build folders side by side that compile a file the same way (the os2 and
# dos profiles do for most files) compile it once; the debug information's relative source
# paths lead to the same sources from either folder. The builds link with the compilers' own
# linker: linking is a small part of a build's time, and a faster linker that takes members of
# static libraries by other rules could refuse a link the operator's build makes.
#
# build_speed_options BUILD: the options for cmake's configure step of the build folder BUILD,
# in build_speed: Ninja, unless the folder was made with another generator before. Needs $here,
# the tree's top folder.
build_speed_options() {
  build_speed=()
  if [ ! -e "$1/CMakeCache.txt" ] && command -v ninja >/dev/null; then build_speed+=(-G Ninja); fi
  if command -v ccache >/dev/null; then
    export CCACHE_DIR=${CCACHE_DIR:-$here/out/ccache}
    export CCACHE_BASEDIR=$here CCACHE_NOHASHDIR=1
    build_speed+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  fi
}
