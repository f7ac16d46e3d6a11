// Texts that stay whole in the controls they were placed in, whatever font stands in for the
// one a control names.
#pragma once

class QWidget;

namespace zelk {

/// Where the font that stands in for the one named needs more room than a label or button of
/// `window` has, draws that control's text smaller, a pixel at a time, until it fits. Places
/// and sizes stay as they are, so this comes after they are final: once they are set, or once
/// the layout has given them.
void FitTextsToControls(QWidget& window);

} // namespace zelk
