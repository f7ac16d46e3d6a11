// The run's analyses as a table model: one row per analysis, the results table's columns with
// the temperatures first.
#pragma once

#include <optional>
#include <vector>

#include <QAbstractTableModel>
#include <QString>

#include "thermo/analysis_record.h"

namespace zelk {

/// Rows in the run's order. Display: the report's figures (whole degrees, wt% to two decimals,
/// cations to three); an empty cell where the results table has none (a flagged thermometer, no
/// ferric-iron range). SortRole: the raw double, or the text. A row with warnings has a
/// background of its own and lists them in its tooltips.
class TResultsModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit TResultsModel(QObject* parent = nullptr);

    /// Shows `records` (kept alive by the caller until the next call), or none.
    void SetRecords(const std::vector<TAnalysisRecord>* records);
    const TAnalysisRecord& Record(int row) const { return (*Records)[std::size_t(row)]; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    /// The column of the results table (TableColumns with the draws) that a column of the model
    /// shows.
    static int TableColumnOf(int column);

private:
    // What the table needs of each record, taken once: the titles and warnings as texts.
    struct TRowTexts {
        QString Title;
        QString Warnings;
    };
    const std::vector<TAnalysisRecord>* Records = nullptr;
    bool HasDraws = false; // the draws' columns are shown only then
    std::vector<TRowTexts> Texts;
    std::vector<std::optional<double>> Numbers; // by row, then column; none for an empty cell
};

} // namespace zelk
