/*
 * Defines the program-wide state that a run's code shares by name.
 */
#include "batch/run_files.h"

namespace zelk {

std::string InName;
std::string OutName;
TTextInFile InFile;
TTextOutFile OutFile;
bool EndReached = false;
bool HeaderPending = false;

} // namespace zelk
