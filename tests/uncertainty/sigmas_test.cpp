// The σ as zelk-run --sigma gives them, and as the settings and the about sheet keep them.
#include <gtest/gtest.h>

#include "uncertainty/sigmas.h"

namespace zelk {
namespace {

// Checks how a σ is read from "field=value" or "field=value%", written back as text and turned
// into an absolute figure. AddSigma puts one setting into a TSigmas, SigmasText writes the whole
// set in field order, and ReadSigmas takes such a text back. Field names are matched without
// regard to case and come out in one spelling, so "sio2" returns as "SiO2". A refused text leaves
// the set empty.
TEST(AddSigma, FieldsValuesAndRefusals) {
    const struct {
        const char* Text;
        bool Read;
        const char* Gives; // SigmasText afterwards
    } rows[] = {
        {"SiO2=0.5", true, "SiO2=0.5"},
        {"sio2=2%", true, "SiO2=2%"},
        {"XAb=0.02", true, "XAb=0.02"},
        {"X_Ab=0.02", true, "XAb=0.02"},
        {"P=0.5", true, "P=0.5"},
        {"Na2O=0", true, "Na2O=0"},
        {"oxides=1%", true,
         "SiO2=1% TiO2=1% Al2O3=1% Cr2O3=1% Fe2O3=1% FeO=1% MnO=1% MgO=1% CaO=1% Na2O=1% K2O=1%"},
        {"SiO2", false, ""},
        {"SiO2=", false, ""},
        {"SiO2=%", false, ""},
        {"SiO2=-1", false, ""},
        {"SiO2=1%%", false, ""},
        {"SiO2=0.5x", false, ""},
        {"SiO2=inf", false, ""},
        {"SiO2=nan", false, ""},
        {"title=1", false, ""},
        {"H2O=1", false, ""},
        {"=1", false, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Text);
        TSigmas sigmas;
        EXPECT_EQ(AddSigma(row.Text, sigmas), row.Read);
        EXPECT_EQ(SigmasText(sigmas), row.Gives);
        // A σ of 0 still counts as given, as the row "Na2O=0" shows.
        EXPECT_EQ(AnySigma(sigmas), row.Read);
    }
}

TEST(AddSigma, LaterOnesReplaceAndTheTextReadsBack) {
    TSigmas sigmas;
    ASSERT_TRUE(AddSigma("oxides=1%", sigmas));
    ASSERT_TRUE(AddSigma("SiO2=0.25", sigmas));
    ASSERT_TRUE(AddSigma("XAb=3%", sigmas));
    const std::string text = SigmasText(sigmas);
    // Replacing the σ of SiO2 keeps its place at the front, ahead of the oxides set before it.
    EXPECT_EQ(text.substr(0, 19), "SiO2=0.25 TiO2=1% A");
    TSigmas again;
    ASSERT_TRUE(ReadSigmas(text, again));
    EXPECT_EQ(again, sigmas);
    // All or nothing: SiO2=1 is readable, but the bad TiO2 after it keeps the whole text from
    // changing the set.
    EXPECT_FALSE(ReadSigmas("SiO2=1 TiO2=x", again));
    EXPECT_EQ(again, sigmas);
}

TEST(AbsoluteSigma, AbsoluteOrPerCentOfTheValue) {
    EXPECT_EQ(AbsoluteSigma(std::nullopt, 41.07), 0);
    EXPECT_EQ(AbsoluteSigma(TSigma{0.5, false}, 41.07), 0.5);
    // 2 % of 41.07 is 0.8214.
    EXPECT_DOUBLE_EQ(AbsoluteSigma(TSigma{2, true}, 41.07), 0.8214);
}

} // namespace
} // namespace zelk
