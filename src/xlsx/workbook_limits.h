// The bounds of what a workbook may make its reader hold, so that a crafted file cannot
// exhaust memory. The defaults lie far above what a table of analyses needs.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zelk {

inline constexpr std::uint64_t KiB = 1024;
inline constexpr std::uint64_t MiB = 1024 * KiB;

/// The grid of a worksheet: columns A to XFD, rows 1 to 1048576.
inline constexpr std::size_t MaxSheetColumns = 16384;
inline constexpr long MaxSheetRows = 1048576;

struct TWorkbookLimits {
    /// Inflated bytes of the worksheet part, of the shared strings part, and of each of
    /// xl/workbook.xml and its relationships.
    std::uint64_t SheetPartBytes = 256 * MiB;
    std::uint64_t SharedStringsPartBytes = 64 * MiB;
    std::uint64_t StructurePartBytes = 16 * MiB;
    /// Cell elements of the worksheet, empty ones included.
    std::uint64_t Cells = 50'000'000;
    std::size_t SharedStrings = 4'000'000;
    /// Characters of one text, Excel's own limit for a cell.
    std::size_t TextChars = 32767;
    /// Bytes of all cell texts handed out, a shared string counted at each use: a short part
    /// can refer to one long shared string in every cell.
    std::uint64_t SheetTextBytes = 256 * MiB;
    /// Elements open at once in any part.
    int XmlDepth = 64;
    /// Bytes of one tag with its attributes, comment, processing instruction or reference in
    /// any part: the parser's time on a token grows with the square of its length.
    std::size_t XmlTokenBytes = 1 * MiB;
};

} // namespace zelk
