/*
 * Colours the editor's text line by line: ColourLine splits a line into coloured blocks, StyleOf
 * turns each colour into a Scintilla style number, and styleText sends the style bytes back in one
 * message. Styles are defined when a colour first appears and stay until Refresh starts the table
 * again from the current settings. Whether a line ends inside a block comment is kept in the
 * editor's line state, so styling can resume at a later line.
 */
#include "workbench/ui/QuorbelLexer.h"

#include <Qsci/qsciscintilla.h>

#include <QColor>

#include "workbench/IdeLexer.h"

namespace {

// Styles 32..39 are the editor's own (default, line numbers, braces, control characters, ...).
constexpr int kFirstReservedStyle = 32;
constexpr int kLastReservedStyle = 39;
// A style is stored as one byte per character, hence 0 to 255.
constexpr int kStyleCount = 256;

long Send(QsciScintilla* editor, unsigned int message, unsigned long wParam = 0, long lParam = 0)
{
    return editor->SendScintilla(message, wParam, lParam);
}

}  // namespace

// Red is in the lowest byte: 0xFF8000 gives red 0, green 0x80 and blue 0xFF.
QColor ColourOfRgb(Rgb rgb)
{
    return QColor(static_cast<int>(rgb & 0xFF), static_cast<int>((rgb >> 8) & 0xFF), static_cast<int>((rgb >> 16) & 0xFF));
}

QuorbelLexer::QuorbelLexer(QObject* parent) : QsciLexerCustom(parent)
{
}

QString QuorbelLexer::description(int style) const
{
    // QScintilla takes an empty description to mean that the style does not exist, so unassigned
    // numbers must return one.
    if (style < 0 || style >= kStyleCount || !m_isDefined[static_cast<std::size_t>(style)])
        return {};
    return QStringLiteral("Colour %1").arg(m_colourOf[static_cast<std::size_t>(style)], 7, 16, QLatin1Char('0'));
}

ColourIndex QuorbelLexer::ColourOfStyle(int style) const
{
    if (style < 0 || style >= kStyleCount)
        return 0;
    return m_colourOf[static_cast<std::size_t>(style)];
}

// The style must lie in 0 to 255, as the index is not checked. Bold and italic come from the
// colour index itself, so one colour with and without italic takes two styles.
void QuorbelLexer::DefineStyle(int style, ColourIndex colour)
{
    const auto index = static_cast<std::size_t>(style);
    m_colourOf[index] = colour;
    m_isDefined[index] = true;
    QFont font = m_font;
    font.setBold(IsBoldIndex(colour));
    font.setItalic((colour & kItalicBit) != 0);
    setColor(ColourOfRgb(RgbOfIndex(colour)), style);
    setPaper(ColourOfRgb(theIdeLexer.background), style);
    setFont(font, style);
}

int QuorbelLexer::StyleOf(ColourIndex colour)
{
    if (const auto found = m_styleOf.find(colour); found != m_styleOf.end())
        return found->second;
    if (m_nextStyle >= kStyleCount)
        return 0;  // every style is taken: draw as plain text
    // Hands out 0 to 31, then 40 to 255, which makes 248 styles; after 31 the counter reaches 32
    // and jumps to 40.
    const int style = m_nextStyle++;
    if (m_nextStyle == kFirstReservedStyle)
        m_nextStyle = kLastReservedStyle + 1;
    m_styleOf.emplace(colour, style);
    DefineStyle(style, colour);
    return style;
}

void QuorbelLexer::Refresh(const QFont& font)
{
    // Set before the StyleOf call below, because DefineStyle builds each style's font from it.
    m_font = font;
    m_styleOf.clear();
    m_colourOf.fill(0);
    m_isDefined.fill(false);
    // With the map empty and the counter at 0, the first StyleOf call gets style 0, which StyleOf
    // also falls back on when the styles run out. Numbers already in the text may mean other
    // colours until it is styled again.
    m_nextStyle = 0;
    const IdeLexerSettings& s = theIdeLexer;
    setDefaultColor(ColourOfRgb(s.plain.colour));
    setDefaultPaper(ColourOfRgb(s.background));
    setDefaultFont(font);
    // Style 0 is plain text: what an unstyled line shows.
    StyleOf(MakeColourIndex(s.plain));
}

void QuorbelLexer::styleText(int start, int end)
{
    QsciScintilla* view = editor();
    if (view == nullptr || end < start)
        return;
    const long length = Send(view, QsciScintillaBase::SCI_GETLENGTH);
    // The range is widened to whole lines, since ColourLine needs a line from its start.
    const long firstLine = Send(view, QsciScintillaBase::SCI_LINEFROMPOSITION, static_cast<unsigned long>(start));
    const long lastLine = Send(view, QsciScintillaBase::SCI_LINEFROMPOSITION, static_cast<unsigned long>(end));
    const long rangeStart = Send(view, QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(firstLine));
    long rangeEnd = Send(view, QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(lastLine + 1));
    // Past the last line there may be no next line start, so the range ends with the text.
    if (rangeEnd < 0 || rangeEnd > length)
        rangeEnd = length;
    if (rangeEnd <= rangeStart)
        return;
    const auto* text = reinterpret_cast<const char*>(
        Send(view, QsciScintillaBase::SCI_GETRANGEPOINTER, static_cast<unsigned long>(rangeStart), rangeEnd - rangeStart));
    if (text == nullptr)
        return;
    m_styles.resize(static_cast<qsizetype>(rangeEnd - rangeStart));
    char* styles = m_styles.data();

    // Resumes from the state saved for the line before, so that line must have been styled
    // already. The first line starts outside any comment.
    unsigned state =
        firstLine > 0 ? static_cast<unsigned>(Send(view, QsciScintillaBase::SCI_GETLINESTATE,
                                                   static_cast<unsigned long>(firstLine - 1))) & kInBlockComment
                      : 0u;
    for (long line = firstLine; line <= lastLine; ++line) {
        // Offsets count from rangeStart, because text and styles hold only the range: with
        // rangeStart 100, a line at 120 starts at 20.
        const long lineStart = Send(view, QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line)) -
                               rangeStart;
        const long lineEnd = Send(view, QsciScintillaBase::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line)) -
                             rangeStart;
        long nextStart = Send(view, QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line + 1));
        nextStart = (nextStart < 0 || nextStart > rangeEnd ? rangeEnd : nextStart) - rangeStart;
        const unsigned stateIn = state;
        m_blocks.clear();
        state = ColourLine(stateIn, std::string_view(text + lineStart, static_cast<std::size_t>(lineEnd - lineStart)),
                           &m_blocks);
        // A line without blocks (an empty one) shows in the colour of the state it starts in.
        int lastStyle = StyleOf(MakeColourIndex((stateIn & kInBlockComment) ? theIdeLexer.comments : theIdeLexer.plain));
        for (std::size_t b = 0; b < m_blocks.size(); ++b) {
            const long from = lineStart + m_blocks[b].column;
            // A block runs to the column of the next, the last one to the line's end. With
            // lineStart 20, lineEnd 30 and blocks at columns 0 and 4, bytes 20 to 23 get the first
            // style and 24 to 29 the second.
            const long to = b + 1 < m_blocks.size() ? lineStart + m_blocks[b + 1].column : lineEnd;
            lastStyle = StyleOf(m_blocks[b].colour);
            for (long p = from; p < to && p < lineEnd; ++p)
                styles[p] = static_cast<char>(lastStyle);
        }
        // The line-end characters lie outside what ColourLine saw, but need a style byte too; they
        // take the last one used.
        for (long p = lineEnd; p < nextStart; ++p)
            styles[p] = static_cast<char>(lastStyle);
        // Read back by a later call that starts on the next line.
        Send(view, QsciScintillaBase::SCI_SETLINESTATE, static_cast<unsigned long>(line), static_cast<long>(state));
    }
    // Sets the position from which the next message applies its bytes, one for each byte of the
    // range.
    startStyling(static_cast<int>(rangeStart));
    view->SendScintilla(QsciScintillaBase::SCI_SETSTYLINGEX, static_cast<unsigned long>(rangeEnd - rangeStart), styles);
}
