#pragma once
// What a dialog must be on a small screen: all of it, its frame included, inside the work area; no
// control squeezed below the least size its layout gives it; and every button whole in sight and
// inside the work area, or, inside a scroll area, in an area large enough to scroll it into sight.
#include <QAbstractButton>
#include <QApplication>
#include <QLayout>
#include <QScreen>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStringList>
#include <QWidget>
#include <QtTest>

#include <algorithm>

namespace gr_dialog_fit {

inline QRect WorkArea()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// The scroll area `widget` lies in inside `dialog`; null when none.
inline const QScrollArea* ScrollAreaOf(const QWidget& widget, const QWidget& dialog)
{
    for (const QWidget* parent = widget.parentWidget(); parent && parent != &dialog; parent = parent->parentWidget())
        if (const auto* area = qobject_cast<const QScrollArea*>(parent))
            return area;
    return nullptr;
}

inline QString Describe(const QWidget& widget)
{
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget))
        if (!button->text().isEmpty())
            return QStringLiteral("button \"%1\"").arg(button->text());
    const QString name = widget.objectName().isEmpty() ? widget.toolTip() : widget.objectName();
    return QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(widget.metaObject()->className()), name);
}

// Why `dialog` does not fit the screen, one line each; empty when it does. Call once it shows
// and its place is settled.
inline QStringList Failures(const QWidget& dialog)
{
    QStringList failures;
    const QRect workArea = WorkArea();
    const QRect frame = dialog.frameGeometry();
    if (!workArea.contains(frame))
        failures << QStringLiteral("the window %1,%2 %3x%4 (frame included) is not inside the work area %5x%6")
                        .arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())
                        .arg(workArea.width()).arg(workArea.height());
    if (const QLayout* layout = dialog.layout()) {
        QSize least = layout->totalMinimumSize();
        // Wrapped texts need the more height the narrower they are.
        if (layout->hasHeightForWidth())
            least.setHeight(std::max(least.height(), layout->totalMinimumHeightForWidth(dialog.width())));
        if (least.width() > dialog.width() || least.height() > dialog.height())
            failures << QStringLiteral("its controls are squeezed: they need %1x%2 and have %3x%4")
                            .arg(least.width()).arg(least.height()).arg(dialog.width()).arg(dialog.height());
    }
    const QRect inside = dialog.rect();
    for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
        if (!button->isVisibleTo(&dialog) || button->window() != &dialog)
            continue;
        const QRect rect(button->mapTo(&dialog, QPoint(0, 0)), button->size());
        if (const QScrollArea* area = ScrollAreaOf(*button, dialog)) {
            // Scrolled into sight when the user gets to it: the area itself is in sight and has
            // room for the whole button.
            const QRect areaRect(area->mapTo(&dialog, QPoint(0, 0)), area->size());
            if (!inside.contains(areaRect) || area->viewport()->width() < button->width() ||
                area->viewport()->height() < button->height())
                failures << QStringLiteral("%1 cannot be scrolled into sight").arg(Describe(*button));
            continue;
        }
        if (!inside.contains(rect))
            failures << QStringLiteral("%1 at %2,%3 %4x%5 is cut by the window's edge")
                            .arg(Describe(*button)).arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
        else if (!workArea.contains(QRect(button->mapToGlobal(QPoint(0, 0)), button->size())))
            failures << QStringLiteral("%1 is off the screen").arg(Describe(*button));
        // A button made narrower than the style's least on purpose (a "<--" beside a field) keeps
        // that width.
        const QSize least = button->minimumSizeHint().boundedTo(button->maximumSize());
        if (button->width() < least.width() || button->height() < least.height())
            failures << QStringLiteral("%1 is squeezed to %2x%3 of %4x%5")
                            .arg(Describe(*button)).arg(button->width()).arg(button->height())
                            .arg(least.width()).arg(least.height());
    }
    return failures;
}

// With GR_DIALOG_PICTURES set to a folder, a picture of `dialog` goes there as <name>.png, for a
// person to look at.
inline void SavePictureIfAsked(QWidget& dialog, const QString& name)
{
    const QString folder = qEnvironmentVariable("GR_DIALOG_PICTURES");
    if (folder.isEmpty())
        return;
    QString file = name;
    file.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9-]+")), QStringLiteral("-"));
    dialog.grab().save(folder + QLatin1Char('/') + file + QStringLiteral(".png"));
}

// The dialog that is up: the active modal one, else the newest visible dialog window.
inline QWidget* ShownDialog()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    QWidget* found = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && (window->windowType() == Qt::Dialog))
            found = window;
    return found;
}

}  // namespace gr_dialog_fit

// Checks `dialog` once it shows and the desktop has framed it; a failure names the dialog and
// every fault found.
#define GR_VERIFY_DIALOG_FITS(dialog, name)                                                            \
    do {                                                                                               \
        QVERIFY(QTest::qWaitForWindowExposed(&(dialog)));                                              \
        QTRY_VERIFY2(gr_dialog_fit::Failures(dialog).isEmpty(),                                        \
                     qPrintable(QStringLiteral("%1: %2").arg(name, gr_dialog_fit::Failures(dialog).join("; ")))); \
    } while (false)
