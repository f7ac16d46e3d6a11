// The display of a finished report in the text window.
#pragma once

namespace zelk {

/// Loads the report file OutName into the text window line by line (at most 255 characters a
/// line, the rest of a longer line skipped), names the window after it, hides the Help item
/// and brings the window to the front. A failure of the file, or a text window that cannot
/// take another line, is raised as a ZelkError and leaves the lines added so far.
void ShowReport();

} // namespace zelk
