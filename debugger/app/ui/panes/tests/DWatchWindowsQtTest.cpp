// The watch pane and the watch and symbol dialogs driven with real keys and mouse clicks over a
// bare frame on the dummy target: opening an aggregate builds its children, Enter opens Modify and
// Write changes memory, a bad expression keeps Add Watch open, a double click in Select Symbol
// returns the qualified name, and typed letters reach the command bar.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <deque>
#include <functional>
#include <memory>

#include "debugger/app/frame/CDebrixApp.h"
#include "debugger/app/frame/CMainFrame.h"
#include "debugger/app/dialogs/DWatchDialogModels.h"
#include "debugger/app/panes/DWatchItem.h"
#include "debugger/app/panes/DWatchView.h"
#include "debugger/app/ui/dialogs/DExpressionCombo.h"
#include "debugger/app/ui/dialogs/DWatchDialogs.h"
#include "debugger/app/ui/panes/DWatchPane.h"
#include "debugger/app/ui/frame/DebuggerWindows.h"
#include "debugger/core/DDataInfo.h"
#include "debugger/symbols/DSymbolTable.h"
#include "debugger/core/DialogModel.h"
#include "debugger/core/FrameUi.h"
#include "debugger/target/DFakeComm.h"
#include "debugger/target/DModel.h"
#include "grlib/GrProfileStore.h"
#include "grlib/ui/GrHistoryCombo.h"
#include "grlib/ui/GrPaneColors.h"
#include "platform/Clock.h"

namespace {

// Builds a small debugger session in memory for each test, with a fake comm interface, a model, a
// frame and three symbols, then works the watch widgets through QtTest input. Commands go to the
// frame through InterpretCommand and change the model, and the panes show the result. When the
// frame wants a dialog, it asks this UI object, which opens the real widget on the window that
// init stored here. The pieces hold plain pointers and references to each other, so init and
// cleanup must keep their order.
class TestFrameUi : public FrameUi {
public:
    DebuggerWindow* window = nullptr;
    std::vector<std::string> errors;
    void ErrorMessage(const std::string& text) override { errors.push_back(text); }
    bool AskYesNo(const std::string&) override { return false; }
    bool AskFileName(const FileDialogRequest&, std::string&) override { return false; }
    void RequestClose() override {}
    void SetStatusText(const std::string&) override {}
    void UpdateViews(const ViewNotice&) override {}
    void RepaintNow() override {}
    void AddRecentFile(const std::string&) override {}
    // Without a window this answers false, as a cancelled dialog would, so a test that expects a
    // dialog needs the pointer set first.
    bool RunDialog(DialogModel& model) override { return window && debugger_windows::RunDialog(model, *window); }
    void PostMessage(std::function<void()>) override {}
    void ShowProgress() override {}
    void HideProgress() override {}
    void SetProgressCaption(std::string_view) override {}
    void SetProgressPercent(int) override {}
    void PumpMessages() override {}
    void SetWaitCursor(bool) override {}
    void PostCloseRequest() override {}
};

// Time stands still at 1000 ms and a sleep returns at once, so nothing the frame times with this
// clock can vary between runs.
class FixedClock : public platform::Clock {
public:
    uint64_t TickMs() override { return 1000; }
    void SleepMs(uint32_t) override {}
};

class TestWindow : public DebuggerWindow {
public:
    explicit TestWindow(CMainFrame& frame) : m_frame(frame) {}
    CMainFrame& Frame() override { return m_frame; }
    QWidget* Widget() override { return &host; }
    // Keeps the line before running it, so a refused command is recorded too. The frame's return
    // code is passed on; 0 means success.
    int IssueCommand(const std::string& line, bool) override
    {
        issued.push_back(line);
        return m_frame.InterpretCommand(line.c_str());
    }
    // Stores the key code, not the event, because the event does not outlive its delivery.
    void ForwardKeyToCommandBar(QKeyEvent* event) override { forwardedKeys.push_back(event->key()); }

    QWidget host;
    std::vector<std::string> issued;
    std::vector<int> forwardedKeys;

private:
    // A reference, so the window must be destroyed before the frame it points to.
    CMainFrame& m_frame;
};

// The folder the tests write their pictures into, for a look at the windows.
QString PictureFolder()
{
    // The macro is a string literal and joins the text after it at compile time. The tests do not
    // check whether saving a picture worked, so an unwritable folder fails no test.
    const QString folder = QStringLiteral(DEBRIX_BIN_DIR "/../screenshots/qttest");
    QDir().mkpath(folder);
    return folder;
}

}  // namespace

// QtTest runs each private slot as a test, with init before it and cleanup after it. Helpers such
// as Run and WhenModal are kept out of the slots section so that they are not taken for tests.
class DWatchWindowsQtTest : public QObject {
    Q_OBJECT

private:
    // This store, m_ui and m_clock live as long as the test object and are shared by all tests,
    // while init makes the unique_ptr members anew.
    GrMemoryProfileStore m_profile;
    TestFrameUi m_ui;
    FixedClock m_clock;
    std::unique_ptr<DFakeComm> m_comm;
    std::unique_ptr<CLibraryApp> m_app;
    std::unique_ptr<CMainFrame> m_frame;
    std::unique_ptr<TestWindow> m_window;

    int Run(const char* line) { return m_frame->InterpretCommand(line); }
    // Reads through the comm interface and not through a pane, so a match proves that the value
    // reached the target and not merely the screen.
    uint8_t Peek(uint32_t address)
    {
        uint8_t byte = 0;
        m_comm->ReadMemory(MappedAddress(0, address), &byte, 1);
        return byte;
    }
    // Runs `act` on the modal dialog once it is up.
    template <typename Dialog>
    void WhenModal(std::function<void(Dialog&)> act)
    {
        // Call this before the action that opens the dialog. The action blocks in the dialog's own
        // event loop, and that loop fires the timer. `act` has to close the dialog, or the blocked
        // call does not return.
        QTimer::singleShot(0, this, [act] {
            auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
            // Fails when no modal dialog is up or it is of another type. It leaves just this
            // lambda, not the test, so callers also set a flag to prove that `act` ran.
            QVERIFY(dialog);
            act(*dialog);
        });
    }

private slots:
    void init()
    {
        GrProfileStore::SetCurrent(&m_profile);
        // The model takes ownership of the three objects; the calls below reach them through
        // DModel, so Build has to come first.
        DModel::Build(std::make_unique<DTargetInfo>(), std::make_unique<DDataInfo>(false, "SP", false),
                      std::make_unique<DTargetRegs>(4));
        DModel::TargetInfo().SetProcessorType(4);
        DModel::Registers().Initialize();
        m_comm = std::make_unique<DFakeComm>(4);
        QCOMPARE(m_comm->Open(m_ui), 0);
        // DModel gets a plain pointer while m_comm stays the owner, which is why cleanup kills the
        // model before it frees the interface.
        DModel::SetCommInterface(m_comm.get());
        m_app = std::make_unique<CLibraryApp>();
        m_frame = std::make_unique<CMainFrame>(m_ui, *m_app, m_clock);
        m_window = std::make_unique<TestWindow>(*m_frame);
        m_ui.window = m_window.get();
        // The layout the tests count on: g is at 0x30, loc at 0x40 and s at 0x50, with x at 0x50
        // and y at 0x51 to 0x52. FILL sets these three bytes of s to 0x11. A changed address, type
        // or number of symbols breaks the expected texts and counts below.
        for (const char* line : {"CASE 1", "VERSION", "FILE m.c", "FUNCTION f 100", "ENDFUNCTION 120", "ENDFILE",
                                 "STRUCT 0 pt", "DEFTYPE 0 x U08", "DEFTYPE 1 y U16", "ENDSTRUCT 3",
                                 "DEFINE s 50 %pt", "DEFINE g 30 %U08", "DEFSCOPED m#f#loc 40 %U08",
                                 "FILL 50 3 11"})
            QCOMPARE(Run(line), 0);
    }
    void cleanup()
    {
        // Tears down from user to used: the window refers to the frame, and the model points to
        // the comm interface.
        m_window.reset();
        m_frame.reset();
        DModel::Kill();
        m_comm.reset();
        GrProfileStore::SetCurrent(nullptr);
    }

    void openingAStructureBuildsItsMembers()
    {
        DWatchPane pane(*m_window, nullptr);
        QTreeWidget* tree = &pane.Tree();
        tree->resize(360, 200);
        tree->show();
        QVERIFY(QTest::qWaitForWindowExposed(tree));
        QCOMPARE(Run("WATCH s"), 0);
        QCOMPARE(tree->topLevelItemCount(), 1);
        QTreeWidgetItem* s = tree->topLevelItem(0);
        QCOMPARE(s->text(0), QStringLiteral("s = pt"));
        QCOMPARE(s->childCount(), 1);   // the placeholder
        tree->setFocus();
        tree->setCurrentItem(s);
        // Right expands an item only if it has children, so the placeholder gives the key
        // something to open. Opening swaps it for the two members, and the count goes from 1 to 2.
        QTest::keyClick(tree, Qt::Key_Right);
        QVERIFY(s->isExpanded());
        QCOMPARE(s->childCount(), 2);
        QCOMPARE(s->child(0)->text(0), QStringLiteral(".x = 0x11"));
        // Both bytes of y are 0x11, so the text is 0x1111 in either byte order.
        QCOMPARE(s->child(1)->text(0), QStringLiteral(".y = 0x1111"));
        tree->grab().save(PictureFolder() + QStringLiteral("/watch-pane.png"));
        // A letter goes on to the command bar.
        QTest::keyClick(tree, Qt::Key_G);
        // The list holds G alone: the Right key pressed earlier was used by the tree and not
        // passed on.
        QCOMPARE(m_window->forwardedKeys, std::vector<int>{Qt::Key_G});
        // Delete removes the selected entry.
        tree->setCurrentItem(s->child(0));
        QTest::keyClick(tree, Qt::Key_Delete);
        QCOMPARE(s->childCount(), 1);
    }

    // Under a dark palette a changed value is drawn in a red that reads on the tree's background:
    // the strongest pixel of its row reaches the contrast text needs, and is red.
    void changedValuesReadOnADarkPalette()
    {
        const QPalette light = QApplication::palette();
        QApplication::setPalette(GrDarkPalette());
        // A failed check returns from the test at once, so a destructor puts the palette back;
        // otherwise the later tests would run dark. It is declared before the pane and so runs
        // after the pane is gone.
        struct Restore {
            QPalette palette;
            ~Restore() { QApplication::setPalette(palette); }
        } restore{light};
        DWatchPane pane(*m_window, nullptr);
        QTreeWidget* tree = &pane.Tree();
        tree->resize(360, 200);
        tree->show();
        QVERIFY(QTest::qWaitForWindowExposed(tree));
        QCOMPARE(Run("WATCH g"), 0);
        QTreeWidgetItem* g = tree->topLevelItem(0);
        // No entry has been made current here, so the new value shows its changed colour. The
        // Modify test below selects the entry and expects the opposite.
        QVERIFY(pane.Tree().IsDrawnChanged(g));
        const QColor base = tree->palette().color(QPalette::Base);
        // Makes sure the dark palette really reached the tree; on a light background the contrast
        // check would prove nothing about dark mode.
        QVERIFY2(base.lightness() < 64, qPrintable(base.name()));

        // Grabs the viewport because visualItemRect gives viewport coordinates; a picture of the
        // whole tree would be shifted by its frame.
        const QImage image = tree->viewport()->grab().toImage();
        const QRect row = tree->visualItemRect(g);
        // Text edges blend into the background, so the pixel furthest from the base colour is the
        // nearest to the true text colour. Starting at the base means that an empty row fails the
        // contrast check.
        QColor strongest = base;
        // QRect's bottom and right are inclusive, hence <=. The row may reach past the picture, so
        // each point is tested before it is read.
        for (int y = row.top(); y <= row.bottom(); ++y)
            for (int x = row.left(); x <= row.right(); ++x)
                if (image.rect().contains(x, y) && GrContrastRatio(image.pixelColor(x, y), base) > GrContrastRatio(strongest, base))
                    strongest = image.pixelColor(x, y);
        tree->grab().save(PictureFolder() + QStringLiteral("/watch-pane-dark.png"));
        QVERIFY2(GrContrastRatio(strongest, base) >= kGrReadableContrast, qPrintable(strongest.name()));
        // Rules out plain light text: white has red and green both at 255, and 255 is not above
        // 315.
        QVERIFY2(strongest.red() > strongest.green() + 60, qPrintable(strongest.name()));
    }

    void enterOpensModifyAndWriteChangesMemory()
    {
        DWatchPane pane(*m_window, nullptr);
        QTreeWidget* tree = &pane.Tree();
        tree->show();
        QVERIFY(QTest::qWaitForWindowExposed(tree));
        QCOMPARE(Run("WATCH g"), 0);
        QTreeWidgetItem* g = tree->topLevelItem(0);
        tree->setFocus();
        tree->setCurrentItem(g);
        // Changed since the first read, but the selected entry of the focused tree keeps its colours.
        QVERIFY(!pane.Tree().IsDrawnChanged(g));
        bool shown = false;
        bool errorGone = false;
        // The body runs inside the Return key click further down, while this function waits there,
        // so capturing its locals by reference is sound.
        WhenModal<DModifyWatchDialog>([&shown, &errorGone](DModifyWatchDialog& dialog) {
            shown = true;
            QLineEdit* value = dialog.ValueEdit();
            // The old value comes up selected, so the first typed character replaces it.
            QCOMPARE(value->selectedText(), value->text());
            // A value the type cannot take keeps the dialog open with the error shown.
            QTest::keyClicks(value, QStringLiteral("zz"));
            QTest::keyClick(value, Qt::Key_Return);
            QVERIFY(dialog.isVisible());
            QVERIFY(dialog.ErrorLabel()->isVisible());
            // The refused text is selected again, so the next keys give 5A and not zz5A.
            QCOMPARE(value->selectedText(), value->text());
            dialog.grab().save(PictureFolder() + QStringLiteral("/modify-watch.png"));
            // The error speaks of the value it refused: typing a new one takes it away.
            QTest::keyClicks(value, QStringLiteral("5A"));
            // Stored and checked later: a failing QVERIFY here would leave the lambda before the
            // last Return and keep the dialog open.
            errorGone = !dialog.ErrorLabel()->isVisible();
            QTest::keyClick(value, Qt::Key_Return);
        });
        QTest::keyClick(tree, Qt::Key_Return);
        QVERIFY(shown);
        QVERIFY(errorGone);
        // The typed digits are taken as hex. Memory and the entry's text are both checked, as
        // either could change without the other.
        QCOMPARE(Peek(0x30), uint8_t{0x5A});
        QCOMPARE(g->text(0), QStringLiteral("g = 0x5A"));
    }

    void badExpressionKeepsAddWatchOpen()
    {
        DDefineWatchDialogModel model(*m_frame);
        DAddWatchDialog dialog(model, *m_frame, nullptr);
        // Shown with show() and not run as a modal dialog, so the test keeps control and can look
        // at it between keys.
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QLineEdit* edit = dialog.Expression()->Combo()->lineEdit();
        edit->clear();
        QTest::keyClicks(edit, QStringLiteral("nosuch"));
        QTest::keyClick(edit, Qt::Key_Return);
        QVERIFY(dialog.isVisible());
        QVERIFY(dialog.ErrorLabel()->isVisible());
        QVERIFY(!dialog.ErrorLabel()->text().isEmpty());
        QVERIFY(dialog.Expression()->Combo()->hasFocus());
        dialog.grab().save(PictureFolder() + QStringLiteral("/add-watch-error.png"));
        // A good one is accepted, and the datatype followed it; the error went with the bad text.
        edit->clear();
        QTest::keyClicks(edit, QStringLiteral("g"));
        // The type is filled in while the name is typed, before Return: g was defined as %U08.
        QCOMPARE(dialog.DataType()->currentText(), QStringLiteral("U08"));
        QVERIFY(!dialog.ErrorLabel()->isVisible());
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // The accepted dialog leaves its result as a command line in the model, with the type that
        // followed the name written out.
        QCOMPARE(model.CommandLine(), std::string("WATCH g %U08"));
    }

    void defineSymbolErrorGoesOnceTheFieldIsEdited()
    {
        DDefineSymbolDialogModel model(*m_frame);
        DDefineSymbolDialog dialog(model, *m_frame, nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QLineEdit* value = dialog.Value()->Combo()->lineEdit();
        value->clear();
        // The value is valid, so the refusal below can come only from the empty name.
        QTest::keyClicks(value, QStringLiteral("g"));
        // No name: refused with the name focused; typing one clears the error.
        QTest::keyClick(value, Qt::Key_Return);
        QVERIFY(dialog.isVisible());
        QVERIFY(dialog.ErrorLabel()->isVisible());
        QVERIFY(dialog.NameEdit()->hasFocus());
        QTest::keyClicks(dialog.NameEdit(), QStringLiteral("mine"));
        QVERIFY(!dialog.ErrorLabel()->isVisible());
        // An unknown value: refused with the value focused; correcting it clears the error.
        value->clear();
        QTest::keyClicks(value, QStringLiteral("nosuch"));
        QTest::keyClick(value, Qt::Key_Return);
        QVERIFY(dialog.isVisible());
        QVERIFY(dialog.ErrorLabel()->isVisible());
        QVERIFY(dialog.Value()->Combo()->hasFocus());
        value->clear();
        QTest::keyClicks(value, QStringLiteral("g"));
        QVERIFY(!dialog.ErrorLabel()->isVisible());
        QTest::keyClick(value, Qt::Key_Return);
        // Accepted now that both fields hold: the name "mine" typed earlier survived the refused
        // value.
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    void doubleClickInSelectSymbolReturnsTheQualifiedName()
    {
        // With true the dialog picks a symbol: a double click accepts it and leaves the name in
        // model.result. The test below passes false and works on the symbols with a button and a
        // key.
        DSymbolListModel model(*m_frame, true);
        DSymbolListDialog dialog(model, *m_window, nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTreeWidget* list = dialog.List();
        QTreeWidgetItem* loc = nullptr;
        // Searches by the text in the name column, so the test does not depend on the sort order.
        // The column shows plain "loc", while the result must be the full m#f#loc.
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            if (list->topLevelItem(i)->text(1) == QStringLiteral("loc"))
                loc = list->topLevelItem(i);
        }
        QVERIFY(loc);
        QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("count"))->text(), QStringLiteral("3 symbols"));
        dialog.grab().save(PictureFolder() + QStringLiteral("/select-symbol.png"));
        const QPoint at = list->visualItemRect(loc).center();
        // Qt's item views take a double click on a row that was not pressed before as a plain
        // press, so a single click goes first. Both go to the viewport, whose coordinates `at`
        // uses.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(model.result, std::string("m#f#loc"));
    }

    void symbolsDialogWatchesAndDeletes()
    {
        DWatchPane pane(*m_window, nullptr);
        DSymbolListModel model(*m_frame, false);
        DSymbolListDialog dialog(model, *m_window, nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.grab().save(PictureFolder() + QStringLiteral("/symbols.png"));
        QTreeWidget* list = dialog.List();
        list->setCurrentItem(list->topLevelItem(0));
        // The button is found by its object name, so renaming it in the dialog breaks this line.
        // The click adds the watch to the pane, which is not connected to the dialog directly but
        // shares its window.
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("watch")), Qt::LeftButton);
        QCOMPARE(pane.Tree().topLevelItemCount(), 1);
        QTest::keyClick(list, Qt::Key_Delete);
        QCOMPARE(list->topLevelItemCount(), 2);
        // Delete must remove the symbol from the table itself and not just its row: 3 defined in
        // init, less 1, leaves 2.
        QCOMPARE(DModel::SymbolTable().Count(), 2);
    }
};

// Supplies main with a QApplication, which widgets need. The moc file is included below because
// the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(DWatchWindowsQtTest)
#include "DWatchWindowsQtTest.moc"
