// Reading the control file line by line with each line's number, for the observer.
#include "control/control_observer.h"

ShortText ReadControlLine(TextFile& file, ControlObserver* observer, ControlLine* seen) {
  ShortText line = ReadLine(file);
  if (observer != nullptr) {
    seen->number = ++observer->linesRead;
    seen->text = line;
    seen->fullLength = file.lineLength;
    seen->end = file.lineEnd;
  }
  return line;
}
