#include "results/results_sort_proxy.h"

namespace zelk {

namespace {
bool IsEmpty(const QVariant& value) {
    return !value.isValid() || (value.typeId() == QMetaType::QString && value.toString().isEmpty());
}
} // namespace

TResultsSortProxy::TResultsSortProxy(QObject* parent) : QSortFilterProxyModel(parent) {
    setSortRole(SortRole);
    setSortCaseSensitivity(Qt::CaseInsensitive);
}

// The view reverses lessThan for a descending order; an empty cell is "greater" in ascending
// and "less" in descending order, so it stays at the bottom in both.
bool TResultsSortProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    const QVariant a = left.data(SortRole), b = right.data(SortRole);
    const bool aEmpty = IsEmpty(a), bEmpty = IsEmpty(b);
    if (aEmpty || bEmpty) {
        if (aEmpty == bEmpty)
            return false; // a tie: the sort is stable, so empties keep the model's order
        return sortOrder() == Qt::AscendingOrder ? bEmpty : aEmpty;
    }
    if (a.typeId() == QMetaType::Double && b.typeId() == QMetaType::Double)
        return a.toDouble() < b.toDouble();
    return a.toString().compare(b.toString(), sortCaseSensitivity()) < 0;
}

} // namespace zelk
