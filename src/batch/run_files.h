// The files of the run in progress: program-wide, one of each for the life of the program.
#pragma once

#include "batch/text_in_file.h"

namespace zelk {

/// The data file, open for reading during a run.
extern TTextInFile InFile;

} // namespace zelk
