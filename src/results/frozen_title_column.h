// The title column kept in view while the table scrolls right: a second view of the same model
// and selection laid over the table's first column.
#pragma once

#include <QTableView>

namespace zelk {

/// Lies over `table`'s column 0, as wide as it, and scrolls with it up and down but never
/// sideways; clicking its header sorts the table by title. A child of `table`, which must have
/// its model set first.
class TFrozenTitleColumn : public QTableView {
    Q_OBJECT

public:
    explicit TFrozenTitleColumn(QTableView* table);

    /// Follows the table's size and first column; called by the table's events.
    void Place();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void HideAllButTheTitle();

    QTableView* Table;
};

} // namespace zelk
