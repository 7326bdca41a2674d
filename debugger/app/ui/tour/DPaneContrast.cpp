/*
 * Reads text and background colours off live widgets and turns each pair whose contrast falls
 * below its threshold into one line of text, so an empty list means that nothing measured fell
 * short. One entry point goes through the main window's panes by type and uses the colours they
 * draw with, which partly come from the frame's settings; the other goes through the visible
 * widgets of any window and knows only their palettes. Both feed a local collector and return its
 * list, so calls share no state.
 */
#include "debugger/app/ui/tour/DPaneContrast.h"

#include <QAbstractButton>
#include <QLabel>
#include <QWidget>

#include "debugger/app/ui/panes/DMemView.h"
#include "debugger/app/ui/panes/DRegView.h"
#include "debugger/app/ui/panes/DWatchPane.h"
#include "debugger/app/ui/panes/PaneLook.h"
#include "grlib/GrFontAndColor.h"
#include "grlib/ui/GrPaneColors.h"
#include "grlib/ui/GrScrollView.h"
#include "grlib/ui/GrViewMaster.h"

namespace pane_contrast {
namespace {

// Keeps only the failures, in the order they were measured. Equal lines are not merged, so a pane
// found twice is reported twice.
class Findings {
public:
    void Measure(const QString& pane, const char* role, const QColor& text, const QColor& background,
                 double least = kGrReadableContrast)
    {
        const double ratio = GrContrastRatio(text, background);
        // A ratio equal to the threshold passes. The test uses the unrounded ratio while the
        // message shows two decimals: with a threshold of 4.5, a ratio of 4.498 fails and is
        // printed as 4.50:1. Each arg() call fills the lowest numbered places still open, so the
        // calls must stay in the order of the message.
        if (ratio < least)
            m_failures << QStringLiteral("%1 %2: %3:1 (%4 on %5)")
                              .arg(pane, QLatin1String(role))
                              .arg(ratio, 0, 'f', 2)
                              .arg(text.name(), background.name());
    }
    // The selection as the text panes and the watch tree draw it.
    void MeasureSelection(const QString& pane, const QPalette& palette)
    {
        const GrSelectionColors selection = GrReadableSelection(palette);
        Measure(pane, "selection", selection.text, selection.background);
    }
    QStringList Result() const { return m_failures; }

private:
    QStringList m_failures;
};

// The pane's class, with the tab that shows it where there is one ("DTextPane in Output").
QString NameOf(const QWidget& widget)
{
    QString name = QString::fromLatin1(widget.metaObject()->className());
    // Climbs from the widget towards the window and looks for a tab widget that is the direct
    // parent of the current widget and also lists it as a view. The start counts as well, so a
    // pane that is itself a tab's view is matched on the first turn. The cast accepts the null
    // parent of a top-level widget, which just ends the climb with the bare class name.
    for (const QWidget* w = &widget; w; w = w->parentWidget()) {
        auto* tabs = qobject_cast<const GrViewMaster*>(w->parentWidget());
        if (!tabs)
            continue;
        for (int i = 0; i < tabs->TabCount(); ++i) {
            if (tabs->ViewAt(i) == w)
                return name + QStringLiteral(" in ") + QString::fromStdString(tabs->Model().Title(i));
        }
    }
    return name;
}

// Colour 1 is the ordinary text and is measured in any case. Colours 2 and 3 are measured only
// where the settings hold one.
void MeasureColours(Findings& findings, const QString& pane, const QPalette& palette, const GrFontAndColor& look)
{
    const QColor base = palette.color(QPalette::Base);
    findings.Measure(pane, "text", GrPaneTextColor(palette, look, 1), base);
    if (look.HasColor(2))
        findings.Measure(pane, "highlight", GrPaneTextColor(palette, look, 2), base);
    if (look.HasColor(3))
        findings.Measure(pane, "mixed", GrPaneTextColor(palette, look, 3), base);
}

}  // namespace

QStringList Failures(QWidget& mainWindow, CMainFrame& frame)
{
    Findings findings;
    // findChildren searches the whole tree below the window and includes hidden widgets, so panes
    // in tabs that are not in front are measured without switching to them.
    for (GrScrollView* view : mainWindow.findChildren<GrScrollView*>()) {
        const QString pane = NameOf(*view);
        const QColor base = view->palette().color(QPalette::Base);
        findings.Measure(pane, "text", view->TextColor(1), base);
        findings.Measure(pane, "highlight", view->TextColor(2), base);
        findings.Measure(pane, "mixed", view->TextColor(3), base);
        findings.MeasureSelection(pane, view->palette());
    }
    // The register and memory panes are measured from their settings category and palette, where
    // the scroll views above are asked for their colours directly.
    for (DRegView* view : mainWindow.findChildren<DRegView*>())
        MeasureColours(findings, NameOf(*view), view->palette(),
                       pane_look::Settings(frame, pane_look::Category::Registers));
    for (DMemView* view : mainWindow.findChildren<DMemView*>())
        MeasureColours(findings, NameOf(*view), view->palette(), pane_look::Settings(frame, pane_look::Category::Memory));
    for (DWatchTreeWidget* tree : mainWindow.findChildren<DWatchTreeWidget*>()) {
        const QPalette& palette = tree->palette();
        findings.Measure(NameOf(*tree), "text", palette.color(QPalette::Text), palette.color(QPalette::Base));
        findings.Measure(NameOf(*tree), "changed", tree->HighlightColour(), palette.color(QPalette::Base));
        findings.MeasureSelection(NameOf(*tree), palette);
    }
    // The tab strip draws the current tab's name on Base, the others' on Button.
    for (GrViewMaster* tabs : mainWindow.findChildren<GrViewMaster*>()) {
        const QPalette& palette = tabs->palette();
        findings.Measure(NameOf(*tabs), "current tab", palette.color(QPalette::Text), palette.color(QPalette::Base));
        findings.Measure(NameOf(*tabs), "other tab", palette.color(QPalette::ButtonText), palette.color(QPalette::Button));
        // The mark touches both the strip and the current tab, so it is measured against Button
        // here and against Base below. It is a shape and not text, hence a threshold of its own.
        findings.Measure(NameOf(*tabs), "current tab mark", tabs->CurrentTabMark(), palette.color(QPalette::Button),
                         kGrDistinctContrast);
        findings.Measure(NameOf(*tabs), "current tab mark", tabs->CurrentTabMark(), palette.color(QPalette::Base),
                         kGrDistinctContrast);
    }
    return findings.Result();
}

QStringList WindowFailures(QWidget& window)
{
    Findings findings;
    QList<QWidget*> widgets = window.findChildren<QWidget*>();
    // findChildren leaves out the window it is called on, so that is put in front by hand.
    widgets.prepend(&window);
    for (QWidget* widget : widgets) {
        // A disabled control's greyed text need not read (it offers nothing).
        if (!widget->isVisible() || !widget->isEnabled())
            continue;
        const QPalette& palette = widget->palette();
        const QString name = QString::fromLatin1(widget->metaObject()->className()) +
                             (widget->objectName().isEmpty() ? QString() : QLatin1Char(' ') + widget->objectName());
        // The text only serves to tell widgets of one class apart in the report. A widget that is
        // neither a label nor a button gets an empty text here and is still measured.
        const QString text = [widget] {
            if (auto* label = qobject_cast<QLabel*>(widget))
                return label->text();
            if (auto* button = qobject_cast<QAbstractButton*>(widget))
                return button->text();
            return QString();
        }();
        // A button with object name "ok" and the text "Save" is reported as: QPushButton ok "Save"
        // text. The roles are asked of the widget because a widget without a background role of
        // its own takes its parent's, so fixed roles would measure the wrong pair.
        findings.Measure(text.isEmpty() ? name : name + QStringLiteral(" \"") + text.trimmed() + QLatin1Char('"'),
                         "text", palette.color(widget->foregroundRole()), palette.color(widget->backgroundRole()));
    }
    return findings.Result();
}

}  // namespace pane_contrast
