// Sorting of the results table: numbers as numbers, and empty cells last whichever the order.
#pragma once

#include <QSortFilterProxyModel>

namespace zelk {

/// The role by which the results table sorts: the cell's raw double, or its text for a text
/// column; no value for an empty cell.
inline constexpr int SortRole = Qt::UserRole + 1;

class TResultsSortProxy : public QSortFilterProxyModel {
    Q_OBJECT

public:
    explicit TResultsSortProxy(QObject* parent = nullptr);

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;
};

} // namespace zelk
