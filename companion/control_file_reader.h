// The one reading buffer for quorin's control file in a companion (512 KiB): the check of the
// file at start-up and the companion's reading of its own settings after it both take it, so
// that its pages are touched once per run. Closed between uses.
#pragma once

#include "core/text_file.h"

TextFile& ControlFileReader();
