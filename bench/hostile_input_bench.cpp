// Hostile and huge inputs, each generated at run time into a scratch folder and run in a process
// of its own: the time to the end of the run or to its refusal, the peak resident memory of the
// process (getrusage), and what the run said. Every refusal should come in under 2 s (the 64 MB
// header under 1 s) and every peak stay under 100 MB. Then the real tables of the shared folder,
// with the longest line, field and header each holds beside the bounds, so that the bounds are
// seen to refuse nothing real.
//   hostile_input_bench [REALDATA_DIR]
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "batch/batch_run.h"
#include "batch/data_file_reader.h"
#include "core/zelk_error.h"
#include "generated_analyses.h"
#include "tables/csv_rows.h"
#include "tables/table_columns.h"
#include "xlsx/workbook_limits.h"
#include "xlsx/workbook_read_ahead.h"

namespace {

using zelk::bench::Seconds;
namespace fs = std::filesystem;

constexpr std::size_t MiB = 1024 * 1024;

/// Writes a file a piece at a time, so that no generated input is ever held whole in memory.
class TFileWriter {
public:
    explicit TFileWriter(const std::string& path) : File(std::fopen(path.c_str(), "wb")) {}
    ~TFileWriter() { std::fclose(File); }
    TFileWriter& operator<<(const std::string& bytes) {
        std::fwrite(bytes.data(), 1, bytes.size(), File);
        return *this;
    }
    /// `bytes` of `c`, a mebibyte at a time.
    void Repeat(char c, std::size_t bytes) {
        const std::string piece(MiB, c);
        for (; bytes >= MiB; bytes -= MiB)
            *this << piece;
        *this << std::string(bytes, c);
    }

private:
    std::FILE* File;
};

const std::string MainNamespace = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const std::string RelationshipTypes =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const char* const Names[] = {"title", "SiO2", "TiO2", "Al2O3", "Cr2O3", "Fe2O3", "FeO",
                             "MnO",   "MgO",  "CaO",  "Na2O",  "K2O",   "XAb"};

/// A workbook of one sheet, "Sheet1", whose part is the file `sheetPart` (deleted once zipped),
/// or of `sheets` empty sheets when `sheets` is not 1.
void ZipWorkbook(const std::string& path, const std::string& sheetPart, int sheets = 1) {
    std::string listed, relationships;
    for (int i = 1; i <= sheets; ++i) {
        const std::string n = std::to_string(i);
        listed += "<sheet name=\"" + (sheets == 1 ? std::string("Sheet1") : "Sheet " + n) +
                  "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
        relationships += "<Relationship Id=\"rId" + n + "\" Type=\"" + RelationshipTypes +
                         "/worksheet\" Target=\"worksheets/sheet" + n + ".xml\"/>";
    }
    const std::string workbook = "<workbook xmlns=\"" + MainNamespace + "\" xmlns:r=\"" +
                                 RelationshipTypes + "\"><sheets>" + listed +
                                 "</sheets></workbook>";
    const std::string rels = "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/"
                             "2006/relationships\">" +
                             relationships + "</Relationships>";
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    zip_file_add(archive, "xl/workbook.xml",
                 zip_source_buffer(archive, workbook.data(), workbook.size(), 0), 0);
    zip_file_add(archive, "xl/_rels/workbook.xml.rels",
                 zip_source_buffer(archive, rels.data(), rels.size(), 0), 0);
    if (sheets == 1)
        zip_file_add(archive, "xl/worksheets/sheet1.xml",
                     zip_source_file(archive, sheetPart.c_str(), 0, -1), 0);
    zip_close(archive);
    if (sheets == 1)
        fs::remove(sheetPart);
}

/// A worksheet part: `before` ahead of <sheetData>, which holds `rows` rows made by `row`.
void WriteSheetPart(const std::string& path, const std::function<void(TFileWriter&)>& before,
                    int rows, const std::function<std::string(int)>& row) {
    TFileWriter part(path);
    part << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet xmlns=\"" + MainNamespace + "\">";
    before(part);
    part << "<sheetData>";
    for (int r = 1; r <= rows; ++r)
        part << row(r);
    part << "</sheetData></worksheet>";
}

std::string InlineCell(const std::string& text) {
    return "<c t=\"inlineStr\"><is><t>" + text + "</t></is></c>";
}

/// The header row of a CSV table of analyses, with its line end.
std::string TableHeader() {
    std::string header;
    for (const char* name : Names)
        header += std::string(header.empty() ? "" : ",") + name;
    return header + "\r\n";
}

/// The header and `rows` analyses, each row with one more cell in column XFD, under a column
/// of notes there.
std::string AnalysisRow(int r, zelk::bench::TGeneratedAnalyses& analyses) {
    std::string row = "<row r=\"" + std::to_string(r) + "\">";
    if (r == 1) {
        for (const char* name : Names)
            row += InlineCell(name);
        return row + "<c r=\"XFD1\" t=\"inlineStr\"><is><t>note</t></is></c></row>";
    }
    row += InlineCell("sample " + std::to_string(r));
    for (const std::string& number : analyses.Next())
        row += "<c><v>" + number + "</v></c>";
    return row + "<c r=\"XFD" + std::to_string(r) + "\"><v>1</v></c></row>";
}

/// A file of `bytes` bytes: `head`, then zeros the file system does not store.
void WriteSparse(const std::string& path, const std::string& head, off_t bytes) {
    TFileWriter(path) << head;
    if (::truncate(path.c_str(), bytes) != 0)
        std::perror(path.c_str());
}

/// What a run of the data file `path` said: how many analyses, or its failure in one line.
std::string RunOutcome(const std::string& path, const zelk::TTableOptions& table = {}) {
    try {
        return std::to_string(zelk::RunFile(path, {}, table)) + " analyses";
    } catch (const zelk::ZelkError& e) {
        const std::string detail = e.Detail();
        return std::string(e.what()) + (detail.empty() ? "" : " (" + detail + ")");
    }
}

/// Runs `step` in a process of its own and prints its time, its peak memory and what it said.
void Measure(const std::string& name, const std::function<std::string()>& step) {
    std::fflush(stdout);
    const pid_t child = ::fork();
    if (child == 0) {
        std::string said;
        const double seconds = Seconds([&] { said = step(); });
        rusage usage{};
        ::getrusage(RUSAGE_SELF, &usage);
        if (said.size() > 400)
            said = said.substr(0, 397) + "...";
        std::printf("%-46s %7.3f s %7.1f MB  %s\n", name.c_str(), seconds,
                    static_cast<double>(usage.ru_maxrss) / 1024, said.c_str());
        std::fflush(stdout);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::printf("%-46s ended abnormally (status %d)\n", name.c_str(), status);
}

/// The longest line of the file, and its longest field split at `delimiter` (0 for none).
std::pair<std::size_t, std::size_t> LongestLineAndField(const std::string& path, char delimiter) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    std::size_t line = 0, field = 0, longestLine = 0, longestField = 0;
    for (int c; (c = std::fgetc(file)) != EOF;) {
        if (c == '\n' || c == '\r') {
            line = field = 0;
            continue;
        }
        longestLine = std::max(longestLine, ++line);
        field = c == delimiter ? 0 : field + 1;
        longestField = std::max(longestField, field);
    }
    std::fclose(file);
    return {longestLine, longestField};
}

void RealTables(const std::string& folder) {
    std::printf("\nThe real tables (%s), against the bounds: table field %zu, table row %zu, "
                "data file header %zu bytes\n",
                folder.c_str(), zelk::MaxFieldBytes, zelk::MaxRowBytes, zelk::MaxHeaderBytes);
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".dat" || entry.path().extension() == ".csv")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    const std::string scratch = (fs::temp_directory_path() / "zelk-hostile-real").string();
    fs::create_directories(scratch);
    for (const fs::path& file : files) {
        const bool table = file.extension() == ".csv";
        const auto [line, field] = LongestLineAndField(file.string(), table ? ',' : 0);
        const std::string copy = (fs::path(scratch) / file.filename()).string();
        fs::copy_file(file, copy, fs::copy_options::overwrite_existing);
        // The Bishop Tuff pairs hold several X(ab) columns: the sample's median is the one.
        zelk::TTableOptions options;
        if (file.filename().string().find("BishopTuff") != std::string::npos && table)
            options.Columns.push_back({*zelk::TableFieldNamed("XAb"), "XAb_plag_sample_median"});
        Measure(file.filename().string(), [&] {
            return RunOutcome(copy, options) + "; longest line " + std::to_string(line) +
                   (table ? ", field " + std::to_string(field) : "");
        });
    }
    fs::remove_all(scratch);
}

} // namespace

int main(int argc, char** argv) {
    const std::string dir = (fs::temp_directory_path() / "zelk-hostile-bench").string();
    fs::remove_all(dir);
    fs::create_directories(dir);
    auto at = [&](const std::string& name) { return (fs::path(dir) / name).string(); };
    zelk::bench::TGeneratedAnalyses analyses;
    std::printf("%-46s %9s %10s  %s\n", "input", "time", "peak", "what the run said");

    // One token of 250 MB in a workbook of 250 KB: an attribute, a comment, a processing
    // instruction, blanks inside a tag.
    const struct {
        const char* name;
        std::string head;
        char fill;
        std::string tail;
    } tokens[] = {
        {"token-attribute.xlsx", "<dimension ref=\"", 'A', "\"/>"},
        {"token-comment.xlsx", "<!--", 'c', "-->"},
        {"token-instruction.xlsx", "<?zelk ", 'p', "?>"},
        {"token-blanks-in-tag.xlsx", "<dimension", ' ', "ref=\"A1\"/>"},
    };
    for (const auto& token : tokens) {
        WriteSheetPart(
            at("sheet.xml"),
            [&](TFileWriter& part) {
                part << token.head;
                part.Repeat(token.fill, 250 * MiB);
                part << token.tail;
            },
            1, [](int) { return std::string("<row r=\"1\"/>"); });
        ZipWorkbook(at(token.name), at("sheet.xml"));
        Measure(std::string(token.name) + " (" +
                    std::to_string(fs::file_size(at(token.name)) / 1024) + " KB, 250 MB token)",
                [&] { return RunOutcome(at(token.name)); });
    }

    // Rows that reach column XFD: one cell each, read ahead on their own; then analyses, each
    // with a cell in XFD, run as a table.
    WriteSheetPart(
        at("sheet.xml"), [](TFileWriter&) {}, 200000,
        [](int r) {
            return "<row r=\"" + std::to_string(r) + "\"><c r=\"XFD" + std::to_string(r) +
                   "\"><v>1</v></c></row>";
        });
    ZipWorkbook(at("xfd-cells.xlsx"), at("sheet.xml"));
    Measure("xfd-cells.xlsx (" + std::to_string(fs::file_size(at("xfd-cells.xlsx")) / 1024) +
                " KB, 200000 rows read ahead)",
            [&] {
                const int fd = ::open(at("xfd-cells.xlsx").c_str(), O_RDONLY);
                zelk::TWorkbookReadAhead ahead(fd, "");
                zelk::TWorkbookRow row;
                long rows = 0;
                while (ahead.NextRow(row))
                    ++rows;
                ::close(fd);
                return std::to_string(rows) + " rows";
            });
    WriteSheetPart(
        at("sheet.xml"), [](TFileWriter&) {}, 20001,
        [&](int r) { return AnalysisRow(r, analyses); });
    ZipWorkbook(at("xfd-analyses.xlsx"), at("sheet.xml"));
    Measure("xfd-analyses.xlsx (" + std::to_string(fs::file_size(at("xfd-analyses.xlsx")) / 1024) +
                " KB, 20000 rows)",
            [&] { return RunOutcome(at("xfd-analyses.xlsx")); });

    // Headers of tables: 64 MB without a line end, and 15 MB within the bounds that chooses
    // the semicolon from far inside it.
    {
        TFileWriter csv(at("header-64MB.csv"));
        csv << "title,SiO2,TiO2,Al2O3,Cr2O3,Fe2O3,FeO,MnO,MgO,CaO,Na2O,K2O,XAb,";
        csv.Repeat('x', 64 * MiB);
        csv << "\r\n";
    }
    Measure("header-64MB.csv", [&] { return RunOutcome(at("header-64MB.csv")); });
    {
        TFileWriter csv(at("header-15MB.csv"));
        for (const char* name : Names)
            csv << std::string(name) + ";";
        for (int i = 0; i < 15; ++i) {
            csv.Repeat('n', MiB - 2);
            csv << ";";
        }
        csv << "\r\nsample;45,2;1,35;10,5;0,02;0;13;0,29;12,5;11,1;1,63;0,52;0,35" +
                   std::string(16, ';') + "\r\n";
    }
    Measure("header-15MB.csv (semicolons)", [&] { return RunOutcome(at("header-15MB.csv")); });
    WriteSparse(at("line-200MB.csv"), "title,SiO2,", 200 * off_t(MiB));
    Measure("line-200MB.csv (no line end)", [&] { return RunOutcome(at("line-200MB.csv")); });
    WriteSparse(at("quoted-1GB.csv"), TableHeader() + "amph,\"", 1024 * off_t(MiB));
    Measure("quoted-1GB.csv (quote never closed)",
            [&] { return RunOutcome(at("quoted-1GB.csv")); });
    WriteSparse(at("zeros-5GB.tsv"), "", 5 * 1024 * off_t(MiB));
    Measure("zeros-5GB.tsv (no delimiter)", [&] { return RunOutcome(at("zeros-5GB.tsv")); });

    // Devices named as data files.
    for (const char* name : {"zero.dat", "zero.csv", "zero.tsv", "zero.xlsx"}) {
        fs::create_symlink("/dev/zero", at(name));
        Measure(std::string(name) + " -> /dev/zero", [&] { return RunOutcome(at(name)); });
    }

    // Messages: a cell of 1 MiB (the field bound), and a wrong sheet of a workbook of 100,000.
    {
        TFileWriter csv(at("long-cell.csv"));
        csv << TableHeader() + "sample,45.2,1.35,10.5,0.02,0,";
        csv.Repeat('9', MiB - 1);
        csv << "x,0.29,12.5,11.1,1.63,0.52,0.35\r\n";
    }
    Measure("long-cell.csv (message bytes)", [&] {
        const std::string said = RunOutcome(at("long-cell.csv"));
        return std::to_string(said.size()) + " bytes: " + said;
    });
    ZipWorkbook(at("sheets-100000.xlsx"), "", 100000);
    Measure("sheets-100000.xlsx --sheet Rims (message bytes)", [&] {
        const std::string said = RunOutcome(at("sheets-100000.xlsx"), {{}, "Rims"});
        return std::to_string(said.size()) + " bytes: " + said;
    });
    fs::remove_all(dir);

    const std::string realData = argc > 1 ? argv[1] : ZELK_REALDATA_DIR;
    if (fs::is_directory(realData))
        RealTables(realData);
    return 0;
}
