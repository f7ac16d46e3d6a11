// zelk_validate: compares both thermometers with experiments run at known temperatures and
// pressures, and writes the page and picture of what it found.
#include <cstdio>
#include <fstream>
#include <string>

#include <QApplication>

#include "core/zelk_error.h"
#include "experiments.h"
#include "validation_chart.h"
#include "validation_figures.h"
#include "validation_page.h"

using namespace zelk::validation;

namespace {

constexpr std::size_t LargestErrors = 5;
constexpr const char* PageName = "validation.md";
constexpr const char* PictureName = "validation.png";

// The file is closed before the stream is tested: text still in the buffer is written at that
// point, and a full disk would otherwise go unnoticed. Binary mode keeps the line ends as they are
// in the string.
void WritePage(const std::string& path, const std::string& page) {
    std::ofstream file(path, std::ios::binary);
    file << page;
    file.close();
    if (!file)
        throw zelk::ZelkError("Cannot write " + path);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: zelk_validate TABLE FOLDER\n");
        // A wrong call returns 2 and a ZelkError 1, so a script can tell them apart.
        return 2;
    }
    // The picture is drawn without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt chooses its platform while the application is built, so the variable has to be set before
    // this line.
    QApplication application(argc, argv);
    const std::string tablePath = argv[1];
    const std::string folder = argv[2];
    try {
        const TExperimentsTable table = RunExperiments(tablePath);
        // Raises before anything is written if the temperatures fail its checks. A picture that
        // fails later leaves the page already on disk.
        const TValidation validation = Validate(table, LargestErrors);
        WritePage(folder + "/" + PageName,
                  ValidationPage(table, validation, tablePath, PictureName));
        DrawValidationChart(table, folder + "/" + PictureName);
        std::printf("%s/%s: %ld analyses\n", folder.c_str(), PageName, validation.Data.Pairs);
    } catch (const zelk::ZelkError& e) {
        std::string message = tablePath + ": " + e.what();
        if (const std::string detail = e.Detail(); !detail.empty())
            message += " (" + detail + ")";
        std::fprintf(stderr, "%s\n", message.c_str());
        return 1;
    }
    return 0;
}
