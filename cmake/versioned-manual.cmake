# Writes a manual page with the project's version in its .TH line, so that the version is
# written only in the top CMakeLists.txt.
# Usage: cmake -DSOURCE=doc/quorin.1 -DOUTPUT=out/quorin.1 -DVERSION=X.Y.Z -P versioned-manual.cmake
file(READ "${SOURCE}" page)
string(REGEX REPLACE "(\n\\.TH [^\n\"]*\"[^\"\n]*\") \"quorin[^\"\n]*\"" "\\1 \"quorin ${VERSION}\""
  page "\n${page}")
string(SUBSTRING "${page}" 1 -1 page)
file(WRITE "${OUTPUT}" "${page}")
