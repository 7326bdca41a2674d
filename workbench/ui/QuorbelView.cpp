#include "workbench/ui/QuorbelView.h"

#include <QAccessibleWidget>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QWheelEvent>

#include <algorithm>

#include "workbench/ui/QuorbelDocument.h"
#include "workbench/ui/QuorbelLexer.h"
#include "workbench/ui/QuorbelText.h"
#include "workbench/ui/SettingsDialog.h"
#include "workbench/IdeLexer.h"
#include "workbench/IdeSettings.h"
#include "workbench/SearchWord.h"
#include "workbench/WorkbenchUi.h"

namespace {

QColor Inverted(Rgb rgb)
{
    const QColor colour = ColourOfRgb(rgb);
    return QColor(255 - colour.red(), 255 - colour.green(), 255 - colour.blue());
}

constexpr int kTabWidth = 8;

// The editor's own accessible interface tells every caret move as a character offset counted
// from the start of the text, which costs a pass over the whole text after each keystroke. The
// views are described as plain editable text instead.
QAccessibleInterface* PlainViewAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String("QuorbelView") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::EditableText);
    return nullptr;
}

// Installed after the editor's own factory (made with the first editor), so it is asked first.
void InstallPlainViewAccessible()
{
    static const bool installed = [] {
        QAccessible::installFactory(PlainViewAccessible);
        return true;
    }();
    (void)installed;
}

}  // namespace

QuorbelView::QuorbelView(QuorbelDocument* document, QWidget* parent)
    : QsciScintilla(parent), m_document(document), m_lexer(new QuorbelLexer(this))
{
    InstallPlainViewAccessible();
    setDocument(document->Handle());
    setUtf8(document->IsUtf8());
    setEolMode(static_cast<EolMode>(document->EolMode()));
    document->AddView(this);
    setTabWidth(kTabWidth);
    setAutoIndent(true);
    setMarginWidth(1, 0);
    setMarginLineNumbers(0, true);
    setFrameShape(QFrame::NoFrame);
    IgnoreModificationNotices(*this);
    // The horizontal scroll range follows the longest line shown, not a fixed width.
    SendScintilla(SCI_SETSCROLLWIDTH, 1UL);
    SendScintilla(SCI_SETSCROLLWIDTHTRACKING, 1UL);
    // A pixel above and below each line keeps underscores from being cut off.
    SendScintilla(SCI_SETEXTRAASCENT, 1UL);
    SendScintilla(SCI_SETEXTRADESCENT, 1UL);
    m_font = CodeFont(EditorFaceName(theIdeSettings.FontName), ViewFontSize(theIdeSettings.FontSize));
    ApplyLexerSettings();
    connect(this, &QsciScintilla::cursorPositionChanged, this, [this] { emit PositionChanged(PositionText()); });
    // The editor's own line-count notice needs the modification notices switched off above; the
    // update after each change serves, the line count being at hand.
    connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, &QuorbelView::UpdateLineNumberMargin);
}

void QuorbelView::UpdateLineNumberMargin()
{
    // Room for five digits at least, so that typing rarely makes the text jump sideways.
    constexpr qsizetype kMinDigits = 5;
    const int digits = static_cast<int>(std::max(kMinDigits, QString::number(lines()).size()));
    if (digits == m_lineNumberDigits)
        return;
    m_lineNumberDigits = digits;
    setMarginWidth(0, QString(digits, QLatin1Char('0')));
}

QuorbelView::~QuorbelView()
{
    if (m_document)
        m_document->RemoveView(this);
}

void IgnoreModificationNotices(QsciScintilla& editor)
{
    // Each modification notice makes the editor count the characters from the start of the text
    // up to the change (for accessibility), and the styling sends one per line: nothing here
    // listens to them; the modified state and the styling come by notices of their own.
    editor.SendScintilla(QsciScintillaBase::SCI_SETMODEVENTMASK, 0UL);
}

QuorbelDocument* QuorbelView::Document() const
{
    return m_document.data();
}

void QuorbelView::ApplySettingsFont(int pointSize, const QString& face)
{
    m_font = CodeFont(face, pointSize > 0 ? pointSize : 1);
    ApplyLexerSettings();
}

void QuorbelView::ApplyLexerSettings()
{
    const IdeLexerSettings& s = theIdeLexer;
    m_lexer->Refresh(m_font);
    setLexer(m_lexer);
    const QColor background = ColourOfRgb(s.background);
    const QColor plain = ColourOfRgb(s.plain.colour);
    SendScintilla(SCI_STYLESETBACK, static_cast<unsigned long>(STYLE_DEFAULT), background);
    SendScintilla(SCI_STYLESETFORE, static_cast<unsigned long>(STYLE_DEFAULT), plain);
    setSelectionBackgroundColor(Inverted(s.background));
    setSelectionForegroundColor(Inverted(s.plain.colour));
    setCaretForegroundColor(plain);
    setCaretWidth(2);
    setMarginsBackgroundColor(palette().color(QPalette::Button));
    setMarginsForegroundColor(palette().color(QPalette::ButtonText));
    QFont marginFont = m_font;
    marginFont.setPointSize(std::max(6, m_font.pointSize() - 1));
    setMarginsFont(marginFont);
    m_lineNumberDigits = 0;
    UpdateLineNumberMargin();
    // Everything is coloured again as it comes into view.
    SendScintilla(SCI_STARTSTYLING, 0UL, 0L);
    viewport()->update();
}

void QuorbelView::WordHelp()
{
    const std::string word = TextFromQt(selectedText());
    if (word.empty()) {
        ShowWorkbenchMessage(kSelectWordText);
        return;
    }
    ShowWordHelp(word);
}

long QuorbelView::PositionOf(int line, int column) const
{
    return SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line)) + column;
}

bool QuorbelView::SearchWord(const QString& typed, SearchFocus focus)
{
    std::string word = TextFromQt(typed);
    // A word with a character the code page lacks stays UTF-8, which such a document never holds.
    if (!isUtf8())
        EncodeWindows1252(TextFromQt(typed), word);
    const long length = SendScintilla(SCI_GETLENGTH);
    const auto* text = reinterpret_cast<const char*>(SendScintilla(SCI_GETCHARACTERPOINTER));
    TextPoint start;
    if (!::SearchWord(theSearchState.toolbar, std::string_view(text, static_cast<std::size_t>(length)), word, start))
        return false;
    const long from = PositionOf(start.line, start.column);
    SendScintilla(SCI_SETSEL, static_cast<unsigned long>(from), from + static_cast<long>(word.size()));
    SendScintilla(SCI_SCROLLCARET);
    if (focus == SearchFocus::View)
        setFocus();
    return true;
}

std::optional<TextRange> QuorbelView::FindInRange(const FindOptions& options, std::size_t from, std::size_t to)
{
    // As the editor takes a text it is given: UTF-8, or Latin-1 for a document that is not UTF-8.
    const QString text = TextToQt(options.text);
    const QByteArray bytes = isUtf8() ? text.toUtf8() : text.toLatin1();
    const int flags = (options.matchCase ? SCFIND_MATCHCASE : 0) | (options.wholeWord ? SCFIND_WHOLEWORD : 0);
    SendScintilla(SCI_SETSEARCHFLAGS, flags);
    SendScintilla(SCI_SETTARGETSTART, static_cast<unsigned long>(from));
    SendScintilla(SCI_SETTARGETEND, static_cast<unsigned long>(to));
    const long found = SendScintilla(SCI_SEARCHINTARGET, static_cast<unsigned long>(bytes.size()), bytes.constData());
    if (found < 0)
        return std::nullopt;
    return TextRange{static_cast<std::size_t>(SendScintilla(SCI_GETTARGETSTART)),
                     static_cast<std::size_t>(SendScintilla(SCI_GETTARGETEND))};
}

void QuorbelView::ShowMatch(std::size_t start, std::size_t end)
{
    const long first = SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(start));
    const long last = SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(end));
    for (long line = first; line <= last; ++line)
        SendScintilla(SCI_ENSUREVISIBLEENFORCEPOLICY, static_cast<unsigned long>(line));
    SendScintilla(SCI_SETSEL, static_cast<unsigned long>(start), static_cast<long>(end));
}

void QuorbelView::SelectLine(int lineNumber)
{
    const int count = lines();
    const int line = std::clamp(lineNumber - 1, 0, std::max(0, count - 1));
    const long start = PositionOf(line, 0);
    const long end = line + 1 < count ? PositionOf(line + 1, 0)
                                      : SendScintilla(SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
    // The anchor at the end, so the caret stands at the line's start.
    SendScintilla(SCI_SETSEL, static_cast<unsigned long>(end), start);
    ensureLineVisible(line);
    setFocus();
}

QString QuorbelView::PositionText() const
{
    const long position = SendScintilla(SCI_GETCURRENTPOS);
    const long line = SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(position));
    const long column = SendScintilla(SCI_GETCOLUMN, static_cast<unsigned long>(position));
    return QStringLiteral("Ln %1, Col %2").arg(line + 1).arg(column + 1);
}

void QuorbelView::wheelEvent(QWheelEvent* event)
{
    const int delta = event->angleDelta().y();
    if (delta != 0)
        SendScintilla(SCI_LINESCROLL, 0UL, delta < 0 ? 1L : -1L);
    QsciScintilla::wheelEvent(event);
}

void QuorbelView::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
}
