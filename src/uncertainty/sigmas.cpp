/*
 * Reads the fields' errors from text, writes them back and applies them to values. AddSigma parses
 * one assignment through SlotsNamed and SigmaOf and stores it only when both succeed; ReadSigmas
 * repeats that for a whole line, and SigmasText writes such a line. AbsoluteSigma turns one stored
 * entry into a figure in the field's own unit.
 */
#include "uncertainty/sigmas.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "core/same_letters.h"
#include "report/shortest_by_fmt.h"
#include "tables/table_columns.h"

namespace zelk {

namespace {

// Indexed by slot, so the order must follow the oxide indices, then XAbSlot and PressureSlot.
constexpr const char* SlotNames[SigmaSlots] = {"",      "SiO2", "TiO2", "Al2O3", "Cr2O3",
                                               "Fe2O3", "FeO",  "MnO",  "MgO",   "CaO",
                                               "Na2O",  "K2O",  "XAb",  "P"};

// The slots that FIELD names, as [first, last]; nothing for no field.
std::optional<std::pair<int, int>> SlotsNamed(std::string_view field) {
    if (SameLetters(field, "oxides"))
        return std::pair{1, NumOxides};
    if (SameLetters(field, "P"))
        return std::pair{PressureSlot, PressureSlot};
    const std::optional<int> named = TableFieldNamed(field);
    // The table's field number is used directly as the slot, so the two numberings must agree from
    // 1 to XAbField.
    if (named && *named >= 1 && *named <= XAbField)
        return std::pair{*named, *named};
    return std::nullopt;
}

std::optional<TSigma> SigmaOf(std::string_view text) {
    TSigma sigma;
    if (!text.empty() && text.back() == '%') {
        sigma.Relative = true;
        text.remove_suffix(1);
    }
    // Both "SiO2=" and "SiO2=%" end here.
    if (text.empty())
        return std::nullopt;
#if defined(__cpp_lib_to_chars)
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, sigma.Value);
    if (error != std::errc() || stop != end)
        return std::nullopt;
#else
    // A standard library without the floating-point std::from_chars (the WebAssembly build's):
    // strtod in the "C" locale, the whole text or nothing.
    const std::string whole(text);
    char* stop = nullptr;
    sigma.Value = std::strtod(whole.c_str(), &stop);
    // strtod skips leading white space, which std::from_chars does not accept, so it is refused
    // separately.
    if (stop != whole.c_str() + whole.size() || std::isspace(static_cast<unsigned char>(whole[0])))
        return std::nullopt;
#endif
    // Both parsers can read "inf" and "nan" as numbers, so those are refused by value.
    if (!std::isfinite(sigma.Value) || sigma.Value < 0)
        return std::nullopt;
    return sigma;
}

void AppendNumber(std::string& out, double value) {
#if defined(__cpp_lib_to_chars)
    // The shortest form that reads back as the same double fits easily in 32 characters.
    char text[32];
    out.append(text, std::to_chars(text, text + sizeof text, value).ptr);
#else
    AppendShortestByFmt(out, value);
#endif
}

} // namespace

bool AnySigma(const TSigmas& sigmas) {
    for (const auto& sigma : sigmas)
        if (sigma)
            return true;
    return false;
}

bool AddSigma(std::string_view text, TSigmas& sigmas) {
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos)
        return false;
    const auto slots = SlotsNamed(text.substr(0, equals));
    const auto sigma = SigmaOf(text.substr(equals + 1));
    if (!slots || !sigma)
        return false;
    // Order matters: "oxides=2% SiO2=0.5" leaves SiO2 at an absolute 0.5, while the reverse order
    // leaves it at 2%.
    for (int slot = slots->first; slot <= slots->second; ++slot)
        sigmas[slot] = *sigma;
    return true;
}

std::string SigmasText(const TSigmas& sigmas) {
    std::string text;
    for (int slot = 1; slot < SigmaSlots; ++slot) {
        if (!sigmas[slot])
            continue;
        if (!text.empty())
            text += ' ';
        text += SlotNames[slot];
        text += '=';
        AppendNumber(text, sigmas[slot]->Value);
        if (sigmas[slot]->Relative)
            text += '%';
    }
    return text;
}

bool ReadSigmas(std::string_view text, TSigmas& sigmas) {
    // Works on a copy, so a bad item late in the text leaves `sigmas` as it was. Slots that the
    // text does not name keep their entries, and blank text succeeds without a change.
    TSigmas read = sigmas;
    std::size_t at = 0;
    while ((at = text.find_first_not_of(' ', at)) != std::string_view::npos) {
        const std::size_t end = std::min(text.find(' ', at), text.size());
        if (!AddSigma(text.substr(at, end - at), read))
            return false;
        at = end;
    }
    sigmas = read;
    return true;
}

double AbsoluteSigma(const std::optional<TSigma>& sigma, double value) {
    if (!sigma)
        return 0;
    // 2% of a value of 50 gives 1; fabs keeps the σ from going negative with the value.
    return sigma->Relative ? std::fabs(value) * sigma->Value / 100 : sigma->Value;
}

} // namespace zelk
