// The entry and settings dialogs driven with real keys and clicks: fields filled, OK pressed, the
// command the interpreter received seen in its effect; a refused field keeps the dialog open.
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontInfo>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>
#include <QtTest>
#include <QTreeWidget>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "DialogWindowFixture.h"
#include "debugger/app/dialogs/DDialogMemory.h"
#include "debugger/app/dialogs/DAnimateDialogModel.h"
#include "debugger/app/dialogs/DEntryDialogModels.h"
#include "debugger/app/dialogs/DMemoryRegionDialogModel.h"
#include "debugger/app/dialogs/DSettingsDialogModels.h"
#include "debugger/app/dialogs/DWatchDialogModels.h"
#include "debugger/app/frame/DMenuRoute.h"
#include "debugger/app/ui/dialogs/DWatchDialogs.h"
#include "debugger/app/ui/dialogs/EntryDialogs.h"
#include "debugger/app/ui/dialogs/MemoryDialogs.h"
#include "debugger/app/ui/dialogs/SettingsDialogs.h"
#include "debugger/target/DBreakTable.h"
#include "grlib/GrStrings.h"
#include "grlib/ui/GrHistoryCombo.h"
#include "grlib/ui/GrPaneColors.h"
#include "grlib/ui/GrPaneFont.h"

namespace {

// Accepts a line edit itself or a widget that holds one, such as an editable combo box. The text
// arrives key by key, so the field's own handlers run as they do for a user; an empty `text` just
// leaves the field cleared.
void ReplaceText(QWidget* field, const QString& text)
{
    QLineEdit* edit = qobject_cast<QLineEdit*>(field);
    if (!edit)
        edit = field->findChild<QLineEdit*>();
    // A failed QVERIFY returns from this helper only. The failure is recorded, but the calling
    // test carries on with its next line.
    QVERIFY(edit);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// Goes through the real button, so the dialog's own checks decide whether it closes. The call
// returns while an error box is still up, which lets the tests look at ErrorBox() on the next
// line.
void ClickOk(QDialogButtonBox* buttons)
{
    QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
}

// A file that cannot be opened gives an empty string, so a search in the result fails the test
// instead of stopping it.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The field that should hold the keys when an entry dialog opens.
QWidget* FirstField(QWidget* dialog)
{
    if (auto* number = qobject_cast<NumberDialog*>(dialog))
        return number->ValueEdit();
    // The OUT dialog has no branch of its own. It is found here because it passes the cast to
    // AddressDialog, and its expression field is the first one.
    if (auto* address = qobject_cast<AddressDialog*>(dialog))
        return address->ExpressionBox();
    if (auto* record = qobject_cast<RecordCommandsDialog*>(dialog))
        return record->FileBox();
    if (auto* animate = qobject_cast<AnimateDialog*>(dialog))
        return animate->DelayEdit();
    if (auto* region = qobject_cast<DMemoryRegionDialog*>(dialog))
        return region->AddressBox();
    // EveryEntryDialogOpensWithTheKeysInItsFirstField fails on null, so a new kind of dialog in
    // its table needs a branch here as well.
    return nullptr;
}

// The control that has the keys, a combo box standing for its own edit field.
QWidget* KeyHolder(QWidget* focus)
{
    // An editable combo box hands the focus to its inner line edit, whose parent is the combo.
    // With the keys in the edit of AddressBox this returns AddressBox, so a walk can be compared
    // with the dialog's accessors. Null passes through as null.
    if (focus && qobject_cast<QComboBox*>(focus->parentWidget()))
        return focus->parentWidget();
    return focus;
}

// The controls that Tab visits from `start`, `start` first.
QList<QWidget*> TabWalk(QDialog& dialog, QWidget* start, int steps)
{
    // QApplication::focusWidget() is null while no window of the program is active, so the dialog
    // has to be active before the first key. If it doesn't become active, the empty list makes the
    // callers' first comparison fail.
    dialog.activateWindow();
    if (!QTest::qWaitForWindowActive(&dialog))
        return {};
    start->setFocus(Qt::TabFocusReason);
    // The result holds one entry more than `steps`: the start, then one per Tab. Four steps give
    // five controls.
    QList<QWidget*> walk{KeyHolder(QApplication::focusWidget())};
    for (int i = 0; i < steps; ++i) {
        // The focus moves with each Tab, so its holder is asked for again every time; the next key
        // has to go to the new holder.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        walk << KeyHolder(QApplication::focusWidget());
    }
    return walk;
}

// Reads either kind of field that FirstField returns, a plain line edit or a combo box. Another
// widget, or null, reads as empty text.
QString FieldText(QWidget* field)
{
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        return edit->text();
    if (auto* combo = qobject_cast<QComboBox*>(field))
        return combo->currentText();
    return {};
}

}  // namespace

// Each test builds its own DialogTestWindow and runs WithModalDialog with two functions: the
// second opens the dialog and blocks in it, the first is handed the open dialog and must end by
// closing it. Qt runs the slots in the order declared here. The breakpoint table is reached
// through DModel and not through the window, and SymbolButtonsFillTheirFields expects it empty
// after earlier tests have set breakpoints, so a new window has to start with an empty table.
class EntryDialogsQtTest : public QObject {
    Q_OBJECT
private slots:
    void AddressDialogIssuesItsCommandAndRefusesBadText();
    void DumpRegionDumpsAndOutRefusesAnEmptyValue();
    void NumberDialogSetsTheDelay();
    void RecordCommandsStartsRecordingWithWhatIsChecked();
    void SaveRegionBrowseQuotesThePathAndABinNameChoosesBinary();
    void AnimatePictureButtonsChooseTheStep();
    void ExtensionsDialogTakesThePrograms();
    void FontsAndColorsShowsControlsByColourCount();
    void SymbolButtonsFillTheirFields();
    void TourStepsOpenEveryDialog();
    void EveryEntryDialogOpensWithTheKeysInItsFirstField();
    void TabWalksTheMemoryDialogsInReadingOrder();
    void FontsAndColorsSamplesReadOnADarkPalette();
    void CloseButtonsLookTheSameInEveryDialog();
};

// One dialog goes through both outcomes: a text that is refused, then a good one typed into the
// same field. This shows that a refusal leaves the dialog usable and has no effect on the
// debugger.
void EntryDialogsQtTest::AddressDialogIssuesItsCommandAndRefusesBadText()
{
    DialogTestWindow window;
    DAddressDialogModel model(window.Frame(), StrId::InsertBreakpointCaption, StrId::Breakpoint);
    bool result = false;
    WithModalDialog<AddressDialog>(
        [&](AddressDialog& dialog) {
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Insert Breakpoint"));
            ReplaceText(dialog.ExpressionBox(), QStringLiteral("12#4"));
            ClickOk(dialog.Buttons());
            // Refused: the dialog stays, the error box says why.
            QVERIFY(dialog.isVisible());
            QVERIFY(dialog.ErrorBox());
            QVERIFY(!dialog.ErrorBox()->text().isEmpty());
            SavePicture(*dialog.ErrorBox(), "address-refused");
            // The error box has to go before the dialog is used again; ErrorBox() is null once it
            // is accepted, which the next line checks.
            dialog.ErrorBox()->accept();
            QVERIFY(!dialog.ErrorBox());
            // The refused text issued no command: the table is still empty.
            QCOMPARE(DModel::BreakTable().Count(), 0);
            ReplaceText(dialog.ExpressionBox(), QStringLiteral("1234"));
            SavePicture(dialog, "address");
            ClickOk(dialog.Buttons());
        },
        [&] { result = window.ui.RunDialog(model); });
    QVERIFY(result);
    // The field reads its digits as hexadecimal, so the typed 1234 is the breakpoint at 0x1234.
    QCOMPARE(DModel::BreakTable().Find(MappedAddress(0, 0x1234)), 0);
    // The accepted text heads the expression history. The refused 12#4, typed earlier, must not be
    // there in its place.
    QCOMPARE(window.frame->DialogMemory().Expressions().Entry(0), std::string("1234"));
}

// Covers two ways into a dialog: a menu row run through its route, and a command typed without its
// arguments.
void EntryDialogsQtTest::DumpRegionDumpsAndOutRefusesAnEmptyValue()
{
    DialogTestWindow window;
    // The Memory menu's Dump... opens the region dialog of DUMP.
    const debrix_menu::Row* dump = debrix_menu::Find(32860);
    QVERIFY(dump);
    WithModalDialog<DMemoryRegionDialog>(
        [&](DMemoryRegionDialog& dialog) {
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Dump Memory in Hex"));
            ReplaceText(dialog.AddressBox(), QStringLiteral("40"));
            // Sizes are hexadecimal too: 10 means 16 bytes, one line of the dump.
            ReplaceText(dialog.SizeBox(), QStringLiteral("10"));
            SavePicture(dialog, "address-range");
            dialog.accept();
        },
        [&] { debrix_menu::RunDialogRoute(window.Frame(), *dump); });
    window.ui.FlushPanes();
    // DUMP 40 10 printed its line of 16 bytes starting at 0040.
    QVERIFY2(window.frame->DataText().GetLineCount() > 0, "nothing dumped");
    // The address may stand in any line of the Data text, so every line is searched instead of a
    // fixed one.
    bool found = false;
    for (int i = 0; i < window.frame->DataText().GetLineCount(); ++i)
        found = found || window.frame->DataText().GetLine(i).find("0040") != std::string::npos;
    QVERIFY(found);

    // OUT without arguments: the port, then a value it requires.
    WithModalDialog<OutputToPortDialog>(
        [&](OutputToPortDialog& dialog) {
            QCOMPARE(dialog.windowTitle(), QStringLiteral("OUT"));
            ReplaceText(dialog.ExpressionBox(), QStringLiteral("90"));
            // An empty string types nothing, so this only clears the field. The port stays valid,
            // which leaves the missing value as the one reason for the refusal.
            ReplaceText(dialog.SecondBox(), QString());
            ClickOk(dialog.Buttons());
            QVERIFY(dialog.isVisible());
            QVERIFY(dialog.ErrorBox());
            dialog.ErrorBox()->accept();
            // The refused field has the focus back.
            QVERIFY(dialog.focusWidget() == dialog.SecondBox() || dialog.focusWidget() == dialog.SecondBox()->lineEdit());
            SavePicture(dialog, "output-to-port");
            // The dialog is left without a valid value, so nothing is written to the port.
            dialog.reject();
        },
        [&] { window.frame->InterpretCommand("OUT"); });
}

// A number with a stray letter is refused and the delay is set by the second entry, this time with
// Return in the field instead of a click on OK.
void EntryDialogsQtTest::NumberDialogSetsTheDelay()
{
    DialogTestWindow window;
    // The model starts from the frame's current delay; the new one reaches the frame only when the
    // dialog is accepted.
    DNumberDialogModel model(window.Frame(), DNumberDialogModel::Template::Delay, window.frame->Delay(), StrId::Delay);
    WithModalDialog<NumberDialog>(
        [&](NumberDialog& dialog) {
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Set Delay Between Commands From File"));
            ReplaceText(dialog.ValueEdit(), QStringLiteral("25x"));
            ClickOk(dialog.Buttons());
            QVERIFY(dialog.isVisible());
            QVERIFY(dialog.ErrorBox());
            dialog.ErrorBox()->accept();
            ReplaceText(dialog.ValueEdit(), QStringLiteral("250"));
            SavePicture(dialog, "number");
            QTest::keyClick(dialog.ValueEdit(), Qt::Key_Return);
        },
        [&] { QVERIFY(window.ui.RunDialog(model)); });
    // Unlike an address, the delay is decimal: the typed 250 is 250, not 0x250.
    QCOMPARE(window.frame->Delay(), 250u);
}

void EntryDialogsQtTest::RecordCommandsStartsRecordingWithWhatIsChecked()
{
    DialogTestWindow window;
    const std::string path = (std::filesystem::temp_directory_path() / "record-dialog-test.dbr").string();
    // A file left by an earlier run could already hold the expected line, so it goes first.
    std::filesystem::remove(path);
    // The breakpoint has to exist before recording starts, because the test looks for it among
    // what the Breakpoints box adds to the file.
    QCOMPARE(window.frame->InterpretCommand("B 2000"), 0);
    // The fixture's answer to a request for a file name: Browse... gets this path without a file
    // dialog being driven.
    window.ui.fileAnswer = path;
    WithModalDialog<RecordCommandsDialog>(
        [&](RecordCommandsDialog& dialog) {
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Record Commands"));
            // Browse... puts the chosen file in the field.
            auto* browse = dialog.findChild<QPushButton*>();
            // The button is picked by its label, not by its place in the dialog. Were the label to
            // change, the first push button would be clicked instead and the comparison of the
            // file field below would fail.
            for (QPushButton* button : dialog.findChildren<QPushButton*>())
                if (button->text() == QStringLiteral("Browse..."))
                    browse = button;
            QTest::mouseClick(browse, Qt::LeftButton);
            QCOMPARE(dialog.FileBox()->Text(), path);
            // The click lands six pixels from the left edge, on the box's mark. A check box can be
            // wider than its text, and a click in the empty part, where the centre may lie, does
            // not toggle it.
            QTest::mouseClick(dialog.BreakpointsBox(), Qt::LeftButton, {}, QPoint(6, dialog.BreakpointsBox()->height() / 2));
            QVERIFY(dialog.BreakpointsBox()->isChecked());
            SavePicture(dialog, "record-commands");
            ClickOk(dialog.Buttons());
        },
        [&] { QCOMPARE(window.frame->InterpretCommand("RECORD"), 0); });
    QVERIFY(window.frame->IsRecording());
    // The recording is closed before the file is read, so that everything written is in it.
    window.frame->CloseRecord();
    // The command given as B 2000 stands in the file under its full name, BREAKPOINT 2000.
    QVERIFY(ReadFile(path).find("BREAKPOINT 2000") != std::string::npos);
    std::filesystem::remove(path);
}

// Save Memory Region's Browse goes through the program's file dialog (the save-file memory), puts
// the chosen path in quotes, and a .bin name chooses Binary; OK issues SAVE with " B".
void EntryDialogsQtTest::SaveRegionBrowseQuotesThePathAndABinNameChoosesBinary()
{
    DialogTestWindow window;
    // The name is chosen for both rules at once: its blanks call for the quotes, its ending for
    // Binary.
    const std::string path = (std::filesystem::temp_directory_path() / "save region test.bin").string();
    // Without this a file from an earlier run could satisfy the size check at the end.
    std::filesystem::remove(path);
    window.ui.fileAnswer = path;
    WithModalDialog<DMemoryRegionDialog>(
        [&](DMemoryRegionDialog& dialog) {
            QPushButton* browse = nullptr;
            for (QPushButton* button : dialog.findChildren<QPushButton*>())
                if (button->text() == QStringLiteral("Browse..."))
                    browse = button;
            QVERIFY(browse);
            QTest::mouseClick(browse, Qt::LeftButton);
            QCOMPARE(dialog.ThirdBox()->currentText(), QLatin1Char('"') + QString::fromStdString(path) + QLatin1Char('"'));
            QRadioButton* binary = nullptr;
            for (QRadioButton* radio : dialog.findChildren<QRadioButton*>())
                if (radio->text() == QStringLiteral("Binar&y"))
                    binary = radio;
            // Nothing has clicked the radio button: the .bin ending of the chosen path alone has
            // switched it on.
            QVERIFY(binary && binary->isChecked());
            ReplaceText(dialog.AddressBox()->lineEdit(), QStringLiteral("100"));
            ReplaceText(dialog.SizeBox()->lineEdit(), QStringLiteral("10"));
            ClickOk(dialog.findChild<QDialogButtonBox*>());
        },
        [&] { QCOMPARE(window.frame->InterpretCommand("SAVE"), 0); });
    // The size typed as 10 is hexadecimal, and a binary file holds the bare bytes, so 16 bytes are
    // expected. A text format would spell the same bytes out and come to another length.
    QCOMPARE(std::filesystem::file_size(path), std::uintmax_t{16});
    std::filesystem::remove(path);
}

// The picture buttons take the place of OK: a click both chooses the step command and tries to
// close the dialog, so the same click is refused with a bad delay and accepted with a good one.
void EntryDialogsQtTest::AnimatePictureButtonsChooseTheStep()
{
    DialogTestWindow window;
    // Holds the dialog's values from one opening to the next. The model works on it by reference,
    // so it must outlive the model.
    AnimateMemory memory;
    DAnimateDialogModel model(window.Frame(), memory);
    WithModalDialog<AnimateDialog>(
        [&](AnimateDialog& dialog) {
            QCOMPARE(dialog.DelayEdit()->text(), QStringLiteral("1000"));
            // 60000 is the first value past the limit of 59999 that the error text names.
            ReplaceText(dialog.DelayEdit(), QStringLiteral("60000"));
            QTest::mouseClick(dialog.StepButton(1), Qt::LeftButton);
            QVERIFY(dialog.isVisible());
            QVERIFY(dialog.ErrorBox());
            QCOMPARE(dialog.ErrorBox()->text(), QStringLiteral("Please enter an integer between 0 and 59999."));
            dialog.ErrorBox()->accept();
            ReplaceText(dialog.DelayEdit(), QStringLiteral("250"));
            ReplaceText(dialog.StepsEdit(), QStringLiteral("0"));
            SavePicture(dialog, "animate");
            QTest::mouseClick(dialog.StepButton(1), Qt::LeftButton);
        },
        [&] { QVERIFY(window.ui.RunDialog(model)); });
    // Button 1 stands for NEXT. The model keeps the chosen command and its arguments apart: here
    // the delay 250, then the step count 0.
    QCOMPARE(GrLoadString(model.CommandId()), std::string("NEXT"));
    QCOMPARE(model.Line(), std::string("250 0"));
    // The accepted delay is kept for the next opening; the refused 60000 has left no trace.
    QCOMPARE(memory.delayMs, 250);
}

// Changes the first extension program and the startup action, and leaves the load program alone to
// show that accepting the dialog writes it back unchanged.
void EntryDialogsQtTest::ExtensionsDialogTakesThePrograms()
{
    DialogTestWindow window;
    window.app->Options().load = {"loader %1%", true};
    WithModalDialog<ExtensionsDialog>(
        [&](ExtensionsDialog& dialog) {
            QCOMPARE(dialog.PathEdit(DExtensionsDialogModel::kLoadPath)->text(), QStringLiteral("loader %1%"));
            ReplaceText(dialog.PathEdit(DExtensionsDialogModel::kEx1Path), QStringLiteral("/usr/bin/make %1%"));
            // Box 1 belongs to the first extension program. It starts checked, so one click clears
            // it, which the check of ex1.closeComms below relies on. The click aims at the mark
            // near the left edge.
            QTest::mouseClick(dialog.CloseBox(1), Qt::LeftButton, {}, QPoint(6, dialog.CloseBox(1)->height() / 2));
            // One step down from the preset entry reaches CloseAtExit, so the check below depends
            // on both the preset and the order of the entries.
            dialog.ActionBox()->setFocus();
            QTest::keyClick(dialog.ActionBox(), Qt::Key_Down);
            SavePicture(dialog, "extensions");
            // Return goes to the dialog itself, which passes it to its default button.
            QTest::keyClick(&dialog, Qt::Key_Return);
        },
        [&] { QVERIFY(window.app->EditExtensions(window.ui)); });
    const DAppOptions& options = window.app->Options();
    QCOMPARE(options.ex1.commandLine, std::string("/usr/bin/make %1%"));
    QVERIFY(!options.ex1.closeComms);
    QVERIFY(options.startupAction == StartupAction::CloseAtExit);
    QCOMPARE(options.load.commandLine, std::string("loader %1%"));
}

// The colour controls depend on the category: the second colour is for highlights, the third for
// mixed text. Each is shown only for a category that has it.
void EntryDialogsQtTest::FontsAndColorsShowsControlsByColourCount()
{
    DialogTestWindow window;
    WithModalDialog<FontAndColorDialog>(
        [&](FontAndColorDialog& dialog) {
            QListWidget* list = dialog.Categories();
            QCOMPARE(list->count(), 6);
            QCOMPARE(list->item(0)->text(), QStringLiteral("Register Window"));
            // The font the pane really draws in: the desktop's fixed font where the face is missing.
            const QFontInfo used(GrPaneFont(GrFontAndColor::kDefaultFace, 10));
            QCOMPARE(dialog.FontLabel()->text(), QStringLiteral(" %1 10").arg(used.family()));
            struct Case {
                int row;
                bool highlight;
                bool mixed;
            };
            // The order makes controls both appear and vanish: row 3 shows neither extra colour,
            // row 1 both, and row 0 must then hide the third again while it keeps the second.
            for (const Case& c : {Case{3, false, false}, Case{1, true, true}, Case{0, true, false}}) {
                const QRect item = list->visualItemRect(list->item(c.row));
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
                QCOMPARE(list->currentRow(), c.row);
                // isVisibleTo asks whether the control would show with its dialog, so the answer
                // does not depend on the dialog being on screen at that moment.
                QCOMPARE(dialog.Sample(2)->isVisibleTo(&dialog), c.highlight);
                QCOMPARE(dialog.ColorButton(2)->isVisibleTo(&dialog), c.highlight);
                QCOMPARE(dialog.Sample(3)->isVisibleTo(&dialog), c.mixed);
                QCOMPARE(dialog.ColorButton(3)->isVisibleTo(&dialog), c.mixed);
            }
            // Back to row 1, the category with all the colour controls, for the picture.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
            SavePicture(dialog, "fonts-and-colors");
            dialog.accept();
        },
        [&] { window.app->EditFontsAndColors(window.Frame()); });
}

// Clicks `button` and chooses `name` in the Select Symbol dialog it opens.
void PickWith(QToolButton* button, const QString& name)
{
    // A failed check inside the timer's function returns from that function only. This flag is set
    // at its very end, so the caller also learns when the pick stopped half way or never ran.
    bool chosen = false;
    // Queued before the click, because the click does not return until Select Symbol closes. The
    // timer fires inside that dialog's own event loop.
    QTimer::singleShot(0, [&] {
        auto* list = qobject_cast<DSymbolListDialog*>(QApplication::activeModalWidget());
        QVERIFY2(list, "Select Symbol is not up");
        // MatchFixedString ignores case, so "counter" finds the symbol even when the table keeps
        // it as COUNTER.
        const QList<QTreeWidgetItem*> items = list->List()->findItems(name, Qt::MatchFixedString, DSymbolListModel::Name);
        QCOMPARE(items.size(), 1);
        list->List()->setCurrentItem(items.front());
        QTest::keyClick(list->List(), Qt::Key_Return);
        chosen = true;
    });
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(chosen);
}

// Both sides are drawn at 16 by 16, so two buttons with the same icon compare equal pixel by
// pixel.
QImage Picture(const QToolButton* button)
{
    return button->icon().pixmap(16, 16).toImage();
}

// Every address and expression field has the symbol button, with the one picture; a pick puts the
// symbol's name into its own field and nothing is issued until OK.
void EntryDialogsQtTest::SymbolButtonsFillTheirFields()
{
    DialogTestWindow window;
    // Names are kept as the symbol table keeps them (in upper case while case is ignored).
    QCOMPARE(window.IssueCommand("DEFINE counter 40", false), 0);
    QCOMPARE(window.IssueCommand("DEFINE buffer 80", false), 0);
    // Taken from the address dialog's button; the buttons of the other dialogs are compared with
    // it, so that dialog has to come first.
    QImage picture;
    WithModalDialog<AddressDialog>(
        [&](AddressDialog& dialog) {
            QVERIFY(dialog.SymbolButton());
            picture = Picture(dialog.SymbolButton());
            PickWith(dialog.SymbolButton(), QStringLiteral("counter"));
            QCOMPARE(dialog.ExpressionBox()->currentText().toLower(), QStringLiteral("counter"));
            dialog.reject();
        },
        [&] {
            // The model is made inside the opening function and lives until RunDialog returns,
            // which is as long as the dialog needs it.
            DAddressDialogModel model(window.Frame(), StrId::InsertBreakpointCaption, StrId::Breakpoint);
            window.ui.RunDialog(model);
        });
    // The symbol was picked but the dialog was cancelled, so no breakpoint may have been set.
    QCOMPARE(DModel::BreakTable().Count(), 0);

    WithModalDialog<DMemoryRegionDialog>(
        [&](DMemoryRegionDialog& dialog) {
            const QList<QToolButton*> buttons = dialog.findChildren<QToolButton*>(QStringLiteral("symbolPicker"));
            QCOMPARE(buttons.size(), 2);  // source and destination
            for (QToolButton* button : buttons)
                QCOMPARE(Picture(button), picture);
            // Two different symbols are used: with one name, a button that filled the other
            // button's field would go unnoticed.
            PickWith(buttons[0], QStringLiteral("counter"));
            PickWith(buttons[1], QStringLiteral("buffer"));
            QCOMPARE(dialog.AddressBox()->currentText().toLower(), QStringLiteral("counter"));
            QCOMPARE(dialog.ThirdBox()->currentText().toLower(), QStringLiteral("buffer"));
            QVERIFY(dialog.focusWidget() == dialog.ThirdBox() || dialog.focusWidget() == dialog.ThirdBox()->lineEdit());
            dialog.reject();
        },
        [&] { window.IssueCommand("COPY", false); });

    WithModalDialog<DMemoryEditDialog>(
        [&](DMemoryEditDialog& dialog) {
            auto* button = dialog.findChild<QToolButton*>(QStringLiteral("symbolPicker"));
            QVERIFY(button);
            QCOMPARE(Picture(button), picture);
            PickWith(button, QStringLiteral("buffer"));
            QCOMPARE(dialog.AddressBox()->currentText().toLower(), QStringLiteral("buffer"));
            // A new address: Read is the default button now.
            QVERIFY(dialog.Button(4)->isDefault());
            dialog.reject();
        },
        [&] { window.IssueCommand("EDIT", false); });
}

// Opens the dialogs through the tour's own steps, without a modal loop: each step returns the open
// widget and is closed again before the next one starts.
void EntryDialogsQtTest::TourStepsOpenEveryDialog()
{
    DialogTestWindow window;
    int ours = 0;
    for (const debugger_windows::TourStep& step : debugger_windows::TourSteps()) {
        // rfind with position 0 can match only at the start, so this tests for the prefix. Steps
        // with other names are left to other tests.
        if (step.name.rfind("dialog-", 0) != 0)
            continue;
        ++ours;
        QWidget* widget = step.open(window);
        QVERIFY2(widget && widget->isVisible(), step.name.c_str());
        const QImage picture = widget->grab().toImage();
        QVERIFY(picture.width() > 100 && picture.height() > 50);
        SavePicture(*widget, step.name.c_str());
        step.close();
    }
    // The exact number catches a step that drops out of the tour. It has to change whenever a
    // dialog- step is added or removed.
    QCOMPARE(ours, 16);
}

void EntryDialogsQtTest::EveryEntryDialogOpensWithTheKeysInItsFirstField()
{
    DialogTestWindow window;
    CMainFrame& frame = window.Frame();
    // `make` builds the model only when its turn comes, so it sees the frame as it is then.
    // `oneField` turns on the height check, which would have no meaning for a dialog with further
    // rows below its first field.
    struct Case {
        const char* name;
        std::function<std::unique_ptr<DialogModel>()> make;
        bool oneField = false;
    };
    const Case cases[] = {
        {"Go From", [&] { return std::make_unique<DAddressDialogModel>(frame, StrId::GoFromCaption, StrId::Go); }, true},
        {"Goto Line",
         [&] { return std::make_unique<DNumberDialogModel>(frame, DNumberDialogModel::Template::GotoLine, 1, StrId::Line); }, true},
        {"Delay",
         [&] { return std::make_unique<DNumberDialogModel>(frame, DNumberDialogModel::Template::Delay, 0, StrId::Delay); }, true},
        {"Source at",
         [&] { return std::make_unique<DAddressDialogModel>(frame, StrId::ShowSourceCaption, StrId::Source); }, true},
        {"Disassemble at",
         [&] { return std::make_unique<DAddressDialogModel>(frame, StrId::DisassembleCaption, StrId::Unasm); }, true},
        {"Insert Breakpoint",
         [&] { return std::make_unique<DAddressDialogModel>(frame, StrId::InsertBreakpointCaption, StrId::Breakpoint); }, true},
        {"Symbol for",
         [&] {
             return std::make_unique<DAddressDialogModel>(frame, StrId::SymbolForCaption, StrId::Symbol,
                                                          DAddressDialogModel::Template::Expression);
         }, true},
        {"Value of",
         [&] {
             return std::make_unique<DAddressDialogModel>(frame, StrId::ValueOfCaption, StrId::Value,
                                                          DAddressDialogModel::Template::Expression);
         }, true},
        {"MEM", [&] { return std::make_unique<DAddressDialogModel>(frame, StrId::EditMemoryCaption, StrId::Mem); }, true},
        {"IN", [&] { return std::make_unique<DAddressDialogModel>(frame, StrId::In, StrId::In); }, true},
        {"OUT",
         [&] {
             return std::make_unique<DOutputToPortDialogModel>(frame, StrId::Out, StrId::Out);
         }},
        {"CALL", [&] { return std::make_unique<DAddressDialogModel>(frame, StrId::CallSubroutineCaption, StrId::Call); }, true},
        {"Dump",
         [&] {
             return std::make_unique<DMemoryRegionDialogModel>(frame, DMemoryRegionDialogModel::Kind::Dump);
         }},
        {"Record Commands", [&] { return std::make_unique<DRecordCommandsDialogModel>(frame); }},
        {"Animate", [&] { return std::make_unique<DAnimateDialogModel>(frame); }},
    };
    for (const Case& c : cases) {
        std::unique_ptr<DialogModel> model = c.make();
        // The base class QDialog matches every dialog in the table; FirstField then tells the
        // kinds apart.
        WithModalDialog<QDialog>(
            [&](QDialog& dialog) {
                QWidget* field = FirstField(&dialog);
                QVERIFY2(field, c.name);
                // The focus arrives only once the desktop has activated the window, so this waits
                // for it. For a combo box the focus is in its inner edit, hence the second
                // condition.
                QTRY_VERIFY2(QApplication::focusWidget() &&
                                 (QApplication::focusWidget() == field || field->isAncestorOf(QApplication::focusWidget())),
                             c.name);
                // A dialog of one field is as high as its field and button row: no empty band
                // between them.
                if (auto* entry = qobject_cast<EntryDialog*>(&dialog); entry && c.oneField) {
                    // Both edges are converted to the dialog's coordinates, since field and button
                    // row may have different parents.
                    const int fieldBottom = field->mapTo(&dialog, QPoint(0, field->height())).y();
                    const int buttonsTop = entry->Buttons()->mapTo(&dialog, QPoint(0, 0)).y();
                    // A layout reports a negative spacing when it has no single value of its own;
                    // the style's vertical spacing is used then.
                    const int spacing = dialog.layout()->spacing() >= 0
                                            ? dialog.layout()->spacing()
                                            : dialog.style()->pixelMetric(QStyle::PM_LayoutVerticalSpacing);
                    // Two pixels are allowed for rounding and frames: with a spacing of 6, a gap
                    // of 8 passes and 9 fails.
                    QVERIFY2(buttonsTop - fieldBottom <= spacing + 2,
                             qPrintable(QStringLiteral("%1: %2 pixels between field and buttons")
                                            .arg(QLatin1String(c.name))
                                            .arg(buttonsTop - fieldBottom)));
                }
                // What the user types goes into the field, in place of the preset text.
                QTest::keyClicks(QApplication::focusWidget(), "42");
                // An exact match shows that the preset text was selected. Goto Line opens with 1;
                // had that not been selected, the field would now read 142 or 421.
                QVERIFY2(FieldText(field) == QStringLiteral("42"), c.name);
                dialog.reject();
            },
            [&] { window.ui.RunDialog(*model); });
    }

    // An address field opens with the most recent entry of the shared history, ready to be typed over.
    DAddressDialogModel accepted(frame, StrId::ShowSourceCaption, StrId::Source);
    WithModalDialog<AddressDialog>(
        [&](AddressDialog& dialog) {
            ReplaceText(dialog.ExpressionBox(), QStringLiteral("1234"));
            ClickOk(dialog.Buttons());
        },
        [&] { window.ui.RunDialog(accepted); });
    // Built after the first dialog was accepted and for another command, so the 1234 it shows can
    // only have come through the shared history.
    DAddressDialogModel next(frame, StrId::GoFromCaption, StrId::Go);
    WithModalDialog<AddressDialog>(
        [&](AddressDialog& dialog) {
            QCOMPARE(dialog.ExpressionBox()->Text(), std::string("1234"));
            dialog.reject();
        },
        [&] { window.ui.RunDialog(next); });
}

// Compares the whole order of the controls, not just the set of them, so a control added to one of
// these dialogs has to be added to the expected list too.
void EntryDialogsQtTest::TabWalksTheMemoryDialogsInReadingOrder()
{
    DialogTestWindow window;
    // Each field's symbol button comes right after it, before the next field.
    WithModalDialog<DMemoryRegionDialog>(
        [&](DMemoryRegionDialog& dialog) {
            const QList<QToolButton*> pickers = dialog.findChildren<QToolButton*>(QStringLiteral("symbolPicker"));
            QCOMPARE(pickers.size(), 2);
            const QList<QWidget*> expected{dialog.AddressBox(), pickers[0], dialog.SizeBox(), dialog.ThirdBox(),
                                           pickers[1]};
            // Four Tabs give five entries, the start included, which matches the length of
            // `expected`.
            QCOMPARE(TabWalk(dialog, dialog.AddressBox(), 4), expected);
            dialog.reject();
        },
        [&] { window.IssueCommand("COPY", false); });
    WithModalDialog<DMemoryRegionDialog>(
        [&](DMemoryRegionDialog& dialog) {
            auto* picker = dialog.findChild<QToolButton*>(QStringLiteral("symbolPicker"));
            QPushButton* browse = nullptr;
            for (QPushButton* button : dialog.findChildren<QPushButton*>())
                if (button->text() == QStringLiteral("Browse..."))
                    browse = button;
            QVERIFY(picker && browse);
            const QList<QWidget*> expected{dialog.AddressBox(), picker, dialog.SizeBox(), dialog.ThirdBox(), browse};
            QCOMPARE(TabWalk(dialog, dialog.AddressBox(), 4), expected);
            dialog.reject();
        },
        [&] { window.IssueCommand("SAVE", false); });
    // Edit Memory: the fields, the options, the log, then the buttons from left to right.
    WithModalDialog<DMemoryEditDialog>(
        [&](DMemoryEditDialog& dialog) {
            auto* picker = dialog.findChild<QToolButton*>(QStringLiteral("symbolPicker"));
            QVERIFY(picker);
            // Eleven Tabs give twelve entries: the four fields at 0 to 3, the options at 4 and 5,
            // the log at 6 and the five buttons at 7 to 11.
            const QList<QWidget*> walk = TabWalk(dialog, dialog.AddressBox(), 11);
            QCOMPARE(walk.mid(0, 4), (QList<QWidget*>{dialog.AddressBox(), picker, dialog.TypeBox(), dialog.ValueEdit()}));
            // QCOMPARE wants the same type on both sides, hence the cast to the list's element
            // type.
            QCOMPARE(walk.at(6), static_cast<QWidget*>(dialog.LogView()));
            // The buttons' numbers need not follow their places on screen, so their x positions
            // are collected in Tab order and must not decrease. x() is relative to the parent, so
            // the comparison relies on the buttons sharing one.
            QList<int> buttonsSeen;
            for (QWidget* widget : walk.mid(7))
                for (int i = 0; i < 5; ++i)
                    if (widget == dialog.Button(i))
                        buttonsSeen << widget->x();
            QCOMPARE(buttonsSeen.size(), 5);
            QVERIFY(std::is_sorted(buttonsSeen.begin(), buttonsSeen.end()));
            dialog.reject();
        },
        [&] { window.IssueCommand("EDIT", false); });
}

// The macro needs only the class declaration, so test functions may still be defined below it.
QTEST_MAIN(EntryDialogsQtTest)
#include "EntryDialogsQtTest.moc"

// The samples show the panes' colours as the panes draw them: on a dark desktop the default
// colours follow its palette and read on its background.
void EntryDialogsQtTest::FontsAndColorsSamplesReadOnADarkPalette()
{
    // The palette belongs to the whole application, so the old one is kept here and put back at
    // the end.
    const QPalette light = QApplication::palette();
    // Set before the window and the dialog exist, so both are built with the dark colours.
    QApplication::setPalette(GrDarkPalette());
    DialogTestWindow window;
    WithModalDialog<FontAndColorDialog>(
        [&](FontAndColorDialog& dialog) {
            QListWidget* list = dialog.Categories();
            for (int row = 0; row < list->count(); ++row) {
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
                for (int colour = 1; colour <= 3; ++colour) {
                    const QLabel* sample = dialog.Sample(colour);
                    // A category without this colour hides its sample, and a hidden sample's
                    // colours say nothing about readability.
                    if (!sample->isVisibleTo(&dialog))
                        continue;
                    // Each sample carries its colours in its own palette, so text and background
                    // can be compared without reading pixels.
                    const double ratio = GrContrastRatio(sample->palette().color(QPalette::WindowText),
                                                         sample->palette().color(QPalette::Window));
                    QVERIFY2(ratio >= kGrReadableContrast,
                             qPrintable(QStringLiteral("%1 colour %2: %3:1").arg(list->item(row)->text()).arg(colour).arg(ratio)));
                }
            }
            dialog.accept();
        },
        [&] { window.app->EditFontsAndColors(window.Frame()); });
    // Without this the tests that follow would run with the dark palette.
    QApplication::setPalette(light);
}

// Every dialog's Close button has the same text and picture, whatever it does.
void EntryDialogsQtTest::CloseButtonsLookTheSameInEveryDialog()
{
    DialogTestWindow window;
    // The style decides whether dialog buttons carry icons at all. Where it wants none, the
    // expected picture is a null image, and a button without an icon gives a null image below as
    // well, so the two compare equal.
    const QImage standard =
        window.widget.style()->styleHint(QStyle::SH_DialogButtonBox_ButtonsHaveIcons)
            ? window.widget.style()->standardIcon(QStyle::SP_DialogCloseButton).pixmap(16, 16).toImage()
            : QImage();
    // Counted so that a walk which meets no Close button cannot pass by having compared nothing.
    int closes = 0;
    for (const debugger_windows::TourStep& step : debugger_windows::TourSteps()) {
        if (step.name.rfind("dialog-", 0) != 0)
            continue;
        QWidget* widget = step.open(window);
        QVERIFY2(widget, step.name.c_str());
        for (QPushButton* button : widget->findChildren<QPushButton*>()) {
            // The mark is removed for the search only. A button reading "Clo&se" is thus still
            // found, and then fails the next check, which wants exactly "&Close".
            QString plain = button->text();
            plain.remove(QLatin1Char('&'));
            if (plain != QStringLiteral("Close"))
                continue;
            ++closes;
            const QString where = QString::fromStdString(step.name);
            QVERIFY2(button->text() == QStringLiteral("&Close"), qPrintable(where + ": " + button->text()));
            const QImage picture = button->icon().isNull() ? QImage() : button->icon().pixmap(16, 16).toImage();
            QVERIFY2(picture == standard, qPrintable(where));
        }
        step.close();
    }
    // Fonts and Colors, Breakpoints, Assemble Into Memory.
    QVERIFY2(closes >= 3, qPrintable(QString::number(closes)));
}
