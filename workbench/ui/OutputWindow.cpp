#include "workbench/ui/OutputWindow.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>

#include "grlib/ui/GrPaneFont.h"
#include "workbench/ui/QuorbelLexer.h"
#include "workbench/ui/QuorbelText.h"
#include "workbench/LexerColours.h"
#include "workbench/ToolRun.h"

namespace {

// Colour numbers of the output: text 2 (green) on background 0 (black).
constexpr std::uint8_t kTextColour = 2;
constexpr std::uint8_t kBackgroundColour = 0;

}  // namespace

OutputWindow::OutputWindow(QWidget* parent) : QPlainTextEdit(parent)
{
    setReadOnly(true);
    setUndoRedoEnabled(false);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    // Tool messages line up in columns: the desktop's fixed font, or a fixed-pitch one where the
    // desktop's is not, as in every pane that shows code.
    setFont(GrDesktopFixedFont());
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QPalette colours = palette();
    colours.setColor(QPalette::Base, ColourOfRgb(ColourFromNumber(kBackgroundColour)));
    colours.setColor(QPalette::Text, ColourOfRgb(ColourFromNumber(kTextColour)));
    setPalette(colours);
}

void OutputWindow::SetText(const std::string& text)
{
    setPlainText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    moveCursor(QTextCursor::End);
}

void OutputWindow::Clear()
{
    clear();
}

void OutputWindow::ApplyChange(const OutputChange& change)
{
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    for (std::size_t i = 0; i < change.eraseCount && !cursor.atStart(); ++i)
        cursor.deletePreviousChar();
    if (!change.text.empty())
        cursor.insertText(QString::fromUtf8(change.text.data(), static_cast<qsizetype>(change.text.size())));
    setTextCursor(cursor);
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

QString OutputWindow::LineAt(const QPoint& pos) const
{
    return cursorForPosition(pos).block().text().left(static_cast<qsizetype>(kMessageLineLimit));
}

bool OutputWindow::event(QEvent* event)
{
    // The main window's Copy and Select All shortcuts act on the editor: keep these keys here.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::SelectAll)) {
            event->accept();
            return true;
        }
    }
    return QPlainTextEdit::event(event);
}

void OutputWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        emit StopRequested();
        return;
    }
    if (event->matches(QKeySequence::Copy)) {
        copy();
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void OutputWindow::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QPlainTextEdit::mouseDoubleClickEvent(event);
        return;
    }
    event->accept();
    const QPoint at = event->position().toPoint();
    // Under make -C the messages name files relative to the folder make reported entering.
    const std::string folder =
        MakeDirectoryAt(TextFromQt(toPlainText()), static_cast<std::size_t>(cursorForPosition(at).blockNumber()));
    emit LineDoubleClicked(TextToQt(MessageLineInFolder(TextFromQt(LineAt(at)), folder)));
}
