#pragma once
#include <QColor>
#include <QPalette>

class GrFontAndColor;

// The colours a pane draws its text in, readable on light and dark desktop themes alike. A colour
// the user chose in the Fonts and Colors dialog is drawn as chosen; a colour left at its default
// follows the palette: the palette's text colour, a red for highlights and a grey for mixed text,
// each made as strong as reading needs on the palette's Base.

// WCAG 2 relative luminance: 0 black .. 1 white.
double GrRelativeLuminance(const QColor& color);
// WCAG 2 contrast ratio of two colours: 1 (none) .. 21 (black on white).
double GrContrastRatio(const QColor& a, const QColor& b);
// The least contrast normal-size text needs against its background to read (WCAG level AA).
constexpr double kGrReadableContrast = 4.5;

// The least contrast a mark needs to set a control apart from its neighbours (WCAG non-text
// contrast): the current tab's mark against the tabs around it.
constexpr double kGrDistinctContrast = 3.0;

// `wanted` moved step by step toward `text` until it reads on `background` (at most `text`).
QColor GrReadableOn(const QColor& background, const QColor& text, const QColor& wanted);
// The red of changed values, the address column and breakpoint marks on the palette's Base.
QColor GrHighlightRed(const QPalette& palette);
// The selection: the palette's highlighted text on its highlight, the highlight darkened (or
// lightened) as far as the text needs to read on it.
struct GrSelectionColors {
    QColor text;
    QColor background;
};
GrSelectionColors GrReadableSelection(const QPalette& palette);
// The bar along the current tab of a tab strip: the palette's highlight, lightened on a dark
// palette (darkened on a light one) until it stands out by kGrDistinctContrast from both the
// current tab's Base and the other tabs' Button.
QColor GrCurrentTabMark(const QPalette& palette);
// Colour `index` (1 normal, 2 highlight, 3 mixed) of a pane's settings for text on the palette's Base.
QColor GrPaneTextColor(const QPalette& palette, const GrFontAndColor& settings, int index);

// A dark desktop palette like those of the common dark themes: the screenshot tour's dark run and
// the tests of readable colours use it.
QPalette GrDarkPalette();
