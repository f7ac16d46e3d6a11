// The results window's place in the application.
#pragma once

namespace zelk {

class TResultsWindow;
class TTextWForm;
class TZelkMainForm;

/// Wires the results window into the application: a successful Run File hands it its results,
/// and the text window's Results menu opens it and saves from it.
void ConnectResultsWindow(TResultsWindow& results, TZelkMainForm& main, TTextWForm& text);

} // namespace zelk
