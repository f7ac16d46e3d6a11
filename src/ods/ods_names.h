// The names of a content part's elements and attributes by their namespaces, whatever prefixes
// the document binds them to ("table:name" as well as "t:name" with xmlns:t bound to the table
// namespace). Expat reads without namespace processing, so the declarations are followed here.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "xlsx/xlsx_xml.h"

namespace zelk {

/// The namespaces of OpenDocument that the reader reads names of.
enum class TOdsNamespace { Other, Office, Table, Text, Calcext };

class TOdsNames {
public:
    /// An element starts: its declarations of prefixes hold until it ends.
    void Enter(const TXmlAttributes& attributes);
    void Leave();

    /// The namespace of the qualified name `name` (prefix and local name), and its local name.
    /// A prefix without a declaration stands for the namespace OpenDocument names it for
    /// ("table"), as it did before declarations were followed; no prefix is no namespace.
    std::pair<TOdsNamespace, std::string_view> Split(std::string_view name);
    /// The value of the attribute of namespace `ns` named `local`, or null.
    const char* Find(const TXmlAttributes& attributes, TOdsNamespace ns, std::string_view local);

private:
    TOdsNamespace Lookup(std::string_view prefix) const;

    std::vector<std::pair<std::string, TOdsNamespace>> Bindings; // in the order declared
    std::vector<std::size_t> BindingsBefore;                     // at each open element
    // The last prefixes looked up: a part names a few of them for every cell.
    struct TRemembered {
        std::string Prefix;
        TOdsNamespace Namespace = TOdsNamespace::Other;
    };
    std::array<TRemembered, 4> Remembered;
    std::size_t RememberedCount = 0;
    std::size_t NextToForget = 0;
};

} // namespace zelk
