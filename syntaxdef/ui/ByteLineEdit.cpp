/*
 * Turns lexer-file bytes into editable text and back. SetBytes keeps the bytes beside the text
 * made from them; Bytes compares the edit's text with that copy and encodes again only when they
 * differ.
 */
#include "syntaxdef/ui/ByteLineEdit.h"

#include <QRegularExpressionValidator>

#include <algorithm>

#include "grlib/ui/GrMessageBoxes.h"

namespace {

bool FitsLatin1(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= 0xFF; });
}

std::string FromBytes(const QByteArray& bytes)
{
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace

ByteLineEdit::ByteLineEdit(Kind kind, QWidget* parent) : QLineEdit(parent), m_kind(kind)
{
    if (m_kind == Kind::SingleByte) {
        setMaxLength(1);
        setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[\\x{01}-\\x{FF}]?")), this));
    }
}

void ByteLineEdit::SetBytes(const std::string& bytes)
{
    m_bytes = bytes;
    m_shown = GrTextToQt(bytes);
    // Text that does not turn back into the same bytes was not UTF-8: the lone byte E4 shows as
    // one letter, whose UTF-8 is C3 A4.
    m_shownAsLatin1 = m_shown.toUtf8() != QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
    if (text() != m_shown) {
        setText(m_shown);
        // A text longer than the edit shows its start.
        setCursorPosition(0);
    }
}

std::string ByteLineEdit::Bytes() const
{
    const QString current = text();
    if (current == m_shown)
        return m_bytes;
    // One character above U+00FF fails the test and turns the whole text to UTF-8, earlier Latin-1
    // letters included.
    if ((m_kind == Kind::SingleByte || m_shownAsLatin1) && FitsLatin1(current))
        return FromBytes(current.toLatin1());
    return FromBytes(current.toUtf8());
}

QSize ByteLineEdit::sizeHint() const
{
    QSize size = QLineEdit::sizeHint();
    size.setWidth(std::max(size.width(), m_preferredWidth));
    return size;
}
