#include "results/results_model.h"

#include <array>
#include <cmath>
#include <optional>
#include <string>

#include <QColor>

#include "report/report_format.h"
#include "report/report_writer.h"
#include "report/results_columns.h"
#include "report/results_row.h"
#include "report/uncertainty_columns.h"
#include "report/utf8_text.h"
#include "results/results_sort_proxy.h"

namespace zelk {

namespace {

enum class TKind { Title, Warnings, Temperature, WtPct, Cats, XAb, F, Spread, Fraction };

struct TViewColumn {
    int TableColumn;
    TKind Kind;
    QString Header;
};

const char* const OxideNames[] = {"SiO2", "TiO2", "Al2O3", "Cr2O3", "Fe2O3", "FeO",
                                  "MnO",  "MgO",  "CaO",   "Na2O",  "K2O"};
const char* const CationNames[] = {"Si", "Ti", "Al", "Cr", "Fe3", "Fe2",
                                   "Mn", "Mg", "Ca", "Na", "K"};

// "T_edtr_0kbar_C_p97.5" is shown as "ed-tr 0 kbar\np97.5\n°C": the column's thermometer and
// pressure, then the figure.
QString DrawHeader(const TResultColumn& c) {
    QString name = QString::fromUtf8(c.Name.data(), qsizetype(c.Name.size()));
    const qsizetype figure = name.lastIndexOf(QLatin1Char('_'));
    QString of = name.left(figure);
    if (of.startsWith(QLatin1String("T_")) && of.endsWith(QLatin1String("_C")))
        of = of.mid(2, of.size() - 4);
    of.replace(QLatin1String("edtr"), QLatin1String("ed-tr"));
    of.replace(QLatin1String("edri"), QLatin1String("ed-ri"));
    of.replace(QLatin1String("kbar"), QLatin1String(" kbar"));
    of.replace(QLatin1Char('_'), QLatin1Char(' '));
    return QStringLiteral("%1\n%2\n%3").arg(of, name.mid(figure + 1),
                                             QString::fromUtf8(c.Unit.data(), qsizetype(c.Unit.size())));
}

// The draws' group, last: each thermometer's valid share, then every propagated column's
// figures, in the results table's order. Shown only for a run that draws.
void AddDrawColumns(std::vector<TViewColumn>& columns) {
    columns.push_back({ResultColumnCount + EdTrValidFractionColumn, TKind::Fraction,
                       QStringLiteral("ed-tr\nvalid\nshare")});
    columns.push_back({ResultColumnCount + EdRiValidFractionColumn, TKind::Fraction,
                       QStringLiteral("ed-ri\nvalid\nshare")});
    const std::vector<TResultColumn>& added = UncertaintyColumns();
    for (std::size_t j = DrawFiguresColumns; j < added.size(); ++j)
        columns.push_back({ResultColumnCount + int(j),
                           (j - DrawFiguresColumns) % FiguresPerColumn == 1 ? TKind::Spread
                                                                             : TKind::Temperature,
                           DrawHeader(added[j])});
}

// The temperatures first after the title, then warnings, X(ab), the ferric-iron range, the wt%
// and the cations: what a reader looks at first, first.
std::vector<TViewColumn> MakeViewColumns() {
    std::vector<TViewColumn> columns;
    auto temperatures = [&columns](int first, const QString& limit) {
        for (int k = 0; k < 8; ++k)
            columns.push_back({first + k, TKind::Temperature,
                               QStringLiteral("%1%2\n%3 kbar\n\u00b0C")
                                   .arg(k < 4 ? "ed-tr" : "ed-ri", limit)
                                   .arg(5 * (k % 4))});
    };
    columns.push_back({TitleColumn, TKind::Title, QStringLiteral("Title\n")});
    temperatures(TemperatureColumns, QString());
    columns.push_back({WarningsColumn, TKind::Warnings, QStringLiteral("Warnings\n")});
    columns.push_back({XAbColumn, TKind::XAb, QStringLiteral("X(ab)\nplag")});
    columns.push_back({FColumn, TKind::F, QStringLiteral("F\n")});
    columns.push_back({Fe3MinColumn, TKind::Cats, QStringLiteral("Fe3 min\napfu")});
    columns.push_back({Fe3MaxColumn, TKind::Cats, QStringLiteral("Fe3 max\napfu")});
    temperatures(TemperatureColumnsAtFe3Min, QStringLiteral(" Fe3min"));
    temperatures(TemperatureColumnsAtFe3Max, QStringLiteral(" Fe3max"));
    for (int i = 0; i < 11; ++i)
        columns.push_back(
            {WtPctColumns + i, TKind::WtPct, QStringLiteral("%1\nwt%").arg(OxideNames[i])});
    for (int i = 0; i < 11; ++i)
        columns.push_back(
            {CatsColumns + i, TKind::Cats, QStringLiteral("%1\napfu").arg(CationNames[i])});
    AddDrawColumns(columns);
    return columns;
}

const std::vector<TViewColumn>& ViewColumns() {
    static const std::vector<TViewColumn> columns = MakeViewColumns();
    return columns;
}

std::size_t DrawViewColumns() { return UncertaintyColumns().size(); }

// The report's figures: whole degrees rounded as the report rounds, fixed decimals as it
// writes them.
QString Figure(double value, TKind kind) {
    std::string text;
    switch (kind) {
    case TKind::Temperature:
        if (!std::isfinite(value) || std::fabs(value) > 2e9)
            return QString::number(value);
        return QString::number(RoundTemperature(value));
    case TKind::WtPct:
    case TKind::XAb:
        AppendFixed(text, value, 0, 2);
        break;
    case TKind::Cats:
    case TKind::Fraction:
        AppendFixed(text, value, 0, 3);
        break;
    case TKind::Spread:
        AppendFixed(text, value, 0, 1);
        break;
    default:
        AppendFixed(text, value, 0, 5);
        break;
    }
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

const QColor WarnedRowColour(0xff, 0xf1, 0xc8);

} // namespace

TResultsModel::TResultsModel(QObject* parent) : QAbstractTableModel(parent) {}

// The cells come from the results table's own rows, so the window and the saved table leave
// the same cells empty; they are taken once, since sorting reads every row many times.
void TResultsModel::SetRecords(const std::vector<TAnalysisRecord>* records) {
    beginResetModel();
    Records = records;
    Texts.clear();
    Numbers.clear();
    HasDraws = Records && !Records->empty() && Records->front().Draws.has_value();
    if (Records) {
        const std::vector<TViewColumn>& columns = ViewColumns();
        Texts.reserve(Records->size());
        Numbers.reserve(Records->size() * columns.size());
        TResultsRow row;
        for (const TAnalysisRecord& record : *Records) {
            FillResultsRow(record, row);
            auto text = [&row](int column) {
                const std::string_view bytes = row.Cells[std::size_t(column)].Text;
                return QString::fromStdString(Utf8FromTitle(bytes));
            };
            Texts.push_back({text(TitleColumn), text(WarningsColumn)});
            for (const TViewColumn& column : columns) {
                const std::size_t at = std::size_t(column.TableColumn);
                const bool number =
                    at < row.Cells.size() && row.Cells[at].Kind == TResultCell::TKind::Number;
                Numbers.push_back(number ? std::optional(row.Cells[at].Number) : std::nullopt);
            }
        }
    }
    endResetModel();
}

int TResultsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || !Records ? 0 : int(Records->size());
}

int TResultsModel::columnCount(const QModelIndex& parent) const {
    if (parent.isValid())
        return 0;
    return HasDraws ? int(ViewColumns().size()) : int(ViewColumns().size() - DrawViewColumns());
}

int TResultsModel::TableColumnOf(int column) {
    return ViewColumns()[std::size_t(column)].TableColumn;
}

QVariant TResultsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !Records)
        return QVariant();
    const std::vector<TViewColumn>& columns = ViewColumns();
    const TViewColumn& column = columns[std::size_t(index.column())];
    const TRowTexts& texts = Texts[std::size_t(index.row())];
    const std::optional<double>& value =
        Numbers[std::size_t(index.row()) * columns.size() + std::size_t(index.column())];

    switch (role) {
    case Qt::DisplayRole:
    case SortRole: {
        if (column.Kind == TKind::Title)
            return texts.Title;
        if (column.Kind == TKind::Warnings)
            return texts.Warnings;
        if (!value)
            return role == SortRole ? QVariant() : QVariant(QString());
        return role == SortRole ? QVariant(*value) : QVariant(Figure(*value, column.Kind));
    }
    case Qt::TextAlignmentRole:
        return column.Kind == TKind::Title || column.Kind == TKind::Warnings
                   ? int(Qt::AlignLeft | Qt::AlignVCenter)
                   : int(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        return texts.Warnings.isEmpty() ? QVariant() : QVariant(WarnedRowColour);
    case Qt::ToolTipRole: {
        QStringList lines;
        if (column.Kind == TKind::Title)
            lines << texts.Title;
        if (column.Kind == TKind::Temperature && !value)
            lines << (column.TableColumn >= ResultColumnCount
                          ? QStringLiteral("No valid draw")
                      : column.TableColumn < FColumn
                          ? QStringLiteral("Flagged: outside the thermometer's range of validity")
                          : QStringLiteral("No temperature at this limit: no ferric-iron range, "
                                           "or the thermometer is flagged or faulted there"));
        if (!texts.Warnings.isEmpty())
            lines << QStringLiteral("Warnings: ") + texts.Warnings;
        return lines.isEmpty() ? QVariant() : QVariant(lines.join(QLatin1Char('\n')));
    }
    default:
        return QVariant();
    }
}

QVariant TResultsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Vertical)
        return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
    const TViewColumn& column = ViewColumns()[std::size_t(section)];
    const TResultColumn& described = TableColumns(true)[std::size_t(column.TableColumn)];
    switch (role) {
    case Qt::DisplayRole:
        return column.Header;
    case Qt::ToolTipRole:
        return QString::fromUtf8(described.Name.data(), qsizetype(described.Name.size())) +
               QStringLiteral(": ") +
               QString::fromUtf8(described.Description.data(),
                                 qsizetype(described.Description.size()));
    default:
        return QVariant();
    }
}

} // namespace zelk
