// The results table model and its sort proxy over the records of examples/several.dat.
#include <cmath>

#include <QColor>

#include "report/results_columns.h"
#include "report/results_row.h"
#include "results/results_model.h"
#include "results/results_sort_proxy.h"
#include "results_test_support.h"

using zelk::TResultsModel;

namespace {

// The model's column that shows the results table's column `name`.
int ColumnNamed(const QString& name) {
    // A model without records already has all of its result columns, so the search needs no run.
    // It goes through TableColumnOf because the model shows the columns in another order than
    // ResultColumns. The first match is returned, and a name that no column has gives -1.
    TResultsModel model;
    for (int column = 0; column < model.columnCount(); ++column)
        if (QString::fromUtf8(zelk::ResultColumns[TResultsModel::TableColumnOf(column)].Name) ==
            name)
            return column;
    return -1;
}

// Members are built from the top down and destroyed from the bottom up. Dir has to exist before
// Run copies the data file into it, and Run has to outlive Model, which is given a pointer to
// Run's records. Keep this order when adding members.
struct TBench {
    QTemporaryDir Dir;
    std::shared_ptr<const zelk::TRunResults> Run = CollectRun(CopyOfSeveral(Dir));
    TResultsModel Model;
    zelk::TResultsSortProxy Proxy;

    TBench() {
        Model.SetRecords(&Run->Records);
        Proxy.setSourceModel(&Model);
    }
    // Takes a row of the model, which is the record's place in the run, and not a row of the
    // proxy. The text is that of the display role, so numbers come back rounded as the table shows
    // them.
    QString Shown(int row, const QString& column) const {
        return Model.index(row, ColumnNamed(column)).data().toString();
    }
    // The titles' first words in the proxy's order after sorting by `column`.
    QStringList SortedBy(const QString& column, Qt::SortOrder order) {
        Proxy.sort(ColumnNamed(column), order);
        // Each entry is the row's number in the source model as text. After an ascending sort by
        // T_edtr_0kbar_C the list begins with "2", which says that the run's third record is shown
        // first.
        QStringList rows;
        for (int row = 0; row < Proxy.rowCount(); ++row)
            rows << QString::number(Proxy.mapToSource(Proxy.index(row, 0)).row());
        return rows;
    }
};

} // namespace

// Qt Test calls the private slots in the order they are declared. A slot ending in _data is not a
// test of its own: it fills the table from which the slot of the same name is run once per row.
class ResultsModelTest : public QObject {
    Q_OBJECT

private slots:
    void columns();
    void shownAsTheReportShowsThem_data();
    void shownAsTheReportShowsThem();
    void sameCellsAsTheResultsTable();
    void warnedRowsAreMarked();
    void sortOrder_data();
    void sortOrder();
    void noRecords();
    void inputColumnsAfterTheResults();
};

// The temperatures first after the title, then pressure and temperature together, warnings,
// X(ab), the range, wt% and cations.
void ResultsModelTest::columns() {
    TBench b;
    QCOMPARE(b.Model.columnCount(), 119);
    QCOMPARE(b.Model.rowCount(), 4);
    QStringList names, headers;
    // Collects two lists in the model's order: the names the results table uses and the headers
    // the window shows. Line breaks in a header become '|', so "P HZ86||kbar" is a header of three
    // lines whose middle one is empty.
    for (int column = 0; column < b.Model.columnCount(); ++column) {
        names << QString::fromUtf8(zelk::ResultColumns[TResultsModel::TableColumnOf(column)].Name);
        headers << b.Model.headerData(column, Qt::Horizontal).toString().replace('\n', '|');
    }
    QCOMPARE(names.mid(0, 13),
             QStringList({"title", "T_edtr_0kbar_C", "T_edtr_5kbar_C", "T_edtr_10kbar_C",
                          "T_edtr_15kbar_C", "T_edri_0kbar_C", "T_edri_5kbar_C", "T_edri_10kbar_C",
                          "T_edri_15kbar_C", "P_kbar", "T_edtr_P_C", "T_edri_P_C", "P_HZ86_kbar"}));
    QCOMPARE(names.mid(27, 11),
             QStringList({"P_AS95_edtr_kbar", "T_AS95_edtr_C", "P_AS95_edri_kbar", "T_AS95_edri_C",
                          "pt_warnings", "warnings", "XAb", "F", "Fe3_min_apfu", "Fe3_max_apfu",
                          "T_edtr_0kbar_C_Fe3min"}));
    // The range takes two columns per quantity, lowest then highest. Eight temperatures at fixed
    // pressures fill columns 53 to 68, which is why the header checked at 69 is the first one "at
    // P".
    QCOMPARE(names.mid(53, 3), QStringList({"T_edtr_0kbar_C_lowest", "T_edtr_0kbar_C_highest",
                                            "T_edtr_5kbar_C_lowest"}));
    QCOMPARE(names.mid(95, 2), QStringList({"T_AS95_edri_C_lowest", "T_AS95_edri_C_highest"}));
    // Eleven oxides fill columns 97 to 107 and the cations start at 108, ending with K_apfu at
    // 118, the last of the 119. A column added anywhere before these moves every number that
    // follows it.
    QCOMPARE(names.mid(97, 2), QStringList({"SiO2_wt", "TiO2_wt"}));
    QCOMPARE(names.mid(108, 2), QStringList({"Si_apfu", "Ti_apfu"}));
    QCOMPARE(names.last(), QString("K_apfu"));
    QCOMPARE(headers.mid(0, 3),
             QStringList({"Title|", "ed-tr|0 kbar|\u00b0C", "ed-tr|5 kbar|\u00b0C"}));
    QCOMPARE(headers[8], QString("ed-ri|15 kbar|\u00b0C"));
    QCOMPARE(headers.mid(9, 4), QStringList({"P|given|kbar", "ed-tr|at P|\u00b0C",
                                             "ed-ri|at P|\u00b0C", "P HZ86||kbar"}));
    QCOMPARE(headers.mid(27, 2), QStringList({"P AS95|ed-tr|kbar", "T AS95|ed-tr|\u00b0C"}));
    QCOMPARE(headers[37], QString("ed-tr Fe3min|0 kbar|\u00b0C"));
    QCOMPARE(headers[53], QString("ed-tr lowest|0 kbar|\u00b0C"));
    QCOMPARE(headers[69], QString("ed-tr lowest|at P|\u00b0C"));
    QCOMPARE(headers[96], QString("T AS95 highest|ed-ri|\u00b0C"));
    QCOMPARE(headers[97], QString("SiO2|wt%"));
    QCOMPARE(headers[112], QString("Fe3|apfu"));
    // GroupOf takes the model's column, not the results table's, and needs no records.
    QCOMPARE(TResultsModel::GroupOf(53), zelk::TColumnGroup::FerricIronRange);
    QCOMPARE(TResultsModel::GroupOf(97), zelk::TColumnGroup::Oxides);
    QCOMPARE(TResultsModel::GroupOf(9), zelk::TColumnGroup::Pressures);
    QVERIFY(b.Model.headerData(1, Qt::Horizontal, Qt::ToolTipRole)
                .toString()
                .startsWith("T_edtr_0kbar_C: edenite-tremolite temperature at 0 kbar"));
}

// The first value of each row is the record's place in several.dat, from 0. Record 0 has no
// warnings, 1 and 2 have ed-ri flagged, and 3 has both thermometers flagged and no ferric-iron
// estimate. A flagged temperature is expected as an empty cell, not as a number with a mark.
void ResultsModelTest::shownAsTheReportShowsThem_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("shown");
    QTest::newRow("title") << 1 << "title"
                           << "sample 12 core, plagioclase near albite";
    QTest::newRow("ed-tr 0 kbar") << 0 << "T_edtr_0kbar_C"
                                  << "786";
    QTest::newRow("ed-ri 15 kbar") << 0 << "T_edri_15kbar_C"
                                   << "871";
    QTest::newRow("flagged ed-ri") << 1 << "T_edri_0kbar_C"
                                   << "";
    QTest::newRow("both flagged") << 3 << "T_edtr_0kbar_C"
                                  << "";
    QTest::newRow("wt% after the split") << 0 << "Fe2O3_wt"
                                         << "4.65";
    QTest::newRow("wt% as read") << 2 << "SiO2_wt"
                                 << "54.60";
    QTest::newRow("cations") << 2 << "Si_apfu"
                             << "7.736";
    QTest::newRow("Fe3 cations") << 3 << "Fe3_apfu"
                                 << "0.277";
    QTest::newRow("X(ab)") << 3 << "XAb"
                           << "0.05";
    QTest::newRow("no warnings") << 0 << "warnings"
                                 << "";
    // Several warnings share one cell, joined by a space.
    QTest::newRow("two warnings") << 2 << "warnings"
                                  << "XNaM4<0.03 Si>7.7";
    QTest::newRow("no estimate, no F") << 3 << "F"
                                       << "";
    QTest::newRow("no estimate, no range") << 3 << "Fe3_min_apfu"
                                           << "";
}

void ResultsModelTest::shownAsTheReportShowsThem() {
    QFETCH(int, row);
    QFETCH(QString, column);
    QFETCH(QString, shown);
    TBench b;
    QCOMPARE(b.Shown(row, column), shown);
}

// Every cell holds the results table's own number, unrounded, or is empty where the table's is.
void ResultsModelTest::sameCellsAsTheResultsTable() {
    TBench b;
    zelk::TResultsRow row;
    int numbers = 0, empties = 0;
    for (int r = 0; r < b.Model.rowCount(); ++r) {
        // The expected cells come from the same function that fills the results table, so this
        // test needs no typed numbers and follows a change of the calculation. The same row object
        // is filled again for each record.
        zelk::FillResultsRow(b.Run->Records[std::size_t(r)], row);
        for (int c = 0; c < b.Model.columnCount(); ++c) {
            const zelk::TResultCell& cell = row.Cells[TResultsModel::TableColumnOf(c)];
            // The sort role gives the number unrounded, while the display role gives the rounded
            // text. Only the first can be compared exactly with the table's cell.
            const QVariant sorted = b.Model.index(r, c).data(zelk::SortRole);
            const QString where = QString("row %1 column %2").arg(r).arg(c);
            if (cell.Kind == zelk::TResultCell::TKind::Number) {
                QVERIFY2(sorted.typeId() == QMetaType::Double, qPrintable(where));
                // Plain == is meant here: QCOMPARE takes two doubles as equal when they are merely
                // very close, and the cell must hold the very same number.
                QVERIFY2(sorted.toDouble() == cell.Number, qPrintable(where));
                ++numbers;
            } else if (cell.Kind == zelk::TResultCell::TKind::Empty) {
                QVERIFY2(!sorted.isValid() || sorted.toString().isEmpty(), qPrintable(where));
                QCOMPARE(b.Model.index(r, c).data().toString(), QString());
                ++empties;
            }
        }
    }
    // Without these floors the loops would also pass if the model had no rows or if nearly all
    // cells were of one kind. Four records of 119 columns make 476 cells, so the limits leave room
    // for changes.
    QVERIFY(numbers > 100 && empties > 30);
    // The worked example's range has both limits; several.dat's first analysis has one too.
    QVERIFY(b.Run->Records[0].AtFe3Min && b.Run->Records[0].AtFe3Max);
    QCOMPARE(b.Model.index(0, ColumnNamed("Fe3_min_apfu")).data(zelk::SortRole).toDouble(),
             b.Run->Records[0].AtFe3Min->Cats[zelk::Fe3]);
}

void ResultsModelTest::warnedRowsAreMarked() {
    TBench b;
    const int edRi = ColumnNamed("T_edri_0kbar_C");
    QVERIFY(!b.Model.index(0, 3).data(Qt::BackgroundRole).isValid());
    QCOMPARE(b.Model.index(0, 3).data(Qt::ToolTipRole), QVariant());
    // The first column, a flagged temperature and a column far to the right stand for the whole
    // row: the background and the list of warnings belong to each of them, not just to the cell
    // that caused the warning.
    for (int column : {0, edRi, 40}) {
        QVERIFY(b.Model.index(2, column).data(Qt::BackgroundRole).value<QColor>().isValid());
        QVERIFY(b.Model.index(2, column)
                    .data(Qt::ToolTipRole)
                    .toString()
                    .contains("Warnings: XNaM4<0.03 Si>7.7"));
    }
    // A flagged cell puts its own explanation first. The loop above has already found the row's
    // warnings in the same tooltip, so both texts have to be there.
    QVERIFY(b.Model.index(2, edRi).data(Qt::ToolTipRole).toString().startsWith("Flagged"));
    QCOMPARE(b.Model.index(2, ColumnNamed("T_edtr_0kbar_C")).data(Qt::TextAlignmentRole).toInt(),
             int(Qt::AlignRight | Qt::AlignVCenter));
}

// Numbers sort as numbers, texts without case; empty cells come last in both orders, in the
// run's order among themselves.
void ResultsModelTest::sortOrder_data() {
    QTest::addColumn<QString>("column");
    QTest::addColumn<QStringList>("ascending");
    QTest::addColumn<QStringList>("descending");
    // Record 3 has no temperature and stays last both ways. The descending list is therefore not
    // the ascending one reversed: only 2, 1, 0 turn round to 0, 1, 2.
    QTest::newRow("temperature, one empty") << "T_edtr_0kbar_C" << QStringList({"2", "1", "0", "3"})
                                            << QStringList({"0", "1", "2", "3"});
    // Just record 0 has a value here, so both orders are the same: 0 first, then the empty cells
    // 1, 2, 3 as the run has them.
    QTest::newRow("temperature, three empty")
        << "T_edri_0kbar_C" << QStringList({"0", "1", "2", "3"})
        << QStringList({"0", "1", "2", "3"});
    QTest::newRow("X(ab)") << "XAb" << QStringList({"3", "2", "0", "1"})
                           << QStringList({"1", "0", "2", "3"});
    QTest::newRow("F, empty without estimate")
        << "F" << QStringList({"1", "0", "2", "3"}) << QStringList({"2", "0", "1", "3"});
    QTest::newRow("title") << "title" << QStringList({"2", "3", "1", "0"})
                           << QStringList({"0", "1", "3", "2"});
    // Record 0 is the one without warnings. Its empty text would come first in a plain ascending
    // sort of texts, but the rule for empty cells puts it last.
    QTest::newRow("warnings") << "warnings" << QStringList({"1", "3", "2", "0"})
                              << QStringList({"2", "3", "1", "0"});
}

void ResultsModelTest::sortOrder() {
    QFETCH(QString, column);
    QFETCH(QStringList, ascending);
    QFETCH(QStringList, descending);
    TBench b;
    // Both orders are asked of one proxy in turn, as when a user clicks the same header twice.
    QCOMPARE(b.SortedBy(column, Qt::AscendingOrder), ascending);
    QCOMPARE(b.SortedBy(column, Qt::DescendingOrder), descending);
}

void ResultsModelTest::noRecords() {
    TResultsModel model;
    QCOMPARE(model.rowCount(), 0);
    // The columns do not depend on the records, which ColumnNamed relies on when it searches a
    // model of its own.
    QCOMPARE(model.columnCount(), 119);
    QCOMPARE(model.index(0, 0).data(), QVariant());
}

// The input's other columns follow the results' as texts, sorted as numbers where they are.
void ResultsModelTest::inputColumnsAfterTheResults() {
    QTemporaryDir dir;
    std::shared_ptr<const zelk::TRunResults> run = CollectRun(CopyOfSeveral(dir));
    // The run's records are const, so the test alters a copy. The copy is declared before the
    // model that is given its address and so outlives it.
    std::vector<zelk::TAnalysisRecord> records = run->Records;
    // Chosen to tell the kinds of order apart: as texts "1000" would come before "850", and there
    // is one empty cell and one text that is no number.
    const char* const temperatures[] = {"850", "1000", "", "n.a."};
    // The loop below takes one temperature per record, so the two counts must agree before it
    // indexes the array.
    QCOMPARE(records.size(), std::size(temperatures));
    for (std::size_t r = 0; r < records.size(); ++r)
        records[r].Result.Input.OtherCells = {temperatures[r], "BT-21A"};
    TResultsModel model;
    // Counted before the input's columns are added, so it is also the index of the first of them:
    // T_C is at results and sample at results + 1.
    const int results = model.columnCount();
    model.SetRecords(&records, {"T_C", "sample"});
    QCOMPARE(model.columnCount(), results + 2);
    QCOMPARE(model.headerData(results, Qt::Horizontal).toString(), QString("T_C\ninput"));
    QCOMPARE(model.index(1, results).data().toString(), QString("1000"));
    QCOMPARE(model.index(0, results + 1).data().toString(), QString("BT-21A"));
    // Past the results' own columns TableColumnOf goes on counting from ResultColumnCount, so such
    // a number stands for an input column and has no entry to look up in ResultColumns.
    QCOMPARE(TResultsModel::TableColumnOf(results + 1), zelk::ResultColumnCount + 1);
    zelk::TResultsSortProxy proxy;
    proxy.setSourceModel(&model);
    proxy.sort(results, Qt::AscendingOrder);
    QStringList order;
    for (int row = 0; row < proxy.rowCount(); ++row)
        order << proxy.index(row, results).data().toString();
    // Numbers as numbers (850 before 1000), a text after them, the empty cell last.
    QCOMPARE(order, QStringList({"850", "1000", "n.a.", ""}));
}

// The test class is declared in this source file, not in a header, so the code moc generates for
// its Q_OBJECT is included after it.
QTEST_MAIN(ResultsModelTest)
#include "results_model_test.moc"
