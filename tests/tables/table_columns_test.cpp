// The header of a table matched onto the fields: spellings, units, suffixes, the title's
// columns, choices by name and every refusal.
#include "tables/table_columns.h"

#include <gtest/gtest.h>

#include <sstream>

#include "support/raises.h"
#include "support/temp_dir.h"

namespace zelk::test {
namespace {

// Splits at plain commas without quoting and keeps blanks around names. An empty string gives no
// cells at all, and ",," gives an empty one between its neighbours. The place is set to 3 so that
// a refusal's line can be told from a default of 0 or 1.
TTableRow HeaderOf(const std::string& names) {
    TTableRow header;
    header.Line = 3;
    header.SheetRow = 3;
    std::stringstream in(names);
    std::string name;
    while (std::getline(in, name, ','))
        header.Cells.push_back({TTableCell::TKind::Text, name});
    return header;
}

// Takes indices 0 to 10, so in the tests that append to it "XAb" is column 11 and the next name
// column 12.
const std::string Eleven = "SiO2,TiO2,Al2O3,Cr2O3,Fe2O3,FeO,MnO,MgO,CaO,Na2O,K2O";

/// The header's name for each field but the pressure, "-" for none: "SiO2 ... K2O | XAb | title".
std::string Matched(const std::string& names, const TColumnChoices& choices = {}) {
    // The header is kept in a variable because the match holds indices into its cells, not the
    // names.
    const TTableRow header = HeaderOf(names);
    const TTableColumns columns = MatchTableColumns(header, choices);
    std::string shown;
    for (int field = 1; field <= TitleField; ++field) {
        // Either an index into header.Cells or NoColumn, which must be tested for before it is
        // used as one.
        const int c = columns.Column[field];
        shown += (field == 1          ? ""
                  : field >= XAbField ? " | "
                                      : " ") +
                 (c == NoColumn ? std::string("-") : header.Cells[c].Text);
    }
    return shown;
}

// Case, blanks around the name and a unit after it play no part in matching, but the cell itself
// is left as written; that is why the expected text repeats the odd blanks. Fe2O3 and the title
// may be absent and then show as "-".
TEST(TableColumns, NamesAnswerTheirFields) {
    struct Row {
        const char* name;
        std::string header;
        std::string matched;
    };
    const Row rows[] = {
        {"the names as a data file writes them", Eleven + ",XAb,title",
         "SiO2 TiO2 Al2O3 Cr2O3 Fe2O3 FeO MnO MgO CaO Na2O K2O | XAb | title"},
        {"any case, blanks around, units after",
         " sio2 (wt%),TIO2 [wt.%],Al2O3(wt%) ,cr2o3,FE2O3,FeO,MnO,MgO,CaO,Na2O,K2O,x(ab) (mol),"
         "TITLE",
         " sio2 (wt%) TIO2 [wt.%] Al2O3(wt%)  cr2o3 FE2O3 FeO MnO MgO CaO Na2O K2O | x(ab) (mol) | "
         "TITLE"},
        {"amphibole suffixes",
         "SiO2_Amp,TiO2_amph,Al2O3_Hbl,Cr2O3_AMP,Fe2O3_Amp,FeO_Amp,MnO_Amp,MgO_Amp (wt%),CaO,"
         "Na2O,K2O,XAb",
         "SiO2_Amp TiO2_amph Al2O3_Hbl Cr2O3_AMP Fe2O3_Amp FeO_Amp MnO_Amp MgO_Amp (wt%) CaO Na2O "
         "K2O | XAb | -"},
        {"other phases are no amphibole oxides; shuffled and extra columns",
         "note,K2O,SiO2_Plag,Na2O,CaO,MgO,MnO,FeO,Cr2O3,Al2O3,TiO2,SiO2,CaO_Plag,SiO2_Cpx,XAb",
         "SiO2 TiO2 Al2O3 Cr2O3 - FeO MnO MgO CaO Na2O K2O | XAb | -"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Matched(row.header), row.matched);
    }
}

TEST(TableColumns, TotalIronAndXAbSpellings) {
    // Nine oxides with a trailing comma, so the iron column is index 9. Fe2O3 is left out, which
    // is allowed.
    const std::string others = "SiO2,TiO2,Al2O3,Cr2O3,MnO,MgO,CaO,Na2O,K2O,";
    for (const char* iron : {"FeO", "FeOt", "FeOT", "FeO*", "FeOtot", "FeOtotal", "FeO(t)",
                             "FeOt_Amp", "FeO*_Hbl", "FeO(t) (wt%)", "feototal_amph"}) {
        SCOPED_TRACE(iron);
        const TTableRow header = HeaderOf(others + iron + ",XAb");
        EXPECT_EQ(MatchTableColumns(header, {}).Column[FeO], 9);
    }
    for (const char* xab : {"X(ab)", "XAb", "Xab", "X_Ab", "XAb_plag", "XAb_noOr", "x_ab_rim",
                            "X(ab)_plag", "XAb (mol)"}) {
        SCOPED_TRACE(xab);
        const TTableRow header = HeaderOf(Eleven + "," + xab);
        EXPECT_EQ(MatchTableColumns(header, {}).Column[XAbField], 11);
    }
    // The header is complete without the extra name, so matching succeeds and only where column 12
    // went is in question. A suffix needs its underscore, so "XAbplag" and "SiO2 Amp" match
    // nothing, and neither does the bare underscore of "SiO2_".
    for (const char* other : {"XAbplag", "X", "Xab2", "An_mol_pct", "FeOx", "FeO_Plag", "FeOt_Cpx",
                              "SiO2 Amp", "SiO2_"}) {
        SCOPED_TRACE(other);
        const TTableRow header = HeaderOf(Eleven + ",XAb," + other);
        const TTableColumns columns = MatchTableColumns(header, {});
        for (int field = 1; field <= TableFields; ++field)
            EXPECT_NE(columns.Column[field], 12);
    }
}

// The pressure is optional: a header without one is accepted with NoColumn. A name without a unit
// means kbar.
TEST(TableColumns, PressureSpellingsAndUnits) {
    struct Row {
        const char* name;
        TPressureUnit unit;
    };
    // The unit may follow an underscore or stand in either kind of bracket, in any case.
    const Row rows[] = {
        {"P", TPressureUnit::Kbar},
        {"Pressure", TPressureUnit::Kbar},
        {"P_kbar", TPressureUnit::Kbar},
        {"P (kbar)", TPressureUnit::Kbar},
        {"pressure [kbar]", TPressureUnit::Kbar},
        {"P_GPa", TPressureUnit::GPa},
        {"P (GPa)", TPressureUnit::GPa},
        {"Pressure_gpa", TPressureUnit::GPa},
        {"P_MPa", TPressureUnit::MPa},
        {"Pressure (MPa)", TPressureUnit::MPa},
        {"P_bar", TPressureUnit::Bar},
        {" p [bar] ", TPressureUnit::Bar},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const TTableColumns columns = MatchTableColumns(HeaderOf(Eleven + ",XAb," + row.name), {});
        EXPECT_EQ(columns.Column[PressureField], 12);
        EXPECT_EQ(columns.PressureUnit, row.unit);
    }
    // An unknown unit such as psi is not ignored: the column is then no pressure at all, since
    // reading its numbers as kbar would be wrong. Phase suffixes, which oxides may have, are not
    // taken here either.
    for (const char* other :
         {"P2O5", "Pexp", "P_Amp", "P (psi)", "Press", "P_", "_kbar", "T_C", "kbar"}) {
        SCOPED_TRACE(other);
        EXPECT_EQ(MatchTableColumns(HeaderOf(Eleven + ",XAb," + other), {}).Column[PressureField],
                  NoColumn);
    }
    // Two pressures are ambiguous even though their units differ; no unit is preferred to another.
    EXPECT_RAISES(InOutError, MatchTableColumns(HeaderOf(Eleven + ",XAb,P_kbar,P (GPa)"), {}),
                  "Several columns could be P: P_kbar, P (GPa)");
    // A chosen column's unit is read from its name; without one it is kbar.
    const TTableColumns chosen = MatchTableColumns(HeaderOf(Eleven + ",XAb,P_kbar,Pexp (GPa)"),
                                                   {{PressureField, "Pexp (GPa)"}});
    EXPECT_EQ(chosen.Column[PressureField], 13);
    EXPECT_EQ(chosen.PressureUnit, TPressureUnit::GPa);
    const TTableColumns bare =
        MatchTableColumns(HeaderOf(Eleven + ",XAb,P_GPa,Pexp"), {{PressureField, "Pexp"}});
    EXPECT_EQ(bare.Column[PressureField], 13);
    // The unit must come from the chosen column alone. P_GPa stands beside it, and taking its unit
    // would make the values ten times too large.
    EXPECT_EQ(bare.PressureUnit, TPressureUnit::Kbar);
    EXPECT_EQ(TableFieldNamed("p"), PressureField);
    // An uncertainty of the pressure is no pressure, but the pressure's uncertainty.
    const TTableColumns withSd = MatchTableColumns(HeaderOf(Eleven + ",XAb,P_kbar_sd,P_kbar"), {});
    EXPECT_EQ(withSd.Column[PressureField], 13);
    // "P_kbar_sd" stands before the pressure here and ends in the mark after the unit; both the
    // unit and the mark have to be taken off to find the name P.
    EXPECT_EQ(withSd.Uncertainty[PressureField], 12);
}

// The pressure's uncertainty beside the column the rules or a choice take, in the unit its own
// name gives, else in the pressure's; never a candidate for the pressure, before it or after.
TEST(TableColumns, ThePressuresUncertaintyBesideItsColumn) {
    struct Row {
        const char* pressure;
        const char* uncertainty;
        bool chosen;
        bool twoSigma;
        TPressureUnit unit;
    };
    // "P_sd" beside "P (GPa)" has no unit of its own and is read in GPa, while "P_sd (GPa)" beside
    // "P_MPa" keeps GPa. For the chosen "Pexp", which has none, the pressure is in kbar, yet
    // "Pexp_2s_bar" is still in bar.
    const Row rows[] = {
        {"P_kbar", "P_kbar_sd", false, false, TPressureUnit::Kbar},
        {"P (GPa)", "P_sd", false, false, TPressureUnit::GPa},
        {"P (kbar)", "P (kbar) 2s", false, true, TPressureUnit::Kbar},
        {"P_MPa", "P_sd (GPa)", false, false, TPressureUnit::GPa},
        {"Pressure", "Pressure_2sd", false, true, TPressureUnit::Kbar},
        {"Pexp (GPa)", "Pexp_sd", true, false, TPressureUnit::GPa},
        {"Pexp", "Pexp_2s_bar", true, true, TPressureUnit::Bar},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.uncertainty);
        // "Pexp" is no spelling of the pressure by the rules, so those cases work only through a
        // choice.
        const TColumnChoices choices =
            row.chosen ? TColumnChoices{{PressureField, row.pressure}} : TColumnChoices{};
        for (const std::string& names : {Eleven + ",XAb," + row.pressure + "," + row.uncertainty,
                                         Eleven + ",XAb," + row.uncertainty + "," + row.pressure}) {
            const TTableRow header = HeaderOf(names);
            const TTableColumns columns = MatchTableColumns(header, choices);
            // Checked with ASSERT because NoColumn is no valid index for the line that follows.
            ASSERT_NE(columns.Column[PressureField], NoColumn);
            // Compared by name and not by index, as the two columns change places between the two
            // headers.
            EXPECT_EQ(header.Cells[columns.Column[PressureField]].Text, row.pressure);
            ASSERT_NE(columns.Uncertainty[PressureField], NoColumn);
            EXPECT_EQ(header.Cells[columns.Uncertainty[PressureField]].Text, row.uncertainty);
            EXPECT_EQ(columns.UncertaintyIsTwoSigma[PressureField], row.twoSigma);
            EXPECT_EQ(columns.PressureUncertaintyUnit, row.unit);
        }
    }
    // Another column's uncertainty is not the chosen pressure's.
    EXPECT_EQ(MatchTableColumns(HeaderOf(Eleven + ",XAb,Pexp,Pcalc_sd"), {{PressureField, "Pexp"}})
                  .Uncertainty[PressureField],
              NoColumn);
}

// A GPa is 10 kbar, 100 MPa are 1 kbar and 1000 bar are 1 kbar: 1.25 GPa gives 12.5, and 550 MPa
// and 5500 bar both give 5.5. The comparison is exact, so a conversion that rounds differently
// shows up.
TEST(TableColumns, PressureInKbar) {
    EXPECT_EQ(PressureInKbar(5.5, TPressureUnit::Kbar), 5.5);
    EXPECT_EQ(PressureInKbar(1.25, TPressureUnit::GPa), 12.5);
    EXPECT_EQ(PressureInKbar(550, TPressureUnit::MPa), 5.5);
    EXPECT_EQ(PressureInKbar(5500, TPressureUnit::Bar), 5.5);
}

TEST(TableColumns, UnitsAfterANameWithABlankOrAnUnderscore) {
    // Ten names without SiO2, so the one under test is index 10 and, if it is not matched, SiO2 is
    // the only field missing.
    const std::string others = "TiO2,Al2O3,Cr2O3,FeO,MnO,MgO,CaO,Na2O,K2O,XAb,";
    for (const char* silica : {"SiO2 wt%", "SiO2 wt.%", "SiO2 (wt. %)", "SiO2_wt%", "SiO2 [wt%]",
                               "SiO2 WT%", "SiO2_Amp wt.%", "SiO2 wt. %"}) {
        SCOPED_TRACE(silica);
        EXPECT_EQ(MatchTableColumns(HeaderOf(others + silica), {}).Column[SiO2], 10);
    }
    // The unit needs a blank, an underscore or a bracket before it and nothing after it, and a
    // unit alone names no field.
    for (const char* other : {"SiO2wt%", "SiO2 wt%x", "wt%"}) {
        SCOPED_TRACE(other);
        EXPECT_RAISES(InOutError, MatchTableColumns(HeaderOf(others + other), {}),
                      "No column could be SiO2");
    }
}

// An uncertainty beside its field is recorded with it and is never one of its candidates.
TEST(TableColumns, UncertaintiesAreRecordedAndNeverCandidates) {
    struct Row {
        const char* uncertainty;
        int field;
        bool twoSigma;
    };
    // Only the marks with a 2 mean two sigma; bare ones such as "sd" or "err" count as one. The
    // mark may come before or after the phase suffix, and a total-iron spelling such as "FeOt_2s"
    // leads to FeO.
    const Row rows[] = {
        {"SiO2_sd", SiO2, false},         {"SiO2_1sd", SiO2, false},
        {"SiO2 1s", SiO2, false},         {"SiO2-2s", SiO2, true},
        {"SiO2_2SD", SiO2, true},         {"SiO2_sigma", SiO2, false},
        {"SiO2_1sigma", SiO2, false},     {"SiO2_err", SiO2, false},
        {"SiO2_error", SiO2, false},      {"SiO2_stdev", SiO2, false},
        {"SiO2_std", SiO2, false},        {"SiO2_unc", SiO2, false},
        {"SiO2_Amp_sd", SiO2, false},     {"SiO2_sd_Amp", SiO2, false},
        {"FeOt_2s", FeO, true},           {"SiO2_sd (wt%)", SiO2, false},
        {"XAb_plag_sd", XAbField, false}, {"XAb_2s_plag", XAbField, true},
        {"X(ab) err", XAbField, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.uncertainty);
        // Before its field and after it: never a candidate, so never ambiguous.
        for (const std::string& names : {std::string(row.uncertainty) + "," + Eleven + ",XAb_plag",
                                         Eleven + ",XAb_plag," + row.uncertainty}) {
            const TTableRow header = HeaderOf(names);
            const TTableColumns columns = MatchTableColumns(header, {});
            ASSERT_NE(columns.Uncertainty[row.field], NoColumn);
            EXPECT_EQ(header.Cells[columns.Uncertainty[row.field]].Text, row.uncertainty);
            EXPECT_EQ(columns.UncertaintyIsTwoSigma[row.field], row.twoSigma);
            // Were the uncertainty also a candidate, the field would have two and the match would
            // be refused, or the errors would be read as the values.
            EXPECT_NE(columns.Column[row.field], columns.Uncertainty[row.field]);
            // The uncertainty must belong to one field only, so all the others are checked to have
            // none.
            for (int field = 1; field <= TableFields; ++field)
                if (field != row.field) {
                    EXPECT_EQ(columns.Uncertainty[field], NoColumn) << field;
                }
        }
    }
    // An uncertainty alone leaves its field without a column; other names are no uncertainty.
    EXPECT_RAISES(InOutError, MatchTableColumns(HeaderOf(Eleven + ",XAb_sd"), {}),
                  "No column could be X(ab)");
    // The oxide of another phase has no field here, so its uncertainty has none either; "sd" lacks
    // a name in front and "_x" is no mark.
    const TTableColumns none =
        MatchTableColumns(HeaderOf(Eleven + ",XAb,SiO2_Plag_sd,sd,MgO_x"), {});
    for (int field = 1; field <= TableFields; ++field)
        EXPECT_EQ(none.Uncertainty[field], NoColumn) << field;
}

// A row counts as the header once each needed field has at least one candidate; Fe2O3 is not
// needed.
TEST(TableColumns, TheHeaderRowNamesEveryNeededField) {
    EXPECT_TRUE(IsHeaderRow(HeaderOf(Eleven + ",XAb"), {}));
    EXPECT_TRUE(IsHeaderRow(HeaderOf("SiO2,TiO2,Al2O3,Cr2O3,FeO,MnO,MgO,CaO,Na2O,K2O,XAb"), {}));
    // Two X(ab) candidates still make a header. The row has to be recognised first, so that the
    // match can refuse it and name both, rather than being passed over as ordinary text.
    EXPECT_TRUE(IsHeaderRow(HeaderOf(Eleven + ",XAb_mean,XAb_median"), {}));
    EXPECT_FALSE(IsHeaderRow(HeaderOf(Eleven), {}));
    // "Xplag" fits no rule, so the choice has to be counted when looking for the header.
    EXPECT_TRUE(IsHeaderRow(HeaderOf(Eleven + ",Xplag"), {{XAbField, "Xplag"}}));
    // Words above the table may contain a few field names; the count is of fields found, here SiO2
    // and X(ab), and the free text adds nothing.
    EXPECT_EQ(NeededFieldsFound(HeaderOf("Bishop Tuff,SiO2,XAb"), {}), 2);
    EXPECT_EQ(NeededFieldsFound(HeaderOf(""), {}), 0);
}

// Unlike the other fields, different title names in one header are not ambiguous: the best in a
// fixed order wins, from title and sample down to analysis.
TEST(TableColumns, TitleColumnByPreference) {
    struct Row {
        const char* name;
        std::string extra;
        std::string title;
    };
    // The expected name stands last in each header, so taking the first or leftmost match would
    // fail. "sample name" is not "sample": a name must match as a whole, apart from a bracketed
    // remark after it.
    const Row rows[] = {
        {"title before the others", "analysis,sample,Title", "Title"},
        {"sample before the later names", "analysis,comment,label,name,sample_id,sample", "sample"},
        {"sample_id", "analysis,comment,label,name,Sample_ID", "Sample_ID"},
        {"name", "analysis,comment,label,Name", "Name"},
        {"label", "analysis,comment,label", "label"},
        {"comment", "analysis,Comment (free text)", "Comment (free text)"},
        {"analysis", "Analysis", "Analysis"},
        {"none: row N", "sample name,id", "-"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string matched = Matched(Eleven + ",XAb," + row.extra);
        // The title is what follows the last separator that Matched writes; this works as long as
        // no name here contains a bar.
        EXPECT_EQ(matched.substr(matched.rfind("| ") + 2), row.title);
    }
}

TEST(TableColumns, ChosenColumnsOverrideTheRules) {
    // The search for ",FeO" passes over ",Fe2O3" and stops at the iron column, so the first part
    // ends with Fe2O3 and both FeO and FeOt can follow. Without choices this header would be
    // refused for FeO and for X(ab).
    const std::string header = Eleven.substr(0, Eleven.find(",FeO")) +
                               ",FeO,FeOt,MnO,MgO,CaO,Na2O,K2O,XAb_mean,XAb_median, Spot ,title";
    // X(ab) is chosen twice and the later choice holds. "Spot" finds the cell " Spot ", so blanks
    // around a header's name do not count, and it displaces the column that is called title.
    const TColumnChoices choices = {
        {FeO, "FeOt"}, {XAbField, "XAb_mean"}, {XAbField, "XAb_median"}, {TitleField, "Spot"}};
    EXPECT_EQ(Matched(header, choices),
              "SiO2 TiO2 Al2O3 Cr2O3 Fe2O3 FeOt MnO MgO CaO Na2O K2O | XAb_median |  Spot ");
    // A choice takes any column, also one that the rules would give another field or none.
    EXPECT_EQ(Matched(Eleven + ",XAb,K2O_Plag", {{K2O, "K2O_Plag"}}),
              "SiO2 TiO2 Al2O3 Cr2O3 Fe2O3 FeO MnO MgO CaO Na2O K2O_Plag | XAb | -");
}

TEST(TableColumns, FieldsByTheNamesOfAChoice) {
    EXPECT_EQ(TableFieldNamed("SiO2"), SiO2);
    EXPECT_EQ(TableFieldNamed("fe2o3"), Fe2O3);
    EXPECT_EQ(TableFieldNamed("XAb"), XAbField);
    EXPECT_EQ(TableFieldNamed("X(ab)"), XAbField);
    EXPECT_EQ(TableFieldNamed("x_ab"), XAbField);
    EXPECT_EQ(TableFieldNamed("Title"), TitleField);
    // "FeOt" and "sample" are spellings of columns, not names of fields, so they are not accepted
    // on the field's side of a choice.
    EXPECT_EQ(TableFieldNamed("FeOt"), std::nullopt);
    EXPECT_EQ(TableFieldNamed("sample"), std::nullopt);
    EXPECT_EQ(TableFieldNamed(""), std::nullopt);
}

// Fields are named in their own order and candidates in the order of the header, written as they
// stand there, even with a trailing blank as in "Title ".
TEST(TableColumns, RefusalsNameTheFieldAndEveryCandidate) {
    struct Row {
        const char* name;
        std::string header;
        TColumnChoices choices;
        std::string text;
    };
    // Missing fields are gathered into one message, so a user need not mend them one at a time;
    // Fe2O3 and the title are left out as they may be absent. A choice settles nothing when two
    // columns bear the chosen name. Eleven.substr(5) drops "SiO2,", which leaves SiO2_Plag as the
    // only silica column, and that is no candidate.
    const Row rows[] = {
        {"two X(ab) columns",
         Eleven + ",XAb_plag_mean,XAb_plag_median",
         {},
         "Several columns could be X(ab): XAb_plag_mean, XAb_plag_median"},
        {"FeO and total iron", Eleven + ",FeOt,XAb", {}, "Several columns could be FeO: FeO, FeOt"},
        {"an oxide with and without its suffix",
         Eleven + ",XAb,MgO_Amp",
         {},
         "Several columns could be MgO: MgO, MgO_Amp"},
        {"two titles",
         Eleven + ",XAb,title,Title ",
         {},
         "Several columns could be title: title, Title "},
        {"a chosen name written twice",
         Eleven + ",XAb,XAb",
         {{XAbField, "XAb"}},
         "Several columns could be X(ab): XAb, XAb"},
        {"oxides and X(ab) missing, Fe2O3 and the title may be",
         "SiO2,TiO2,Al2O3,Cr2O3,FeO,CaO,Na2O",
         {},
         "No column could be MnO, MgO, K2O, X(ab)"},
        {"only another phase's oxide",
         Eleven.substr(5) + ",SiO2_Plag,XAb",
         {},
         "No column could be SiO2"},
        {"empty header",
         "",
         {},
         "No column could be SiO2, TiO2, Al2O3, Cr2O3, FeO, MnO, MgO, CaO, Na2O, K2O, X(ab)"},
        {"a choice of a column that is not there",
         Eleven + ",XAb",
         {{XAbField, "XAb_med"}},
         "No column \"XAb_med\" for X(ab)"},
        {"a choice in another case",
         Eleven + ",XAb",
         {{TitleField, "TITLE"}},
         "No column \"TITLE\" for title"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const TTableRow header = HeaderOf(row.header);
        auto raised = EXPECT_RAISES(InOutError, MatchTableColumns(header, row.choices), row.text);
        ASSERT_TRUE(raised);
        // The line is the one HeaderOf gave the row, so a refusal points to the header itself.
        EXPECT_EQ(raised->Line, 3);
    }
}

// What a window needs to offer a choice: every unresolved field with its candidates, and the
// header's names.
TEST(TableColumns, RefusalsCarryEveryUnresolvedField) {
    // FeO and X(ab) have two candidates each, MgO has none, and one cell is empty.
    const TTableRow header =
        HeaderOf("SiO2,TiO2,Al2O3,Cr2O3,FeO,FeOt,MnO,CaO,Na2O,K2O,XAb_mean,XAb_median,,note");
    auto raised = EXPECT_RAISES(TableHeaderError, MatchTableColumns(header, {}),
                                "Several columns could be FeO: FeO, FeOt");
    ASSERT_TRUE(raised);
    ASSERT_EQ(raised->Fields.size(), 3u);
    EXPECT_EQ(raised->Fields[0].Field, FeO);
    EXPECT_EQ(raised->Fields[0].Candidates, (std::vector<std::string>{"FeO", "FeOt"}));
    EXPECT_EQ(raised->Fields[1].Field, MgO);
    // An empty list is how a missing field is told from an ambiguous one; both kinds stand in the
    // same Fields, in field order.
    EXPECT_TRUE(raised->Fields[1].Candidates.empty());
    EXPECT_EQ(raised->Fields[2].Field, XAbField);
    EXPECT_EQ(raised->Fields[2].Candidates, (std::vector<std::string>{"XAb_mean", "XAb_median"}));
    // The header has 14 cells and the empty one is left out. From there on, positions in Columns
    // are no longer cell indices: "note" is 12 here but 13 in the header.
    EXPECT_EQ(raised->Columns.size(), 13u);
    EXPECT_EQ(raised->Columns.back(), "note");
}

} // namespace
} // namespace zelk::test
