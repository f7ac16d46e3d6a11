#include "batch/run_files.h"

namespace zelk {

TTextInFile InFile;

} // namespace zelk
