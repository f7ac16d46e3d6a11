#include "ods/ods_names.h"

namespace zelk {

namespace {

TOdsNamespace NamespaceOfUri(std::string_view uri) {
    if (uri == "urn:oasis:names:tc:opendocument:xmlns:office:1.0")
        return TOdsNamespace::Office;
    if (uri == "urn:oasis:names:tc:opendocument:xmlns:table:1.0")
        return TOdsNamespace::Table;
    if (uri == "urn:oasis:names:tc:opendocument:xmlns:text:1.0")
        return TOdsNamespace::Text;
    if (uri == "urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0")
        return TOdsNamespace::Calcext;
    return TOdsNamespace::Other;
}

TOdsNamespace ConventionalNamespace(std::string_view prefix) {
    if (prefix == "office")
        return TOdsNamespace::Office;
    if (prefix == "table")
        return TOdsNamespace::Table;
    if (prefix == "text")
        return TOdsNamespace::Text;
    if (prefix == "calcext")
        return TOdsNamespace::Calcext;
    return TOdsNamespace::Other;
}

constexpr std::string_view DeclarationPrefix = "xmlns:";

} // namespace

void TOdsNames::Enter(const TXmlAttributes& attributes) {
    BindingsBefore.push_back(Bindings.size());
    attributes.ForEach([this](std::string_view name, const char* value) {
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
    if (Bindings.size() != BindingsBefore.back()) {
        Bindings.resize(BindingsBefore.back());
        RememberedCount = 0;
    }
    BindingsBefore.pop_back();
}

TOdsNamespace TOdsNames::Lookup(std::string_view prefix) const {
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
        if (found == nullptr && name.ends_with(local) && Split(name) == std::pair{ns, local})
            found = value;
    });
    return found;
}

} // namespace zelk
