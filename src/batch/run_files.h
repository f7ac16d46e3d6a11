// The names and files of the run: program-wide, one of each for the life of the program.
#pragma once

#include <string>

#include "core/text_in_file.h"
#include "core/text_out_file.h"

namespace zelk {

/// The data file's name, the whole path as it was chosen; never cut.
extern std::string InName;
/// The report file's name, made from InName by MakeReportName.
extern std::string OutName;
/// The data file, open for reading during a run.
extern TTextInFile InFile;
/// The report file, open for writing during a run.
extern TTextOutFile OutFile;
/// Set when ReadAnalysis has read the end marker; ends the data file as a source.
extern bool EndReached;
/// Set at the start of a run, cleared once the header line has been read.
extern bool HeaderPending;

} // namespace zelk
