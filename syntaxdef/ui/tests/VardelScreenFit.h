#pragma once
// Vardel's dialog, the whole program, on the test's screen with a 12-point desktop font: placed as
// the program places it, all of it, frame included, lies inside the screen's work area, and its
// buttons are in sight and take clicks. Its controls keep their sizes, so that no text is cut, and
// scroll into sight: every label and button shows its whole text and can be reached by Tab and by
// scrolling. The section buttons stand beside their fields, or under them on a narrow screen.
#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "grlib/ui/GrWindowFit.h"
#include "syntaxdef/LexSettings.h"
#include "syntaxdef/SectionModel.h"
#include "syntaxdef/tests/VardelUiFake.h"
#include "syntaxdef/ui/CVardelDlg.h"
#include "workbench/IdeLexer.h"
#include "workbench/WorkbenchPaths.h"

namespace vardel_screen {

// Where `widget` shows inside `dialog`: its rectangle cut to what its scroll area shows of it.
QRect ShownPart(const QWidget& widget, const QDialog& dialog)
{
    QRect shown(widget.mapTo(&dialog, QPoint(0, 0)), widget.size());
    for (const QWidget* parent = widget.parentWidget(); parent && parent != &dialog; parent = parent->parentWidget())
        if (parent->objectName() == QLatin1String("qt_scrollarea_viewport"))
            shown &= QRect(parent->mapTo(&dialog, QPoint(0, 0)), parent->size());
    return shown & dialog.rect();
}

bool IsWhollyShown(const QWidget& widget, const QDialog& dialog)
{
    return ShownPart(widget, dialog) == QRect(widget.mapTo(&dialog, QPoint(0, 0)), widget.size());
}

// Why `widget`'s text is cut, or empty when it shows whole.
QString Clipped(const QWidget& widget)
{
    QString text;
    int room = 0;
    int needed = 0;
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
        text = label->text();
        QString shown = text;
        shown.remove(QLatin1Char('&'));
        if (label->wordWrap()) {
            // A label that wraps its text shows it whole when it is as high as its lines.
            if (label->height() >= label->heightForWidth(label->width()))
                return {};
            return QStringLiteral("\"%1\": %2 px high of %3 px")
                .arg(text)
                .arg(label->height())
                .arg(label->heightForWidth(label->width()));
        }
        room = label->contentsRect().width() - 2 * label->margin() - 2 * label->indent();
        needed = label->fontMetrics().horizontalAdvance(shown);
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) {
        text = button->text();
        room = button->width();
        needed = button->sizeHint().width();
    } else if (const auto* group = qobject_cast<const QGroupBox*>(&widget)) {
        text = group->title();
        room = group->width();
        needed = group->fontMetrics().horizontalAdvance(text);
    } else {
        return {};
    }
    if (needed <= room && widget.height() >= widget.fontMetrics().height())
        return {};
    return QStringLiteral("\"%1\": %2 px of %3 px wide, %4 px high")
        .arg(text)
        .arg(room)
        .arg(needed)
        .arg(widget.height());
}

}  // namespace vardel_screen

// How the dialog is expected to lay out on the test's screen.
enum class VardelFit {
    ButtonsBeside,      // each section button beside its field, nothing scrolls
    ButtonsUnder,       // the section buttons under the fields, nothing scrolls
    ButtonsUnderScroll  // under, and still too big: the controls scroll
};

// Opens the dialog on a screen whose work area is `screen` and checks it.
inline void CheckVardelOnScreen(QSize screen, VardelFit fit)
{
    const bool buttonsUnder = fit != VardelFit::ButtonsBeside;
    using namespace vardel_screen;
    const QRect workArea = QGuiApplication::primaryScreen()->availableGeometry();
    QCOMPARE(workArea.size(), screen);
    QCOMPARE(QApplication::font().pointSize(), 12);
    QTemporaryDir folder;
    QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("ini")));
    SetStartDirectory(folder.path().toStdString());
    ClearSectionModel();
    ResetLexSettings();
    ResetIdeLexer();
    RecordingVardelUi questions;
    {
        CVardelDlg dialog(questions);
        GrCentreInsideWorkArea(dialog);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTRY_VERIFY(workArea.contains(dialog.frameGeometry()));
        QVERIFY(dialog.frameGeometry() != dialog.geometry());
        // Set, the picture of the dialog as it opens goes to that file.
        if (qEnvironmentVariableIsSet("VARDEL_PICTURE"))
            dialog.grab().save(qEnvironmentVariable("VARDEL_PICTURE"));
        // The dialog's own buttons are in sight at once.
        for (QPushButton* button : dialog.findChild<QDialogButtonBox*>()->findChildren<QPushButton*>())
            QVERIFY2(IsWhollyShown(*button, dialog), qPrintable(button->text()));
        // No label, button or group title is cut.
        QList<QWidget*> texts;
        for (QWidget* widget : dialog.findChildren<QWidget*>()) {
            if (!widget->isVisibleTo(&dialog) || !(qobject_cast<QLabel*>(widget) ||
                                                   qobject_cast<QAbstractButton*>(widget) ||
                                                   qobject_cast<QGroupBox*>(widget)))
                continue;
            texts.append(widget);
            const QString clipped = Clipped(*widget);
            QVERIFY2(clipped.isEmpty(), qPrintable(clipped));
        }
        QVERIFY(texts.size() >= 30);
        // The section buttons beside their fields or under all of them.
        auto* update = dialog.findChild<QWidget*>(QStringLiteral("updateSection"));
        auto* colour = dialog.findChild<QWidget*>(QStringLiteral("sectionColour"));
        auto* groups = dialog.findChild<QWidget*>(QStringLiteral("sectionGroups"));
        const int updateTop = update->mapTo(&dialog, QPoint(0, 0)).y();
        if (buttonsUnder)
            QVERIFY(updateTop > groups->mapTo(&dialog, QPoint(0, groups->height())).y());
        else
            QVERIFY(qAbs(updateTop + update->height() / 2 - colour->mapTo(&dialog, QPoint(0, colour->height() / 2)).y()) <= 2);
        // Each of them scrolls into sight whole.
        auto* content = dialog.findChild<QScrollArea*>(QStringLiteral("content"));
        QVERIFY(content);
        // On this screen the controls show whole without scrolling: the buttons move under their
        // fields rather than scroll sideways, and the window is high enough for all of them.
        const bool scrolls =
            content->horizontalScrollBar()->isVisible() || content->verticalScrollBar()->isVisible();
        QCOMPARE(scrolls, fit == VardelFit::ButtonsUnderScroll);
        for (QWidget* widget : texts) {
            content->ensureWidgetVisible(widget, 0, 0);
            QVERIFY2(IsWhollyShown(*widget, dialog), qPrintable(widget->property("text").toString()));
        }
        // Tab brings every control it stops at into sight, from the first to the last.
        content->ensureWidgetVisible(dialog.findChild<QWidget*>(QStringLiteral("loadLexFile")), 0, 0);
        QList<QWidget*> reached;
        for (int press = 0; press < 60 && !reached.contains(QApplication::focusWidget()); ++press) {
            QWidget* focus = QApplication::focusWidget();
            QVERIFY(focus);
            reached.append(focus);
            QVERIFY2(IsWhollyShown(*focus, dialog), qPrintable(focus->objectName()));
            QTest::keyClick(focus, Qt::Key_Tab);
        }
        // It stops at each of them, in reading order: down each column, a button beside its field
        // after the field, the buttons under the section fields after those fields.
        QStringList order;
        for (QWidget* widget : reached)
            order.append(widget->objectName());
        const QStringList expected =
            buttonsUnder ? QStringList{QStringLiteral("loadLexFile"),   QStringLiteral("sectionColour"),
                                       QStringLiteral("sectionName"),   QStringLiteral("sectionGroups"),
                                       QStringLiteral("updateSection"), QStringLiteral("addSection"),
                                       QStringLiteral("deleteSection"), QStringLiteral("viewSections"),
                                       QStringLiteral("about"),         QStringLiteral("close"),
                                       QStringLiteral("help")}
                         : QStringList{QStringLiteral("loadLexFile"),   QStringLiteral("sectionColour"),
                                       QStringLiteral("updateSection"), QStringLiteral("sectionName"),
                                       QStringLiteral("addSection"),    QStringLiteral("sectionGroups"),
                                       QStringLiteral("deleteSection"), QStringLiteral("viewSections"),
                                       QStringLiteral("about"),         QStringLiteral("close"),
                                       QStringLiteral("help")};
        int at = -1;
        for (const QString& name : expected) {
            const int found = order.indexOf(name);
            QVERIFY2(found > at, qPrintable(name + QStringLiteral(" in ") + order.join(QLatin1Char(' '))));
            at = found;
        }
        // Only the controls take Tab, not the area they scroll in.
        QCOMPARE(order.last(), QStringLiteral("help"));
        // A button scrolled into sight takes a click.
        auto* view = dialog.findChild<QPushButton*>(QStringLiteral("viewSections"));
        content->ensureWidgetVisible(view, 0, 0);
        QTest::mouseClick(view, Qt::LeftButton);
        QTRY_VERIFY(dialog.SectionView() && dialog.SectionView()->isVisible());
        dialog.SectionView()->close();
        QTRY_VERIFY(!dialog.SectionView());
        // Esc closes it: nothing was changed, nothing is asked.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QTRY_VERIFY(!dialog.isVisible());
    }
    ClearSectionModel();
    ResetLexSettings();
    ResetIdeLexer();
    ResetStartDirectory();
}

