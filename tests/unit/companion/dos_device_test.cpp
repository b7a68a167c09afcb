// IsDosDeviceName: the device names of DOS and Windows, in every form Windows takes.
#include "companion/dos_device.h"

#include <gtest/gtest.h>

namespace {

TEST(DosDevice, EveryDeviceInAnyCaseAndWithAnyExtension) {
  // The part before the first dot decides, so con.tar.gz counts. B9 and B3 are Latin-1 superscript
  // digits and C2 B2 is one in UTF-8; Windows takes these as port digits too.
  for (const char* name : {"CON", "con", "Prn", "aux", "nul", "NUL.TXT", "nul .txt", "COM0",
                           "com1", "Com9.log", "LPT0", "lpt5", "LPT9.TXT", "COM\xB9", "lpt\xB3.txt",
                           "COM\xC2\xB2", "con.tar.gz"}) {
    EXPECT_TRUE(IsDosDeviceName(name)) << name;
  }
}

TEST(DosDevice, NamesThatOnlyLookLikeOne) {
  // A blank or dot in front makes another name, and B4 is the byte just past the superscripts.
  for (const char* name : {"", "CONS", "CONFIG.SYS", "COM", "COM10", "LPT", "LPTA", "COM-1",
                           "NULL", "AUXI.TXT", "xcon", "COM\xB4", "COM\xC2\xB4", ".con",
                           " con"}) {
    EXPECT_FALSE(IsDosDeviceName(name)) << name;
  }
}

}  // namespace
