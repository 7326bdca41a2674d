// The file dialog a command opens: the rules of OK with real typing, and the boxes it asks
// through (answered by a recording interface, so nothing waits).
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QTreeView>
#include <QTemporaryDir>
#include <QtTest>

#include "grlib/tests/GrMessageUiFake.h"
#include "grlib/GrConfigFile.h"
#include "grlib/GrFileDialogSpec.h"
#include "grlib/GrProfileStore.h"
#include "grlib/ui/GrFileDialog.h"

namespace {

// Creates a two-byte file. QVERIFY returns from the function it stands in, so a failed open ends
// this helper and marks the test failed while the caller goes on. The QFile destructor closes the
// file, so its bytes are written out before a dialog looks for it.
void Touch(const QTemporaryDir& folder, const char* name)
{
    QFile file(folder.filePath(QString::fromLatin1(name)));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("x\n");
}

}  // namespace

class GrFileDialogQtTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs init() before each test function and cleanup() after it, also after a failed
    // one, so no test starts with values that another one stored.
    void init() { GrProfileStore::SetCurrent(&m_store); }
    void cleanup()
    {
        GrProfileStore::SetCurrent(nullptr);
        m_store.Clear();
    }
    void OpenTakesTheExtensionUnderWhichTheFileExists();
    void MissingFileIsRefusedAndTheDialogStays();
    void SaveAsksBeforeOverwriting();
    void TypedPatternIsRememberedForNextTime();
    void ConfigFilesListByTitle();
    void ColumnsAndPlacesShowTheirWholeTexts();
    void TheFilterListsTheFileShownSelected();

private:
    // Types `name` into the dialog's file-name field and presses Enter.
    static void TypeAndOk(GrFileDialog& dialog, const QString& name)
    {
        QLineEdit* edit = dialog.FileNameEdit();
        QVERIFY(edit);
        edit->setFocus();
        // The field can still hold an earlier entry, as at the second call in the overwriting and
        // pattern tests. Without the clear, the new keys would be added to that text.
        edit->clear();
        QTest::keyClicks(edit, name);
        // The key event is delivered before keyClick() returns, so callers can check result() and
        // the recorded messages straight after this helper.
        QTest::keyClick(edit, Qt::Key_Return);
    }
    GrMemoryProfileStore m_store;
};

void GrFileDialogQtTest::OpenTakesTheExtensionUnderWhichTheFileExists()
{
    QTemporaryDir folder;
    Touch(folder, "prog.S19");
    GrFileDialogSpec spec;
    spec.Load("LoadSpec", 129, 1);
    // The first argument is true for opening and false for saving, as the overwriting test passes
    // it.
    GrFileDialogSetup setup = spec.Setup(true, 0);
    setup.initialFolder = folder.path().toStdString();
    RecordingMessageUi messages;
    GrFileDialog dialog(setup, messages);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Checked before anything is typed, so that the extension found below is known to come from
    // filter 1.
    QCOMPARE(dialog.ChosenFilterIndex(), 1);
    TypeAndOk(dialog, QStringLiteral("prog"));
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // The typed name had no extension. The path expected back has the one of the file in the
    // folder, in the same upper case.
    QCOMPARE(QString::fromStdString(dialog.ChosenPath()), folder.filePath(QStringLiteral("prog.S19")));
    QVERIFY(messages.errors.empty());

    // The spec does not watch the dialog: path, filter and pattern are handed back to it here. No
    // pattern was typed, so its custom pattern must stay empty.
    spec.Finish(true, dialog.ChosenPath(), dialog.ChosenFilterIndex(), dialog.PatternInEffect());
    QCOMPARE(QString::fromStdString(spec.PathName()), folder.filePath(QStringLiteral("prog.S19")));
    QCOMPARE(spec.FilterIndex(), 1);
    QVERIFY(spec.CustomPattern().empty());
}

void GrFileDialogQtTest::MissingFileIsRefusedAndTheDialogStays()
{
    QTemporaryDir folder;
    GrFileDialogSpec spec;
    spec.Load("LoadSpec", 129, 5);  // All files (*.*)
    GrFileDialogSetup setup = spec.Setup(true, 0);
    setup.initialFolder = folder.path().toStdString();
    RecordingMessageUi messages;
    GrFileDialog dialog(setup, messages);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    TypeAndOk(dialog, QStringLiteral("prog"));
    QVERIFY(dialog.isVisible());
    // A QDialog that has not been finished also reports Rejected, so this line shows just that OK
    // was not accepted. The visibility check above is what proves the dialog stayed open.
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    // Compared before the list is indexed: with no error recorded, QCOMPARE leaves the test here
    // and errors[0] is not reached.
    QCOMPARE(messages.errors.size(), std::size_t(1));
    QVERIFY(QString::fromStdString(messages.errors[0]).startsWith(QStringLiteral("Cannot open file ")));
    // The bare name was typed, yet the message must carry the full path, made from the initial
    // folder and that name.
    QVERIFY(QString::fromStdString(messages.errors[0]).contains(folder.filePath(QStringLiteral("prog"))));
    // Focus may come back through the event loop, so this polls instead of looking once.
    QTRY_VERIFY(dialog.FileNameEdit()->hasFocus());
}

void GrFileDialogQtTest::SaveAsksBeforeOverwriting()
{
    QTemporaryDir folder;
    Touch(folder, "out.MOT");
    GrFileDialogSpec spec;
    spec.Load("SaveSpec", 134, 1);
    GrFileDialogSetup setup = spec.Setup(false, 0);
    setup.initialFolder = folder.path().toStdString();
    RecordingMessageUi messages;
    GrFileDialog dialog(setup, messages);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The answer has to be in place before typing, because the question is asked while the Return
    // key is being handled.
    messages.answers = {false};
    TypeAndOk(dialog, QStringLiteral("out"));
    QCOMPARE(messages.questions.size(), std::size_t(1));
    // `out` was typed and the question names out.MOT, so the extension is added before the dialog
    // looks for an existing file.
    QVERIFY(QString::fromStdString(messages.questions[0]).contains(QStringLiteral("out.MOT already exists")));
    QVERIFY2(dialog.isVisible(), "No keeps the dialog open");

    messages.answers = {true};
    TypeAndOk(dialog, QStringLiteral("out"));
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(QString::fromStdString(dialog.ChosenPath()), folder.filePath(QStringLiteral("out.MOT")));

    // A new name is taken without a question.
    GrFileDialog fresh(setup, messages);
    fresh.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fresh));
    TypeAndOk(fresh, QStringLiteral("new"));
    // The extension is added to a name that matches no file as well: `new` becomes new.MOT.
    QCOMPARE(QString::fromStdString(fresh.ChosenPath()), folder.filePath(QStringLiteral("new.MOT")));
    // The count runs over both dialogs, as they share `messages`: one question answered No, one
    // answered Yes, and none for the new name.
    QCOMPARE(messages.questions.size(), std::size_t(2));
}

void GrFileDialogQtTest::TypedPatternIsRememberedForNextTime()
{
    QTemporaryDir folder;
    Touch(folder, "x.abc");
    GrFileDialogSpec spec;
    spec.Load("LoadSpec", 129, 2);
    GrFileDialogSetup setup = spec.Setup(true, 0);
    setup.initialFolder = folder.path().toStdString();
    RecordingMessageUi messages;
    GrFileDialog dialog(setup, messages);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    TypeAndOk(dialog, QStringLiteral("*.abc"));
    QVERIFY2(dialog.isVisible(), "a pattern filters, it does not close");
    // Filters of the fixed list count from 1, so 0 is free to mean the typed pattern. The dialog
    // started on filter 2 and leaves it as soon as the pattern is entered.
    QCOMPARE(dialog.ChosenFilterIndex(), 0);
    TypeAndOk(dialog, QStringLiteral("x"));
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(QString::fromStdString(dialog.ChosenPath()), folder.filePath(QStringLiteral("x.abc")));

    // Finish() has to come before Save(): it gives the spec the dialog's pattern and filter index,
    // and Save() then stores them for the next spec loaded under the same name.
    spec.Finish(true, dialog.ChosenPath(), dialog.ChosenFilterIndex(), dialog.PatternInEffect());
    spec.Save();
    GrFileDialogSpec next;
    next.Load("LoadSpec", 129, 2);
    // Load() is given filter 2 again, but the stored choice wins over that argument.
    QCOMPARE(next.FilterIndex(), 0);
    QCOMPARE(QString::fromStdString(next.CustomPattern()), QStringLiteral("*.abc"));
    // The pattern is lower case and the extension upper case, so matching must ignore case. It
    // must also cope with a full path in front of the name.
    QVERIFY(next.MatchesFilter("/fw/x.ABC"));

    // The next dialog offers the pattern first and chooses it.
    GrFileDialog again(next.Setup(true, 0), messages);
    QCOMPARE(again.ChosenFilterIndex(), 0);
    // The typed pattern comes on top of the five fixed filters: 1 + 5 = 6.
    QCOMPARE(again.nameFilters().size(), 6);
    QVERIFY(again.nameFilters().first().startsWith(QStringLiteral("*.abc")));
}

void GrFileDialogQtTest::ConfigFilesListByTitle()
{
    QTemporaryDir root;
    // The combo is filled from the path of `bin`, while the files lie in `config` beside it. Both
    // folders are needed for that step from one to the other.
    QVERIFY(QDir(root.path()).mkpath(QStringLiteral("bin")));
    QVERIFY(QDir(root.path()).mkpath(QStringLiteral("config")));
    auto write = [&root](const char* name, const char* text) {
        QFile file(root.filePath(QStringLiteral("config/") + QString::fromLatin1(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    // The title need not be on the first line: here a comment line precedes it, and in three.brd
    // an empty one.
    write("one.brd", "; board\nTITLE Board one\n");
    // Lower-case `title` does not count as a title, so this file is left out and two of the three
    // are listed.
    write("two.brd", "title lower case\n");
    write("three.brd", "\nTITLE Board three\n");
    QComboBox combo;
    GrFillConfigCombo(combo, root.filePath(QStringLiteral("bin")).toStdString(), "brd", "three.brd");
    QCOMPARE(combo.count(), 2);
    // The text after the word TITLE is kept as it stands, with its leading blank.
    QCOMPARE(combo.itemText(0), QStringLiteral(" Board one"));
    // The list shows titles, but the choice goes in and comes out as a file name.
    QCOMPARE(QString::fromStdString(GrSelectedConfigFile(combo)), QStringLiteral("three.brd"));
    // With no current item the function must return an empty name.
    combo.setCurrentIndex(-1);
    QCOMPARE(GrSelectedConfigFile(combo), std::string());
}


// A long file name, the size, type and date columns and the places on the left all show their whole
// text once the folder is read.
void GrFileDialogQtTest::ColumnsAndPlacesShowTheirWholeTexts()
{
    QTemporaryDir folder;
    Touch(folder, "a program image with a long name.hex");
    Touch(folder, "b.hex");
    GrFileDialogSpec spec;
    spec.Load("LoadSpec", 129, 1);
    GrFileDialogSetup setup = spec.Setup(true, 0);
    setup.initialFolder = folder.path().toStdString();
    RecordingMessageUi messages;
    GrFileDialog dialog(setup, messages);
    // Set before the dialog is shown, because the columns measured below belong to the detail
    // view.
    dialog.setViewMode(QFileDialog::Detail);
    dialog.resize(400, 300);   // far narrower than its texts, within the 800-pixel test screen
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // These are the object names Qt gives the parts of its own file dialog. findChild() returns
    // null when there is no such widget, which is why both pointers are checked before use.
    auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    QVERIFY(list);
    // Qt's file system model reads a folder in the background, so the rows can arrive after the
    // dialog is exposed.
    QTRY_COMPARE(list->model()->rowCount(list->rootIndex()), 2);
    QApplication::processEvents();
    const QString longName = QStringLiteral("a program image with a long name.hex");
    QTRY_VERIFY(list->columnWidth(0) >= list->fontMetrics().horizontalAdvance(longName));
    // QTreeView declares sizeHintForColumn() protected, while QAbstractItemView has it public. The
    // call below compiles through this base pointer.
    const QAbstractItemView* view = list;
    for (int column = 0; column < list->header()->count(); ++column) {
        // A hidden column has width 0 and would fail both comparisons.
        if (list->isColumnHidden(column))
            continue;
        QTRY_VERIFY2(list->columnWidth(column) >= view->sizeHintForColumn(column), qPrintable(QString::number(column)));
        QTRY_VERIFY2(list->columnWidth(column) >= list->header()->sectionSizeHint(column), qPrintable(QString::number(column)));
    }
    auto* places = dialog.findChild<QListView*>(QStringLiteral("sidebar"));
    QVERIFY(places);
    // The viewport is measured because it leaves out the frame and any scroll bar, which hide text
    // too.
    QTRY_VERIFY(places->viewport()->width() >= places->sizeHintForColumn(0));
    dialog.reject();
}

// The dialog opens on the remembered file; the filter shown is one that lists it, whatever filter
// was chosen last (the program file of a LOAD is often a hex file while the debug-file filter was).
void GrFileDialogQtTest::TheFilterListsTheFileShownSelected()
{
    struct Case {
        const char* file;
        int rememberedFilter;  // 1-based, as the dialog memory keeps it
        int shownFilter;
    };
    const Case cases[] = {
        {"records.ihx", 2, 1},  // a hex file under the ImageCraft DBG filter: Hex files
        {"prog.DBG", 1, 2},     // a debug file under the Hex filter: ImageCraft DBG files
        {"prog.s19", 1, 1},     // the remembered filter lists it already
        {"notes.txt", 1, 5},    // no filter names its type: All files
    };
    QTemporaryDir folder;
    // The folder keeps the files of earlier rounds, so the last round sees four. The dialog must
    // go by the name in its setup and not by what else lies there.
    for (const Case& c : cases) {
        Touch(folder, c.file);
        GrFileDialogSpec spec;
        spec.Load("LoadSpec", 129, 2);
        GrFileDialogSetup setup = spec.Setup(true, 0);
        setup.initialFolder = folder.path().toStdString();
        setup.fileName = c.file;
        // Replaces the filter that came from Load(), so the 2 passed there has no part in the
        // result.
        setup.filterIndex = c.rememberedFilter;
        RecordingMessageUi messages;
        GrFileDialog dialog(setup, messages);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY2(dialog.ChosenFilterIndex() == c.shownFilter,
                 qPrintable(QStringLiteral("%1: filter %2").arg(QLatin1String(c.file)).arg(dialog.ChosenFilterIndex())));
        // No pattern is in front of the list here, so filter n stands in row n - 1: notes.txt
        // gives filter 5 and row 4.
        QCOMPARE(dialog.FilterBox()->currentIndex(), c.shownFilter - 1);
        QCOMPARE(dialog.FileNameEdit()->text(), QString::fromLatin1(c.file));
    }
}

QTEST_MAIN(GrFileDialogQtTest)
#include "GrFileDialogQtTest.moc"
