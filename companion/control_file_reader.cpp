// The companions' reading buffer for quorin's control file.
#include "companion/control_file_reader.h"

TextFile& ControlFileReader() {
  static TextFile file;
  return file;
}
