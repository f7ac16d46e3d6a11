#include "app/show_report.h"

#include <string>

#include <QFile>
#include <QString>

#include "batch/run_files.h"
#include "core/text_in_file.h"
#include "textw/textw.h"

namespace zelk {

namespace {
constexpr std::size_t MaxLineChars = 255;
} // namespace

void ShowReport() {
    TextWForm->SetTitle(QFile::decodeName(QByteArray::fromStdString(OutName)));
    // Read back as bytes, as the data file is: Qt's text mode would drop the carriage returns.
    TTextInFile report;
    report.Open(OutName);
    TextWForm->ClearText();
    while (!report.AtEnd()) {
        const std::string line = report.ReadLine(MaxLineChars);
        report.NextLine();
        TextWForm->AppendLineBytes(line);
    }
    report.Close();
    TextWForm->SetHelpItemVisible(false);
    TextWForm->ShowTextWindow();
}

} // namespace zelk
