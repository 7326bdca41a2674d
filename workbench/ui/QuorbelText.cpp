/*
 * Turns byte strings into Qt strings and back by two separate routes. Text for display is read as
 * UTF-8 if all of it is valid, else as Latin-1, and goes back as UTF-8, so bytes above 0x7F read
 * as Latin-1 come back changed. Paths take the exact route: a stray byte becomes one code unit
 * from 0xDC80 to 0xDCFF, which the way back recognises.
 */
#include "workbench/ui/QuorbelText.h"

#include <QPushButton>
#include <QStringDecoder>

#include "workbench/WorkbenchPaths.h"

bool IsValidUtf8(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    // The decoding happens as the result becomes a QString, so this has to stand before
    // hasError(); the text itself is not needed.
    const QString decoded = decoder.decode(bytes);
    return !decoder.hasError();
}

QString TextToQt(const std::string& text)
{
    const QByteArray bytes = QByteArray::fromRawData(text.data(), static_cast<qsizetype>(text.size()));
    return IsValidUtf8(bytes) ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
}

std::string TextFromQt(const QString& text)
{
    return text.toStdString();
}

namespace {

// A byte that starts no UTF-8 sequence travels in a path's QString as a lone low surrogate, which
// no valid UTF-8 can give: the way back is exact.
constexpr char16_t kStrayByteBase = 0xDC00;

}  // namespace

QString PathToQt(const std::string& path)
{
    QString text;
    text.reserve(static_cast<qsizetype>(path.size()));
    for (std::size_t at = 0; at < path.size();) {
        const std::size_t length = Utf8SequenceLength(path, at);
        if (length == 0) {
            // The byte 0xE9, for instance, becomes 0xDCE9.
            text += QChar(static_cast<char16_t>(kStrayByteBase + static_cast<unsigned char>(path[at])));
            ++at;
            continue;
        }
        text += QString::fromUtf8(path.data() + at, static_cast<qsizetype>(length));
        at += length;
    }
    return text;
}

std::string PathFromQt(const QString& path)
{
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(path.size()));
    qsizetype runStart = 0;
    const auto flushRun = [&](qsizetype end) {
        if (end > runStart)
            bytes += QStringView(path).mid(runStart, end - runStart).toUtf8().toStdString();
    };
    for (qsizetype i = 0; i < path.size(); ++i) {
        const char16_t unit = path[i].unicode();
        // The second half of a real pair can fall in the same range: U+1F480 is 0xD83D 0xDC80, and
        // has to stay in its run to be encoded as four bytes.
        const bool pairedLow = i > 0 && QChar::isHighSurrogate(path[i - 1].unicode());
        if (unit >= kStrayByteBase + 0x80 && unit <= kStrayByteBase + 0xFF && !pairedLow) {
            flushRun(i);
            bytes += static_cast<char>(unit - kStrayByteBase);
            runStart = i + 1;
        }
    }
    flushRun(path.size());
    return bytes;
}

QString NameToShow(const std::string& path)
{
    return QString::fromStdString(NameForMessage(path));
}

std::string KeptBytes(const QString& now, const QString& shown, const std::string& start)
{
    // The byte 0xE9 shown as Latin-1 would come back from PathFromQt as 0xC3 0xA9.
    return now == shown ? start : PathFromQt(now);
}

QPushButton* MakeBrowseButton(const QString& toolTip, QWidget* parent)
{
    auto* button = new QPushButton(QStringLiteral("<--"), parent);
    button->setToolTip(toolTip);
    // In a dialog, Enter could otherwise press this button.
    button->setAutoDefault(false);
    const QFontMetrics metrics = button->fontMetrics();
    button->setMaximumWidth(metrics.horizontalAdvance(QStringLiteral("<--")) + metrics.averageCharWidth() * 4);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return button;
}
