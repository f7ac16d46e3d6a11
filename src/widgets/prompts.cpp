#include "widgets/prompts.h"

#include <QStringDecoder>

#include "core/zelk_error.h"

namespace zelk {

namespace {
// The core's texts hold file names (UTF-8 here) and bytes of the data file (8-bit text):
// take UTF-8 where the bytes are valid UTF-8, Latin-1 otherwise, so no byte is lost.
QString FromErrorBytes(const std::string& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    if (utf8.hasError())
        return QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
    return text;
}
} // namespace

void ShowErrorBox(TPrompts& prompts, const ZelkError& error) {
    prompts.ErrorBox(FromErrorBytes(error.Text()), FromErrorBytes(error.Detail()));
}

} // namespace zelk
