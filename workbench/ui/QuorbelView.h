#pragma once
#include <Qsci/qsciscintilla.h>

#include <QPointer>
#include <QString>

#include <cstddef>
#include <optional>
#include <string>

#include "workbench/SearchWord.h"

class QuorbelDocument;
class QuorbelLexer;

// A view of a source document: the editor with Quorbel's colouring, the font of the settings,
// no context menu, one extra line per wheel turn, and the view's own commands (word help, the
// toolbar's search word, selecting the line a tool's message names).
class QuorbelView : public QsciScintilla {
    Q_OBJECT
public:
    explicit QuorbelView(QuorbelDocument* document, QWidget* parent = nullptr);
    ~QuorbelView() override;

    QuorbelDocument* Document() const;
    QuorbelLexer* Lexer() const { return m_lexer; }

    // The editor font: `face` at `pointSize` (the settings' size masked to five bits).
    void ApplySettingsFont(int pointSize, const QString& face);
    // Takes the lexer settings in use: colours of the text, background, selection, margins and
    // caret, then recolours the text.
    void ApplyLexerSettings();

    // WordHelp: the help of the selected word; "please select a word" without a selection.
    void WordHelp();
    // Where the keyboard focus goes after the toolbar's search found its word: into the view, or
    // staying where it is (the search box, so that the next Enter finds the next occurrence).
    enum class SearchFocus { View, Keep };
    // The toolbar's search for `word` from the shared search position; true when found (the
    // match is selected and scrolled into view). The word is taken in the document's encoding:
    // UTF-8, or Windows-1252 for a document that is not UTF-8.
    bool SearchWord(const QString& word, SearchFocus focus = SearchFocus::View);
    // Find Next's look into one stretch of the text (FindInRange of FindNextWrapping): the text of
    // `options` in the document's encoding, downwards from `from` to `to`, or upwards when `from`
    // > `to`, by the editor's own case and word rules.
    std::optional<TextRange> FindInRange(const FindOptions& options, std::size_t from, std::size_t to);
    // Selects the text from `start` to `end`, the caret at its end, its lines scrolled into view.
    void ShowMatch(std::size_t start, std::size_t end);
    // Selects the whole line `lineNumber` (from 1; below 1 the first line, beyond the end the
    // last), the caret at its start, scrolled into view.
    void SelectLine(int lineNumber);
    // The caret's line and column (from 1, tabs expanded) as the status bar shows them.
    QString PositionText() const;
    // The byte offset of a line and byte column, as the engine counts them.
    long PositionOf(int line, int column) const;

signals:
    void PositionChanged(const QString& text);

protected:
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // The line-number margin as wide as the last line's number needs.
    void UpdateLineNumberMargin();

    QPointer<QuorbelDocument> m_document;
    QuorbelLexer* m_lexer;
    QFont m_font;
    int m_lineNumberDigits = 0;  // the margin's width in digits; 0: to be set
};

// Switches off the editor's notices of each text change, which would cost a pass over the text.
void IgnoreModificationNotices(QsciScintilla& editor);

inline constexpr const char* kSelectWordText = "please select a word";
