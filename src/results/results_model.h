// The run's analyses as a table model: one row per analysis, the results table's columns with
// the temperatures first, then pressure and temperature together.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>

#include "report/results_columns.h"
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

    /// Shows `records` (kept alive by the caller until the next call), or none, and after the
    /// results' columns the input's other columns `inputColumns`, which each record's
    /// Input.OtherCells follows: their texts, sorted as numbers where they read as numbers.
    void SetRecords(const std::vector<TAnalysisRecord>* records,
                    const std::vector<std::string>& inputColumns = {});
    const TAnalysisRecord& Record(int row) const { return (*Records)[std::size_t(row)]; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    /// The column of the results table that a column of the model shows, for a run without
    /// draws; an input column's is its place after the results' columns (ResultColumnCount and
    /// on). With draws their group comes between the two.
    static int TableColumnOf(int column);
    /// Whether a column of the model is one of the input's other columns.
    bool IsInputColumn(int column) const;
    /// The group of that column, for a run without draws.
    static TColumnGroup GroupOf(int column);
    /// The group of a column of the model as it shows: the draws' columns a group of their own.
    TColumnGroup GroupAt(int column) const;
    /// Whether the column is one to show for the records: not of a barometer the run did not
    /// choose.
    bool ColumnShown(int column) const;

private:
    QVariant InputData(const QModelIndex& index, int role) const;

    // What the table needs of each record, taken once: the titles and warnings as texts.
    struct TRowTexts {
        QString Title;
        QString Warnings;
        QString PTWarnings;
    };
    const std::vector<TAnalysisRecord>* Records = nullptr;
    bool HasDraws = false; // the draws' columns are shown only then
    std::vector<TRowTexts> Texts;
    std::vector<std::optional<double>> Numbers; // by row, then column; none for an empty cell
    QStringList InputColumns;
    // By row, then input column: the text, and its number when it reads as one.
    std::vector<QString> InputTexts;
    std::vector<std::optional<double>> InputNumbers;
};

} // namespace zelk
