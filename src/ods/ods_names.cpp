/*
 * Resolves prefixed XML names to the namespaces the reader knows, following the declarations as
 * elements open and close. Enter and Leave must be called in pairs, as they grow and shrink one
 * stack of bindings. Split, and Find through it, answer from a small cache of prefixes, which is
 * emptied whenever the bindings change.
 */
#include "ods/ods_names.h"

namespace zelk {

namespace {

// Each namespace with the prefix OpenDocument names it by.
struct TKnownNamespace {
    std::string_view Prefix;
    std::string_view Uri;
    TOdsNamespace Namespace;
};

constexpr TKnownNamespace Known[] = {
    {"office", "urn:oasis:names:tc:opendocument:xmlns:office:1.0", TOdsNamespace::Office},
    {"table", "urn:oasis:names:tc:opendocument:xmlns:table:1.0", TOdsNamespace::Table},
    {"text", "urn:oasis:names:tc:opendocument:xmlns:text:1.0", TOdsNamespace::Text},
    {"calcext", "urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0",
     TOdsNamespace::Calcext},
};

TOdsNamespace NamespaceOfUri(std::string_view uri) {
    for (const TKnownNamespace& known : Known)
        if (uri == known.Uri)
            return known.Namespace;
    return TOdsNamespace::Other;
}

TOdsNamespace ConventionalNamespace(std::string_view prefix) {
    for (const TKnownNamespace& known : Known)
        if (prefix == known.Prefix)
            return known.Namespace;
    return TOdsNamespace::Other;
}

constexpr std::string_view DeclarationPrefix = "xmlns:";

} // namespace

void TOdsNames::Enter(const TXmlAttributes& attributes) {
    // Noted for elements without declarations too, so Leave can cut Bindings back to this size.
    BindingsBefore.push_back(Bindings.size());
    attributes.ForEach([this](std::string_view name, const char* value) {
        // A default declaration, plain "xmlns", does not match, so names without a prefix stay
        // Other.
        if (name.starts_with(DeclarationPrefix)) {
            Bindings.emplace_back(std::string(name.substr(DeclarationPrefix.size())),
                                  NamespaceOfUri(value));
            RememberedCount = 0;
        }
    });
}

void TOdsNames::Leave() {
    if (BindingsBefore.empty())
        return;
    // The cache is kept when the element declared nothing, since no prefix changes its meaning
    // then.
    if (Bindings.size() != BindingsBefore.back()) {
        Bindings.resize(BindingsBefore.back());
        RememberedCount = 0;
    }
    BindingsBefore.pop_back();
}

TOdsNamespace TOdsNames::Lookup(std::string_view prefix) const {
    // Searching backwards lets the innermost declaration win. A prefix bound to an unknown URI is
    // found as Other and does not fall back to its conventional meaning.
    for (auto b = Bindings.rbegin(); b != Bindings.rend(); ++b)
        if (b->first == prefix)
            return b->second;
    return ConventionalNamespace(prefix);
}

std::pair<TOdsNamespace, std::string_view> TOdsNames::Split(std::string_view name) {
    const std::size_t colon = name.find(':');
    if (colon == std::string_view::npos)
        return {TOdsNamespace::Other, name};
    const std::string_view prefix = name.substr(0, colon);
    const std::string_view local = name.substr(colon + 1);
    for (std::size_t r = 0; r < RememberedCount; ++r)
        if (Remembered[r].Prefix == prefix)
            return {Remembered[r].Namespace, local};
    const TOdsNamespace found = Lookup(prefix);
    // Fills the four slots first, then overwrites them in turn.
    TRemembered& slot =
        Remembered[RememberedCount < Remembered.size() ? RememberedCount++ : NextToForget++ % 4];
    slot.Prefix = prefix;
    slot.Namespace = found;
    return {found, local};
}

const char* TOdsNames::Find(const TXmlAttributes& attributes, TOdsNamespace ns,
                            std::string_view local) {
    const char* found = nullptr;
    attributes.ForEach([&](std::string_view name, const char* value) {
        // The cheap suffix test spares most lookups, but Split must confirm: "table:style-name"
        // also ends with "name".
        if (found == nullptr && name.ends_with(local) && Split(name) == std::pair{ns, local})
            found = value;
    });
    return found;
}

} // namespace zelk
