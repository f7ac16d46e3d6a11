/*
 * Presents a run's analyses to Qt's views as a table whose columns follow a reading order of their
 * own, not that of the saved table. Static lists map each view column to its column in the saved
 * table, with a heading and a kind that governs formatting. SetRecords converts every record once
 * into flat caches of texts and numbers, and data and InputData then look cells up by row times
 * width plus column. The data file's own columns follow the listed ones, and the draws' group
 * stands between them when the run has draws. Both the caches and the lookups depend on HasDraws,
 * so it changes only inside a model reset.
 */
#include "results/results_model.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>

#include <QColor>

#include "core/number_rule.h"
#include "core/utf8_text.h"
#include "core/zelk_error.h"
#include "report/report_format.h"
#include "report/report_writer.h"
#include "report/results_columns.h"
#include "report/results_row.h"
#include "report/uncertainty_columns.h"
#include "results/results_sort_proxy.h"
#include "thermo/barometers.h"

namespace zelk {

namespace {

// Decides how a cell is written, aligned and explained in its tool tip. It is separate from
// TResultCell::TKind, which tells whether a cell of the saved row holds a number.
enum class TKind {
    Title,
    Warnings,
    PTWarnings,
    Temperature,
    Pressure,
    WtPct,
    Cats,
    XAb,
    F,
    Spread,
    Fraction
};

// `TableColumn` counts through the saved table: below ResultColumnCount it is an index into
// ResultColumns, and from there on it means a column of the draws. The lists fill these fields by
// position, so their order matters.
struct TViewColumn {
    int TableColumn;
    TKind Kind;
    QString Header;
    std::optional<TBarometer> Barometer = std::nullopt; // whose choice shows the column
};

// The length is passed because a string_view need not end in a null character.
QString NameOf(TBarometer b) {
    const std::string_view name = BarometerName(b);
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

// The pressure given and both thermometers at it, each barometer with both thermometers, and
// the barometers' warnings.
void AddPressureColumns(std::vector<TViewColumn>& columns) {
    columns.push_back({PressureColumn, TKind::Pressure, QStringLiteral("P\ngiven\nkbar")});
    columns.push_back(
        {TemperatureColumnsAtP, TKind::Temperature, QStringLiteral("ed-tr\nat P\n\u00b0C")});
    columns.push_back(
        {TemperatureColumnsAtP + 1, TKind::Temperature, QStringLiteral("ed-ri\nat P\n\u00b0C")});
    for (const TBarometer b : Barometers) {
        const QString name = NameOf(b);
        if (b == TBarometer::AS95) {
            // AS95 has a pressure of its own for each thermometer, so it takes four table columns
            // in two pairs: offsets 0 and 1 are P and T with ed-tr, 2 and 3 the same with ed-ri.
            for (int k = 0; k < 2; ++k) {
                const char* with = k == 0 ? "ed-tr" : "ed-ri";
                columns.push_back({AS95Columns + 2 * k, TKind::Pressure,
                                   QStringLiteral("P AS95\n%1\nkbar").arg(with), b});
                columns.push_back({AS95Columns + 2 * k + 1, TKind::Temperature,
                                   QStringLiteral("T AS95\n%1\n\u00b0C").arg(with), b});
            }
            continue;
        }
        // The other barometers take three table columns each: the pressure, then ed-tr and ed-ri
        // at it. A barometer of index 2 starts at BarometerColumns + 6.
        const int first = BarometerColumns + 3 * BarometerIndex(b);
        columns.push_back({first, TKind::Pressure, QStringLiteral("P %1\n\nkbar").arg(name), b});
        columns.push_back(
            {first + 1, TKind::Temperature, QStringLiteral("ed-tr\nat %1\n\u00b0C").arg(name), b});
        columns.push_back(
            {first + 2, TKind::Temperature, QStringLiteral("ed-ri\nat %1\n\u00b0C").arg(name), b});
    }
    columns.push_back({PTWarningsColumn, TKind::PTWarnings, QStringLiteral("P\u2013T\nwarnings")});
}

// Entry i heads table column WtPctColumns + i, so the order must be that of the saved table.
// MakeViewColumns reads exactly 11 entries, and CationNames is tied to CatsColumns in the same
// way.
const char* const OxideNames[] = {"SiO2", "TiO2", "Al2O3", "Cr2O3", "Fe2O3", "FeO",
                                  "MnO",  "MgO",  "CaO",   "Na2O",  "K2O"};
const char* const CationNames[] = {"Si", "Ti", "Al", "Cr", "Fe3", "Fe2",
                                   "Mn", "Mg", "Ca", "Na", "K"};

// "T_edtr_0kbar_C_p97.5" is shown as "ed-tr 0 kbar\np97.5\n°C": the column's thermometer and
// pressure, then the figure.
QString DrawHeader(const TResultColumn& c) {
    QString name = QString::fromUtf8(c.Name.data(), qsizetype(c.Name.size()));
    // The last underscore parts the column from its figure: "T_edtr_0kbar_C_p97.5" gives
    // "T_edtr_0kbar_C" and "p97.5". Dropping two characters at each end leaves "edtr_0kbar", which
    // the replacements below turn into "ed-tr 0 kbar".
    const qsizetype figure = name.lastIndexOf(QLatin1Char('_'));
    QString of = name.left(figure);
    if (of.startsWith(QLatin1String("T_")) && of.endsWith(QLatin1String("_C")))
        of = of.mid(2, of.size() - 4);
    else if (of.startsWith(QLatin1String("P_")) && of.endsWith(QLatin1String("_kbar")))
        of = QStringLiteral("P ") + of.mid(2, of.size() - 7);
    else if (of == QLatin1String("P_kbar"))
        of = QStringLiteral("P");
    of.replace(QLatin1String("edtr"), QLatin1String("ed-tr"));
    of.replace(QLatin1String("edri"), QLatin1String("ed-ri"));
    // This has to follow the suffix tests above, which look for "_kbar" and "_C" as the table
    // spells them.
    of.replace(QLatin1String("kbar"), QLatin1String(" kbar"));
    of.replace(QLatin1Char('_'), QLatin1Char(' '));
    const QString unit = QString::fromUtf8(c.Unit.data(), qsizetype(c.Unit.size()));
    return QStringLiteral("%1\n%2\n%3").arg(of, name.mid(figure + 1), unit);
}

// The draws' group, last: each thermometer's valid share, then every propagated column's
// figures, in the results table's order. Shown only for a run that draws.
void AddDrawColumns(std::vector<TViewColumn>& columns) {
    columns.push_back({ResultColumnCount + EdTrValidFractionColumn, TKind::Fraction,
                       QStringLiteral("ed-tr\nvalid\nshare")});
    columns.push_back({ResultColumnCount + EdRiValidFractionColumn, TKind::Fraction,
                       QStringLiteral("ed-ri\nvalid\nshare")});
    const std::vector<TResultColumn>& added = UncertaintyColumns();
    const std::vector<int>& propagated = PropagatedColumns();
    for (std::size_t j = DrawFiguresColumns; j < added.size(); ++j) {
        // The figures come in blocks of FiguresPerColumn, one block for each propagated column.
        // The remainder is the place in the block and the quotient picks the column, so an offset
        // of FiguresPerColumn + 1 is the second figure of the second propagated column.
        const std::size_t figure = (j - DrawFiguresColumns) % FiguresPerColumn;
        const int of = propagated[(j - DrawFiguresColumns) / FiguresPerColumn];
        const bool pressure = ResultColumns[std::size_t(of)].Unit == "kbar";
        // The figure at place 1 is a spread and gets its own format, whichever unit the column
        // has. The others are written like the column they describe, and the barometer is taken
        // from that column too, so ColumnShown hides them together.
        columns.push_back({ResultColumnCount + int(j),
                           figure == 1 ? TKind::Spread
                           : pressure  ? TKind::Pressure
                                       : TKind::Temperature,
                           DrawHeader(added[j]), BarometerOfColumn(of)});
    }
}

// The temperatures first after the title, then warnings, X(ab), the ferric-iron range, the wt%
// and the cations: what a reader looks at first, first.
// The temperatures first after the title, then warnings, X(ab), the ferric-iron limits, the
// envelope of the range, the wt% and the cations: what a reader looks at first, first.
std::vector<TViewColumn> MakeViewColumns() {
    std::vector<TViewColumn> columns;
    // Adds eight consecutive table columns: ed-tr at 0, 5, 10 and 15 kbar, then ed-ri at the same
    // pressures. For k = 6 the heading is ed-ri at 10 kbar. `limit` follows the thermometer's name
    // directly, so it brings its own leading space.
    auto temperatures = [&columns](int first, const QString& limit) {
        for (int k = 0; k < 8; ++k)
            columns.push_back({first + k, TKind::Temperature,
                               QStringLiteral("%1%2\n%3 kbar\n\u00b0C")
                                   .arg(k < 4 ? "ed-tr" : "ed-ri", limit)
                                   .arg(5 * (k % 4))});
    };
    columns.push_back({TitleColumn, TKind::Title, QStringLiteral("Title\n")});
    temperatures(TemperatureColumns, QString());
    AddPressureColumns(columns);
    columns.push_back({WarningsColumn, TKind::Warnings, QStringLiteral("Warnings\n")});
    columns.push_back({XAbColumn, TKind::XAb, QStringLiteral("X(ab)\nplag")});
    columns.push_back({FColumn, TKind::F, QStringLiteral("F\n")});
    columns.push_back({Fe3MinColumn, TKind::Cats, QStringLiteral("Fe3 min\napfu")});
    columns.push_back({Fe3MaxColumn, TKind::Cats, QStringLiteral("Fe3 max\napfu")});
    temperatures(TemperatureColumnsAtFe3Min, QStringLiteral(" Fe3min"));
    temperatures(TemperatureColumnsAtFe3Max, QStringLiteral(" Fe3max"));
    // Each temperature's envelope, headed as its temperature is with "lowest" or "highest"
    // after the thermometer; a temperature this list does not show is headed by its name.
    const std::vector<TViewColumn> shown = columns;
    // The search goes through the copy `shown`, because `columns` grows in this loop and may move
    // its elements. `c` is a column of the saved table, while `i` is its place among the
    // temperatures, negative for a column that is not one.
    for (int c = 0; c < ComputedColumnCount; ++c) {
        const int i = TemperatureIndexOf(c);
        if (i < 0)
            continue;
        const auto found = std::find_if(shown.begin(), shown.end(),
                                        [c](const TViewColumn& v) { return v.TableColumn == c; });
        QStringList lines =
            found == shown.end()
                ? QStringList({QString::fromUtf8(ResultColumns[std::size_t(c)].Name)})
                : found->Header.split(QLatin1Char('\n'));
        for (int end = 0; end < 2; ++end) {
            // Each end starts from a fresh copy of the lines, or "highest" would be added after
            // "lowest". "ed-tr\n0 kbar\n°C" becomes "ed-tr lowest\n0 kbar\n°C".
            QStringList header = lines;
            header[0] += end == 0 ? QStringLiteral(" lowest") : QStringLiteral(" highest");
            // The envelopes are stored in pairs, lowest first: temperature 3 has its ends at
            // EnvelopeColumns + 6 and + 7.
            columns.push_back({EnvelopeColumns + 2 * i + end, TKind::Temperature,
                               header.join(QLatin1Char('\n')),
                               BarometerOfColumn(EnvelopeColumns + 2 * i + end)});
        }
    }
    for (int i = 0; i < 11; ++i)
        columns.push_back(
            {WtPctColumns + i, TKind::WtPct, QStringLiteral("%1\nwt%").arg(OxideNames[i])});
    for (int i = 0; i < 11; ++i)
        columns.push_back(
            {CatsColumns + i, TKind::Cats, QStringLiteral("%1\napfu").arg(CationNames[i])});
    return columns;
}

// The list is built on the first call and lives until the program ends, so references into it stay
// valid.
const std::vector<TViewColumn>& ViewColumns() {
    static const std::vector<TViewColumn> columns = MakeViewColumns();
    return columns;
}

// The draws' columns are added after the same list that ViewColumns returns, so a column before
// them has the same number with and without draws.
const std::vector<TViewColumn>& ViewColumnsWithDraws() {
    static const std::vector<TViewColumn> columns = [] {
        std::vector<TViewColumn> all = MakeViewColumns();
        AddDrawColumns(all);
        return all;
    }();
    return columns;
}

// The model's columns before the input's: the draws' group only for a run that drew.
const std::vector<TViewColumn>& ShownColumns(bool hasDraws) {
    return hasDraws ? ViewColumnsWithDraws() : ViewColumns();
}

// The report's figures: whole degrees rounded as the report rounds, fixed decimals as it
// writes them.
QString Figure(double value, TKind kind) {
    std::string text;
    switch (kind) {
    case TKind::Temperature:
        // Values that are not finite, or too large for a 32-bit integer (which ends at
        // 2147483647), bypass the rounding to whole degrees and are written as they are.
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
    case TKind::Pressure:
        AppendFixed(text, value, 0, 2);
        break;
    default:
        AppendFixed(text, value, 0, 5);
        break;
    }
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

const QColor WarnedRowColour(0xff, 0xf1, 0xc8);

// An input cell's number, for sorting: by the number rule, blanks around dropped.
std::optional<double> NumberOfText(std::string_view text) {
    // For " 12.5 " the first character kept is at 1 and the last at 4, so four characters remain.
    // A text of blanks has no first character and is no number.
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return std::nullopt;
    text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    try {
        return ReadNumberText(text);
    } catch (const ZelkError&) {
        // Words in an input column are ordinary, so the failure to read one ends here as "no
        // number".
        return std::nullopt;
    }
}

} // namespace

TResultsModel::TResultsModel(QObject* parent) : QAbstractTableModel(parent) {}

// The cells come from the results table's own rows, so the window and the saved table leave
// the same cells empty; they are taken once, since sorting reads every row many times.
void TResultsModel::SetRecords(const std::vector<TAnalysisRecord>* records,
                               const std::vector<std::string>& inputColumns) {
    // The reset encloses every change, since the row count, the column count and the caches do not
    // agree with each other until the last record is in.
    beginResetModel();
    // The records are not copied: the vector must outlive its use here. It must not grow or shrink
    // without another SetRecords either, since rowCount reads its present size while the caches
    // keep the old one. Null is allowed and leaves the table without rows.
    Records = records;
    Texts.clear();
    Numbers.clear();
    // The first record speaks for the run, because all rows must share one set of columns.
    HasDraws = Records && !Records->empty() && Records->front().Draws.has_value();
    InputColumns.clear();
    InputTexts.clear();
    InputNumbers.clear();
    for (const std::string& name : inputColumns)
        InputColumns << QString::fromStdString(Utf8FromTitle(name));
    if (Records) {
        const std::vector<TViewColumn>& columns = ShownColumns(HasDraws);
        Texts.reserve(Records->size());
        Numbers.reserve(Records->size() * columns.size());
        TResultsRow row;
        for (const TAnalysisRecord& record : *Records) {
            // `row` is filled anew for each record, so whatever is kept from it is copied out
            // before the next one.
            FillResultsRow(record, row);
            auto text = [&row](int column) {
                const std::string_view bytes = row.Cells[std::size_t(column)].Text;
                return QString::fromStdString(Utf8FromTitle(bytes));
            };
            Texts.push_back({text(TitleColumn), text(WarningsColumn), text(PTWarningsColumn)});
            for (const TViewColumn& column : columns) {
                const std::size_t at = std::size_t(column.TableColumn);
                // A column beyond the end of the row counts as an empty cell.
                const bool number =
                    at < row.Cells.size() && row.Cells[at].Kind == TResultCell::TKind::Number;
                // Text columns and empty cells get an entry as well. Each row therefore takes
                // exactly columns.size() places, which the index in data relies on.
                Numbers.push_back(number ? std::optional(row.Cells[at].Number) : std::nullopt);
            }
            for (qsizetype i = 0; i < InputColumns.size(); ++i) {
                const std::string_view bytes =
                    std::size_t(i) < row.Others.size() ? row.Others[std::size_t(i)] : "";
                // Every input column adds one text and one number, even where the row has fewer
                // input cells, so that InputData can find a cell by arithmetic.
                InputTexts.push_back(QString::fromStdString(Utf8FromTitle(bytes)));
                InputNumbers.push_back(NumberOfText(bytes));
            }
        }
    }
    endResetModel();
}

int TResultsModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells of a flat table have no children.
    return parent.isValid() || !Records ? 0 : int(Records->size());
}

int TResultsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(ShownColumns(HasDraws).size()) + int(InputColumns.size());
}

// Works without a model, so it knows nothing of the draws: any column past ViewColumns is numbered
// onwards from ResultColumnCount. GroupOf shares this view and calls those columns input, whereas
// GroupAt asks the model which columns it has.
int TResultsModel::TableColumnOf(int column) {
    const std::size_t results = ViewColumns().size();
    return std::size_t(column) < results ? ViewColumns()[std::size_t(column)].TableColumn
                                         : ResultColumnCount + int(std::size_t(column) - results);
}

bool TResultsModel::IsInputColumn(int column) const {
    return std::size_t(column) >= ShownColumns(HasDraws).size();
}

TColumnGroup TResultsModel::GroupOf(int column) {
    const int table = TableColumnOf(column);
    return table < ResultColumnCount ? ResultColumns[std::size_t(table)].Group
                                     : TColumnGroup::OtherInput;
}

TColumnGroup TResultsModel::GroupAt(int column) const {
    const std::vector<TViewColumn>& columns = ShownColumns(HasDraws);
    if (std::size_t(column) >= columns.size())
        return TColumnGroup::OtherInput;
    // The table with the draws' columns is used even for a run without them, since the columns
    // before them have the same numbers in both.
    return TableColumns(true)[std::size_t(columns[std::size_t(column)].TableColumn)].Group;
}

bool TResultsModel::ColumnShown(int column) const {
    const std::vector<TViewColumn>& columns = ShownColumns(HasDraws);
    if (std::size_t(column) >= columns.size()) // the input's own columns
        return true;
    const std::optional<TBarometer> b = columns[std::size_t(column)].Barometer;
    // A column tied to no barometer is shown in any case. The others follow the choice stored in
    // the first record, which stands for the whole run, and while there are no records they are
    // shown too.
    return !b || !Records || Records->empty() ||
           Records->front().Result.Input.Barometers[std::size_t(BarometerIndex(*b))];
}

QVariant TResultsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !Records)
        return QVariant();
    const std::vector<TViewColumn>& columns = ShownColumns(HasDraws);
    // Input columns must branch off here, since `Numbers` has no places for them and the index
    // below would land in another row.
    if (std::size_t(index.column()) >= columns.size())
        return InputData(index, role);
    const TViewColumn& column = columns[std::size_t(index.column())];
    const TRowTexts& texts = Texts[std::size_t(index.row())];
    // The numbers lie row after row: with 100 columns, row 2 and column 5 are at 205.
    const std::optional<double>& value =
        Numbers[std::size_t(index.row()) * columns.size() + std::size_t(index.column())];

    switch (role) {
    case Qt::DisplayRole:
    case SortRole: {
        if (column.Kind == TKind::Title)
            return texts.Title;
        if (column.Kind == TKind::Warnings)
            return texts.Warnings;
        if (column.Kind == TKind::PTWarnings)
            return texts.PTWarnings;
        // A missing number is displayed as an empty text but sorted as an invalid value, which the
        // sorting can tell from any number.
        if (!value)
            return role == SortRole ? QVariant() : QVariant(QString());
        // Sorting gets the unrounded number, so 649.6 and 650.4 keep their order although both are
        // displayed as 650.
        return role == SortRole ? QVariant(*value) : QVariant(Figure(*value, column.Kind));
    }
    case Qt::TextAlignmentRole:
        return column.Kind == TKind::Title || column.Kind == TKind::Warnings ||
                       column.Kind == TKind::PTWarnings
                   ? int(Qt::AlignLeft | Qt::AlignVCenter)
                   : int(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        // The colour depends on the row's general warnings and not on the column, so the whole row
        // is tinted. P–T warnings alone do not tint it.
        return texts.Warnings.isEmpty() ? QVariant() : QVariant(WarnedRowColour);
    case Qt::ToolTipRole: {
        QStringList lines;
        if (column.Kind == TKind::Title)
            lines << texts.Title;
        if (column.Kind == TKind::PTWarnings && !texts.PTWarnings.isEmpty())
            lines << QStringLiteral("P\u2013T warnings: ") + texts.PTWarnings;
        // An empty temperature cell is explained by where its column lies. The draws' columns are
        // tested first because, being the highest, they would also pass the next test and get the
        // wrong reason.
        if (column.Kind == TKind::Temperature && !value && column.TableColumn >= ResultColumnCount)
            lines << QStringLiteral("No valid draw");
        else if (column.Kind == TKind::Temperature && !value &&
                 column.TableColumn >= PressureColumn)
            lines << QStringLiteral("No temperature: the thermometer is flagged, no pressure is "
                                    "given, or AS95 meets it at no real pressure");
        else if (column.Kind == TKind::Temperature && !value)
            lines << (column.TableColumn < FColumn
                          ? QStringLiteral("Flagged: outside the thermometer's range of validity")
                      : column.TableColumn >= EnvelopeColumns
                          ? QStringLiteral("No envelope: no ferric-iron range, or the "
                                           "thermometer is valid nowhere in it")
                          : QStringLiteral("No temperature at this limit: no ferric-iron range, "
                                           "or the thermometer is flagged or faulted there"));
        // The row's warnings are added in every results column, so they can be read without
        // scrolling to their own.
        if (!texts.Warnings.isEmpty())
            lines << QStringLiteral("Warnings: ") + texts.Warnings;
        return lines.isEmpty() ? QVariant() : QVariant(lines.join(QLatin1Char('\n')));
    }
    default:
        return QVariant();
    }
}

// Called for columns past the listed ones; for a smaller column the unsigned subtraction would
// wrap around. With three input columns, the second one in row 2 is at 2 * 3 + 1 = 7.
QVariant TResultsModel::InputData(const QModelIndex& index, int role) const {
    const std::size_t column = std::size_t(index.column()) - ShownColumns(HasDraws).size();
    const std::size_t at = std::size_t(index.row()) * std::size_t(InputColumns.size()) + column;
    switch (role) {
    case Qt::DisplayRole:
        return InputTexts[at];
    case SortRole:
        // A cell that is no number is sorted by its text, so one column can hand the sorting
        // numbers and texts mixed.
        return InputNumbers[at] ? QVariant(*InputNumbers[at]) : QVariant(InputTexts[at]);
    case Qt::TextAlignmentRole:
        return InputNumbers[at] ? int(Qt::AlignRight | Qt::AlignVCenter)
                                : int(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        // The row's tint continues across the input columns.
        return Texts[std::size_t(index.row())].Warnings.isEmpty() ? QVariant()
                                                                  : QVariant(WarnedRowColour);
    default:
        return QVariant();
    }
}

QVariant TResultsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Rows are numbered from 1, as people count them.
    if (orientation == Qt::Vertical)
        return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
    // Input columns have no entry in the lists, so they are headed by their own name from the data
    // file.
    if (std::size_t(section) >= ShownColumns(HasDraws).size()) {
        const QString& name = InputColumns[section - qsizetype(ShownColumns(HasDraws).size())];
        if (role == Qt::DisplayRole)
            return name + QStringLiteral("\ninput");
        if (role == Qt::ToolTipRole)
            return name + QStringLiteral(": a column of the data file, as its text");
        return QVariant();
    }
    const TViewColumn& column = ShownColumns(HasDraws)[std::size_t(section)];
    const TResultColumn& described = TableColumns(true)[std::size_t(column.TableColumn)];
    switch (role) {
    case Qt::DisplayRole:
        return column.Header;
    case Qt::ToolTipRole:
        // The tool tip begins with the column's name in the saved table, which links the shortened
        // heading to the column of that file.
        return QString::fromUtf8(described.Name.data(), qsizetype(described.Name.size())) +
               QStringLiteral(": ") +
               QString::fromUtf8(described.Description.data(),
                                 qsizetype(described.Description.size()));
    default:
        return QVariant();
    }
}

} // namespace zelk
