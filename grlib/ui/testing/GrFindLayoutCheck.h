/*
 * Inspects a shown dialog and returns one line of text for each departure from the expected
 * layout: a single vertical button column at the right, starting near the top, and every check box
 * in an Options group that includes Match case. Positions are converted to the dialog's
 * coordinates so that widgets at different nesting depths can be compared. The dialog must be
 * visible and laid out beforehand, because hidden widgets are left out of the column test.
 */
#pragma once
// For window tests: what a find dialog's layout does differently from the suite's one find layout
// (GrFindLayout.h), as a user would see it on the shown dialog. Empty when it follows it.
#include <QAbstractButton>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QStringList>

inline QStringList GrFindLayoutDeviations(QDialog& dialog)
{
    QStringList found;
    const QList<QDialogButtonBox*> boxes = dialog.findChildren<QDialogButtonBox*>();
    // The later tests measure against one box, so with none or several the function stops here.
    if (boxes.size() != 1)
        return {QStringLiteral("%1 button boxes").arg(boxes.size())};
    QDialogButtonBox* buttons = boxes.front();
    if (buttons->orientation() != Qt::Vertical)
        found << QStringLiteral("the buttons are not in one column");
    const QRect buttonsAt(buttons->mapTo(&dialog, QPoint(0, 0)), buttons->size());
    for (QWidget* widget : dialog.findChildren<QWidget*>()) {
        // The box's own buttons and the containers around it overlap the column by nature, so they
        // are left out.
        if (!widget->isVisible() || widget == buttons || buttons->isAncestorOf(widget) || widget->isAncestorOf(buttons))
            continue;
        const QRect at(widget->mapTo(&dialog, QPoint(0, 0)), widget->size());
        // QRect::right() is the last pixel inside: a widget at 0 with width 300 ends at 299 and
        // clears a column starting at 300.
        if (at.right() >= buttonsAt.left())
            found << QStringLiteral("%1 reaches into the button column").arg(widget->objectName().isEmpty()
                                                                                   ? QLatin1String(widget->metaObject()->className())
                                                                                   : widget->objectName());
    }
    // value(0) gives null for a box without buttons; the loop then does not run, and the test
    // after it checks for null.
    QAbstractButton* first = buttons->buttons().value(0);
    for (QAbstractButton* button : buttons->buttons()) {
        if (button->mapTo(&dialog, QPoint(0, 0)).y() < first->mapTo(&dialog, QPoint(0, 0)).y())
            first = button;
    }
    // In a dialog 300 high, the topmost button may start at 100 but not at 101.
    if (first && first->mapTo(&dialog, QPoint(0, 0)).y() > dialog.height() / 3)
        found << QStringLiteral("the buttons do not start at the top");
    bool matchCase = false;
    for (QCheckBox* box : dialog.findChildren<QCheckBox*>()) {
        // Only the direct parent counts, so a check box in a plain widget inside the group is
        // reported.
        auto* group = qobject_cast<QGroupBox*>(box->parentWidget());
        if (!group || group->title() != QStringLiteral("Options"))
            found << QStringLiteral("\"%1\" is not inside the Options group").arg(box->text());
        // The text is compared with its mnemonic, so "Match case" without the "&" does not count.
        matchCase |= box->text() == QStringLiteral("Match &case");
    }
    if (!matchCase)
        found << QStringLiteral("no Match case");
    return found;
}
