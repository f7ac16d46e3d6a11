// The run of a table of 100,000 analyses beside the run of its equivalent data file: the same
// numbers as the same texts, as a spreadsheet writes them, with titles, plagioclase columns and
// a quoted comment beside the amphibole. The table's run should stay within 1.5 times the data
// file's. The same table as a workbook (written with libxlsxwriter: number cells, titles and
// comments as shared strings, as Excel saves them) should stay within 3 times the CSV table's,
// and so should the same table as an OpenDocument spreadsheet (its cells written as LibreOffice
// writes them, zipped with libzip).
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include <xlsxwriter.h>
#include <zip.h>

#include "batch/batch_run.h"
#include "core/number_rule.h"
#include "generated_analyses.h"

namespace {

using zelk::bench::Seconds;

constexpr int Analyses = 100000;

// The whole texts are built in memory and written out later. The workbook has no member here
// because libxlsxwriter writes it to its own path.
struct TFiles {
    std::string Table;
    std::string DataFile;
    std::string OdsContent; // content.xml
};

// Only the double quote is escaped, so the text must hold no ampersand or angle bracket, which
// would break the XML. The titles and the comment used here keep to that.
void AppendOdsText(std::string& content, const std::string& text) {
    content += "<table:table-cell office:value-type=\"string\" calcext:value-type=\"string\">"
               "<text:p>";
    for (const char c : text)
        content += c == '"' ? std::string("&quot;") : std::string(1, c);
    content += "</text:p></table:table-cell>";
}

// The same text serves twice, as the cell's value attribute and as the paragraph that is
// displayed. It goes in unescaped, so it must be a plain number.
void AppendOdsNumber(std::string& content, const std::string& text) {
    content += "<table:table-cell office:value-type=\"float\" office:value=\"" + text +
               "\" calcext:value-type=\"float\"><text:p>" + text + "</text:p></table:table-cell>";
}

// The 17 repeated columns match the count of TableHeader, so a new column needs a change in both.
const char* const OdsHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document-content "
    "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
    "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
    "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
    "xmlns:calcext=\"urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0\">"
    "<office:body><office:spreadsheet><table:table table:name=\"Sheet1\">"
    "<table:table-column table:number-columns-repeated=\"17\"/>";
// LibreOffice ends a sheet with its empty rows repeated to the bottom of the grid.
const char* const OdsTail =
    "<table:table-row table:number-rows-repeated=\"948575\"><table:table-cell "
    "table:number-columns-repeated=\"1024\"/></table:table-row></table:table>"
    "</office:spreadsheet></office:body></office:document-content>";

// libzip reads the buffers only when the archive is closed. The last argument 0 leaves their
// ownership with the caller, so content must outlive zip_close.
void WriteOds(const std::string& path, const std::string& content) {
    static const std::string mimetype = "application/vnd.oasis.opendocument.spreadsheet";
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    // The type entry is added first because OpenDocument packages carry it at the front.
    zip_file_add(archive, "mimetype",
                 zip_source_buffer(archive, mimetype.data(), mimetype.size(), 0), 0);
    zip_file_add(archive, "content.xml",
                 zip_source_buffer(archive, content.data(), content.size(), 0), 0);
    // All the writing happens in this call, so a failure to write the archive shows up here.
    if (zip_close(archive) != 0)
        std::fprintf(stderr, "the spreadsheet could not be written\n");
}

// The order is shared with the code below: the title in column 0, the twelve generated numbers in
// 1 to 12, plagioclase in 13 to 15 and the comment in 16.
const char* const TableHeader[] = {"title",     "SiO2_Amp", "TiO2_Amp", "Al2O3_Amp", "Cr2O3_Amp",
                                   "Fe2O3_Amp", "FeO_Amp",  "MnO_Amp",  "MgO_Amp",   "CaO_Amp",
                                   "Na2O_Amp",  "K2O_Amp",  "XAb_plag", "SiO2_Plag", "CaO_Plag",
                                   "Na2O_Plag", "comment"};
// Every analysis gets these same three values, in the order of columns 13 to 15.
const char* const PlagioclaseColumns[] = {"57.31", "8.42", "6.37"};

// The generated analyses, as in batch_bench. The workbook `workbookPath` gets the table's cells:
// numbers as number cells holding the double that their text reads as, texts as shared strings.
TFiles MakeFiles(const std::string& workbookPath) {
    zelk::bench::TGeneratedAnalyses analyses;
    lxw_workbook* workbook = workbook_new(workbookPath.c_str());
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
    TFiles files;
    files.OdsContent = OdsHead;
    files.OdsContent += "<table:table-row>";
    for (lxw_col_t column = 0; column < std::size(TableHeader); ++column) {
        files.Table += std::string(column == 0 ? "" : ",") + TableHeader[column];
        worksheet_write_string(sheet, 0, column, TableHeader[column], nullptr);
        AppendOdsText(files.OdsContent, TableHeader[column]);
    }
    files.OdsContent += "</table:table-row>";
    files.Table += "\r\n";
    // These oxides stand in the same order as the table's columns 1 to 11, so one array of texts
    // can fill both files. The twelfth text goes under no title here.
    files.DataFile = "SiO2 TiO2 Al2O3 Cr2O3 Fe2O3 FeO MnO MgO CaO Na2O K2O\r\n";
    // The text goes through ReadNumberText and not a standard conversion, so that the cell's
    // double follows the program's own reading of numbers.
    auto writeNumber = [&](lxw_row_t row, lxw_col_t column, const std::string& text) {
        worksheet_write_number(sheet, row, column, zelk::ReadNumberText(text), nullptr);
    };
    for (int i = 0; i < Analyses; ++i) {
        // Row 0 holds the titles, so analysis 0 goes to row 1 and the last one to row 100,000.
        const auto row = static_cast<lxw_row_t>(i + 1);
        // The number makes each title different, which gives the workbook a shared string for each
        // analysis, while the repeated comment needs just one.
        const std::string title = "sample " + std::to_string(i) + " rim";
        files.Table += title;
        files.DataFile += title + "\r\n";
        worksheet_write_string(sheet, row, 0, title.c_str(), nullptr);
        files.OdsContent += "<table:table-row>";
        AppendOdsText(files.OdsContent, title);
        const auto texts = analyses.Next();
        for (int j = 0; j < 12; ++j) {
            const std::string& text = texts[j];
            files.Table += "," + text;
            // The twelfth text ends the line and the others are followed by a space, so an
            // analysis takes two lines: its title and its numbers.
            files.DataFile += text + (j == 11 ? "\r\n" : " ");
            writeNumber(row, static_cast<lxw_col_t>(j + 1), text);
            AppendOdsNumber(files.OdsContent, text);
        }
        // These columns go to the table, the workbook and the spreadsheet but not to the data
        // file. The reports are compared below, so the columns must not change what a run reports.
        for (lxw_col_t column = 13; column <= 15; ++column) {
            files.Table += std::string(",") + PlagioclaseColumns[column - 13];
            writeNumber(row, column, PlagioclaseColumns[column - 13]);
            AppendOdsNumber(files.OdsContent, PlagioclaseColumns[column - 13]);
        }
        // The CSV field is quoted for its comma, and its inner quotes are doubled. It reads back
        // as core, "zoned", the same text as in the other two formats.
        files.Table += ",\"core, \"\"zoned\"\"\"\r\n";
        worksheet_write_string(sheet, row, 16, "core, \"zoned\"", nullptr);
        AppendOdsText(files.OdsContent, "core, \"zoned\"");
        files.OdsContent += "</table:table-row>";
    }
    files.DataFile += "*\r\n";
    // One title row, 100,000 analyses and the tail's 948,575 empty rows make 1,048,576, the full
    // grid. A change of Analyses needs a new count in the tail.
    files.OdsContent += OdsTail;
    // Closing writes the file and frees the workbook together with its sheet, so neither pointer
    // may be used afterwards.
    if (workbook_close(workbook) != LXW_NO_ERROR)
        std::fprintf(stderr, "the workbook could not be written\n");
    return files;
}

// Binary mode keeps line ends as they are, so that reports compare byte for byte. A file that
// cannot be opened gives an empty string.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A folder of the run's own, so that runs side by side do not share their files.
std::filesystem::path MakeFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zelk-table-bench-XXXXXX");
    // mkdtemp replaces the X's in place, so the pattern must be a writable string, and it then
    // holds the folder's real name.
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    return pattern;
}

} // namespace

// With --keep the files stay, their folder printed, for a profiler to run zelk-run on.
int main(int argc, char** argv) {
    const bool keep = argc > 1 && std::string_view(argv[1]) == "--keep";
    const std::filesystem::path dir = MakeFolder();
    // The four stems differ because each run leaves its report beside its input as the stem with
    // .out. Inputs with a common stem would overwrite each other's report.
    const std::string tablePath = (dir / "bench.csv").string();
    const std::string dataPath = (dir / "bench_dat.dat").string();
    const std::string workbookPath = (dir / "bench_xls.xlsx").string();
    const std::string odsPath = (dir / "bench_ods.ods").string();
    {
        // The block frees these large texts before the timing starts. Each temporary stream closes
        // at the end of its statement, so the files are complete by then.
        const TFiles files = MakeFiles(workbookPath);
        std::ofstream(tablePath, std::ios::binary) << files.Table;
        std::ofstream(dataPath, std::ios::binary) << files.DataFile;
        WriteOds(odsPath, files.OdsContent);
    }

    // The start value of 1e9 seconds is above any real run, so the first round replaces it.
    double bestTable = 1e9, bestData = 1e9, bestWorkbook = 1e9, bestOds = 1e9;
    long tableAnalyses = 0, dataAnalyses = 0, workbookAnalyses = 0, odsAnalyses = 0;
    // The best of five rounds counts, which damps disturbance by other work on the machine. The
    // formats take turns within a round, so a slow spell does not fall on one of them alone.
    for (int round = 0; round < 5; ++round) {
        bestTable = std::min(bestTable, Seconds([&] { tableAnalyses = zelk::RunFile(tablePath); }));
        bestData = std::min(bestData, Seconds([&] { dataAnalyses = zelk::RunFile(dataPath); }));
        bestWorkbook = std::min(bestWorkbook,
                                Seconds([&] { workbookAnalyses = zelk::RunFile(workbookPath); }));
        bestOds = std::min(bestOds, Seconds([&] { odsAnalyses = zelk::RunFile(odsPath); }));
    }
    // Each round overwrites the reports, so those of the last round are compared, with the data
    // file's as the reference for the other three.
    const std::string dataReport = ReadAll(dir / "bench_dat.out");
    const bool same = ReadAll(dir / "bench.out") == dataReport;
    const bool sameOfWorkbook = ReadAll(dir / "bench_xls.out") == dataReport;
    const bool sameOfOds = ReadAll(dir / "bench_ods.out") == dataReport;
    std::printf("table       %8.1f MB, %ld analyses\n", std::filesystem::file_size(tablePath) / 1e6,
                tableAnalyses);
    std::printf("data file   %8.1f MB, %ld analyses\n", std::filesystem::file_size(dataPath) / 1e6,
                dataAnalyses);
    std::printf("workbook    %8.1f MB, %ld analyses\n",
                std::filesystem::file_size(workbookPath) / 1e6, workbookAnalyses);
    std::printf("spreadsheet %8.1f MB, %ld analyses (.ods)\n",
                std::filesystem::file_size(odsPath) / 1e6, odsAnalyses);
    std::printf("table run   %8.3f s  %10.0f analyses/s\n", bestTable, tableAnalyses / bestTable);
    std::printf("data run    %8.3f s  %10.0f analyses/s\n", bestData, dataAnalyses / bestData);
    std::printf("workbook run%8.3f s  %10.0f analyses/s\n", bestWorkbook,
                workbookAnalyses / bestWorkbook);
    std::printf(".ods run    %8.3f s  %10.0f analyses/s\n", bestOds, odsAnalyses / bestOds);
    // With 0.60 s for the table and 0.40 s for the data file this prints 1.50, just within the
    // goal. A difference between reports is added to the line but leaves the exit code alone.
    std::printf("ratio       %8.2f  (table / data file; the goal is at most 1.5)%s\n",
                bestTable / bestData, same ? "" : "  THE REPORTS DIFFER");
    // The workbook and the spreadsheet are measured against the CSV table, although their reports
    // are compared with the data file's.
    std::printf("ratio       %8.2f  (workbook / table; the goal is at most 3)%s\n",
                bestWorkbook / bestTable, sameOfWorkbook ? "" : "  THE REPORTS DIFFER");
    std::printf("ratio       %8.2f  (.ods / table; the goal is at most 3)%s\n", bestOds / bestTable,
                sameOfOds ? "" : "  THE REPORTS DIFFER");
    if (keep)
        std::printf("files kept in %s\n", dir.c_str());
    else
        std::filesystem::remove_all(dir);
}
