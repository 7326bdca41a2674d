#pragma once
#include <Qsci/qscilexercustom.h>

#include <QByteArray>
#include <QFont>

#include <array>
#include <unordered_map>
#include <vector>

#include "workbench/SyntaxColouring.h"

// Colours a source view through the engine's ColourLine with the lexer settings in use. Each line's
// end state (inside a block comment or not) is kept as the line's state in the document, so a line
// is coloured from the state of the line before it, and an edit that opens or closes a block
// comment recolours the lines below it as they are drawn.
//
// Every colour index the colouring hands out (an RGB value and a bold flag) gets a style of its
// own, made when it is first met.
class QuorbelLexer : public QsciLexerCustom {
    Q_OBJECT
public:
    explicit QuorbelLexer(QObject* parent = nullptr);

    const char* language() const override { return "Quorbel"; }
    QString description(int style) const override;
    void styleText(int start, int end) override;

    // Takes the lexer settings in use and `font` again: every style is made anew.
    void Refresh(const QFont& font);
    // The colour index that `style` draws; 0 for a style that was never made.
    ColourIndex ColourOfStyle(int style) const;
    // The style of `colour`, made when it is new.
    int StyleOf(ColourIndex colour);

private:
    void DefineStyle(int style, ColourIndex colour);

    QFont m_font;
    std::unordered_map<ColourIndex, int> m_styleOf;
    std::array<ColourIndex, 256> m_colourOf{};
    std::array<bool, 256> m_isDefined{};
    int m_nextStyle = 0;
    std::vector<TextBlock> m_blocks;
    QByteArray m_styles;
};

// QColor of an RGB value of the lexer colours (red in the low byte).
QColor ColourOfRgb(Rgb rgb);
