// The debugger's main window over the library's dummy target: layout, tabs, the command bar's
// keys and history, scrolling from the command bar, the Tab cycle and the timed refresh.
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QMenu>
#include <QSplitter>
#include <QtTest>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "debugger/app/frame/CDebrixApp.h"
#include "debugger/app/frame/CMainFrame.h"
#include "debugger/app/ui/frame/DCommandBar.h"
#include "debugger/app/panes/DWatchTree.h"
#include "debugger/app/panes/DWatchView.h"
#include "debugger/app/ui/frame/DMainWindow.h"
#include "debugger/app/ui/testing/MainWindowFixture.h"
#include "debugger/app/ui/panes/DMemView.h"
#include "debugger/app/ui/panes/DTextPane.h"
#include "debugger/target/DModel.h"
#include "debugger/core/DParser.h"
#include "grlib/GrMessageUi.h"
#include "grlib/GrProfileStore.h"
#include "grlib/GrFontAndColor.h"
#include "grlib/ui/GrFileDialog.h"
#include "grlib/ui/GrFloatingFrame.h"
#include "grlib/ui/GrPaneFont.h"
#include "grlib/ui/GrScrollView.h"
#include "grlib/ui/GrViewMaster.h"
#include "platform/Clock.h"


// A pane in the Watch slot that counts what the main window passes on.
class CountingPane : public DebuggerPane {
public:
    static inline int updates = 0;
    static inline int ticks = 0;
    explicit CountingPane(QWidget* parent) : m_widget(new QWidget(parent)) {}
    QWidget* Widget() override { return m_widget; }
    void UpdatePane(int, const void*) override { ++updates; }
    void TimerTick() override { ++ticks; }

private:
    QWidget* m_widget;
};

static const bool registered = (debugger_windows::RegisterPane(
                                    PaneSlot::Watch,
                                    [](DebuggerWindow&, QWidget* parent) { return new CountingPane(parent); }),
                                true);

class DMainWindowQtTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_main.Start();
    }
    void cleanup()
    {
        m_main.Stop();
    }

    void LayoutHasThreeRowsAndFiveTabs()
    {
        QCOMPARE(m_main.window->Splitter().count(), 3);
        QCOMPARE(m_main.window->ViewMaster().TabCount(), 5);
        // The register row starts low; the two others share the rest.
        const QList<int> sizes = m_main.window->Splitter().sizes();
        QVERIFY(sizes[0] < sizes[1] / 3);
        QVERIFY(qAbs(sizes[1] - sizes[2]) <= sizes[1] / 4 + 2);
        QCOMPARE(m_main.window->ViewMaster().CurrentView(), static_cast<QWidget*>(&m_main.window->DataPane()));
        // Every slot holds the pane its family registered (the counting pane in the Watch slot).
        QVERIFY(m_main.window->Pane(PaneSlot::Registers) != nullptr);
        QVERIFY(m_main.window->Pane(PaneSlot::Source) != nullptr);
        QVERIFY(m_main.window->Pane(PaneSlot::Watch) != nullptr);
        QVERIFY(m_main.window->Pane(PaneSlot::Memory) != nullptr);
        int tabEntries = 0;
        for (QAction* action : m_main.window->WindowMenu()->actions()) {
            const int id = action->data().toInt();
            tabEntries += id >= DMainWindow::kFirstWindowCommand && id < DMainWindow::kFirstWindowCommand + 10;
        }
        QCOMPARE(tabEntries, 5);
    }

    void MemAndWatchTypedBringTheirTabsToTheFront()
    {
        struct Case {
            const char* line;
            int tab;
        };
        const Case cases[] = {{"MEM 100", DMainWindow::MemoryTab}, {"WATCH 1234", DMainWindow::WatchTab},
                              {"MEM 200", DMainWindow::MemoryTab}};
        QLineEdit* edit = m_main.window->CommandBar().Box()->lineEdit();
        for (const Case& c : cases) {
            edit->setFocus();
            QTest::keyClicks(edit, QString::fromLatin1(c.line));
            QTest::keyClick(edit, Qt::Key_Return);
            QVERIFY2(m_main.window->ViewMaster().CurrentView() == m_main.window->ViewMaster().TabView(c.tab), c.line);
        }
    }
    // A command file whose last line is MEM or WATCH leaves that tab in front, whether it is played
    // quietly as the start-up file is or typed as PLAY in the command box; the Data tab it writes to
    // before must not take the front back.
    void PlayedFileEndingInMemOrWatchShowsThatTab()
    {
        struct Case {
            const char* lastLine;
            bool typed;
            int tab;
        };
        const Case cases[] = {{"MEM 0", false, DMainWindow::MemoryTab},
                              {"WATCH 1234", false, DMainWindow::WatchTab},
                              {"MEM 0", true, DMainWindow::MemoryTab},
                              {"WATCH 1234", true, DMainWindow::WatchTab}};
        const std::filesystem::path file =
            std::filesystem::canonical(std::filesystem::temp_directory_path()) / "debrix-main-window-tab.dbr";
        for (const Case& c : cases) {
            const std::string name = std::string(c.lastLine) + (c.typed ? " typed" : " played");
            std::ofstream(file) << "ECHO before\n" << c.lastLine << "\n";
            m_main.window->SelectView(DMainWindow::OutputTab, false);
            if (c.typed) {
                QLineEdit* edit = m_main.window->CommandBar().Box()->lineEdit();
                edit->setFocus();
                QTest::keyClicks(edit, QString::fromStdString("PLAY \"" + file.string() + "\""));
                QTest::keyClick(edit, Qt::Key_Return);
            } else {
                QCOMPARE(m_main.window->Frame().Play(("\"" + file.string() + "\"").c_str(), true), 0);
            }
            QApplication::processEvents();
            QVERIFY2(m_main.window->ViewMaster().CurrentView() == m_main.window->ViewMaster().TabView(c.tab), name.c_str());
        }
        std::filesystem::remove(file);
    }
    void EnterIssuesTheLineAndEscClearsTheBox()
    {
        QLineEdit* edit = m_main.window->CommandBar().Box()->lineEdit();
        edit->setFocus();
        QTest::keyClicks(edit, "ECHO hello there");
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(edit->text(), QString());
        const GrTextLines& data = m_main.window->Frame().DataText();
        bool found = false;
        for (int i = 0; i < data.GetLineCount(); ++i)
            found = found || data.GetLine(i) == "hello there";
        QVERIFY(found);
        QCOMPARE(m_main.window->CommandBar().Box()->count(), 1);
        QTest::keyClicks(edit, "go nowhere");
        QTest::keyClick(edit, Qt::Key_Escape);
        QCOMPARE(edit->text(), QString());
        QCOMPARE(m_main.window->CommandBar().Box()->count(), 1);
        // An empty box with Enter issues nothing.
        const int lines = data.GetLineCount();
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(data.GetLineCount(), lines);
    }

    void HistoryHoldsTwentyLinesIgnoringCase()
    {
        QLineEdit* edit = m_main.window->CommandBar().Box()->lineEdit();
        for (int i = 0; i < 22; ++i) {
            QTest::keyClicks(edit, QStringLiteral("REM %1").arg(i));
            QTest::keyClick(edit, Qt::Key_Return);
        }
        QTest::keyClicks(edit, "rem 21");
        QTest::keyClick(edit, Qt::Key_Return);
        QComboBox* box = m_main.window->CommandBar().Box();
        QCOMPARE(box->count(), 20);
        QCOMPARE(box->itemText(0), QStringLiteral("rem 21"));
        QCOMPARE(box->itemText(1), QStringLiteral("REM 20"));
        QCOMPARE(box->itemText(19), QStringLiteral("REM 2"));
    }

    void AltDownWithAnEmptyBoxScrollsTheSelectedTab()
    {
        for (int i = 0; i < 200; ++i)
            m_main.window->Frame().DataText().Print(("line " + std::to_string(i) + "\n").c_str());
        m_main.window->Frame().UpdateViews(1, &m_main.window->Frame().DataText());
        DTextPane& data = m_main.window->DataPane();
        QTest::keyClick(m_main.window->CommandBar().Box()->lineEdit(), Qt::Key_Home, Qt::AltModifier);
        QCOMPARE(data.Model().FirstLine(), 0);
        QTest::keyClick(m_main.window->CommandBar().Box()->lineEdit(), Qt::Key_Down, Qt::AltModifier);
        QCOMPARE(data.Model().FirstLine(), 1);
        // With text in the box, the key stays with the box.
        QLineEdit* edit = m_main.window->CommandBar().Box()->lineEdit();
        QTest::keyClicks(edit, "x");
        QTest::keyClick(edit, Qt::Key_Down, Qt::AltModifier);
        QCOMPARE(data.Model().FirstLine(), 1);
    }

    void TypingInAPaneTypesIntoTheCommandBox()
    {
        m_main.window->DataPane().setFocus();
        QTest::keyClicks(&m_main.window->DataPane(), "dump");
        QCOMPARE(m_main.window->CommandBar().Box()->lineEdit()->text(), QStringLiteral("dump"));
        QVERIFY(m_main.window->CommandBar().Box()->lineEdit()->hasFocus());
    }

    // Keys that type nothing stay in the pane or field they were pressed in: the Shift of a capital,
    // Ctrl of a copy, a function key, and an Enter that would run what the command box holds.
    void KeysWithoutTextNeverReachTheCommandBox()
    {
        QLineEdit* edit = m_main.window->CommandBar().Box()->lineEdit();
        edit->setText(QStringLiteral("ECHO stray"));
        auto* memory = qobject_cast<DMemView*>(m_main.window->SlotWidget(PaneSlot::Memory));
        QVERIFY(memory);
        // Enter in the address box reads this address.
        memory->AddressBox()->lineEdit()->setText(QStringLiteral("0"));
        struct Place {
            const char* name;
            QWidget* widget;
        };
        const Place places[] = {
            {"Data pane", &m_main.window->DataPane()},
            {"Output pane", &m_main.window->OutputPane()},
            {"View pane", &m_main.window->FilePane()},
            {"source pane", m_main.window->SlotWidget(PaneSlot::Source)},
            {"memory data", memory->DataArea()},
            {"memory address box", memory->AddressBox()->lineEdit()},
            {"register row", m_main.window->SlotWidget(PaneSlot::Registers)},
        };
        const Qt::Key keys[] = {Qt::Key_Shift, Qt::Key_Control, Qt::Key_F12, Qt::Key_Return};
        const int dataLines = m_main.window->Frame().DataText().GetLineCount();
        for (const Place& place : places) {
            // The register row never holds the focus itself: the Data pane has it meanwhile.
            m_main.window->DataPane().setFocus();
            place.widget->setFocus();
            QApplication::processEvents();
            QWidget* before = QApplication::focusWidget();
            for (Qt::Key key : keys) {
                QTest::keyClick(place.widget, key);
                QVERIFY2(QApplication::focusWidget() == before, place.name);
            }
            QCOMPARE(edit->text(), QStringLiteral("ECHO stray"));
        }
        QCOMPARE(m_main.window->Frame().DataText().GetLineCount(), dataLines);
        edit->clear();

        // Upper case and a page prefix, typed with Shift as a user types them, stay in the address
        // box.
        QLineEdit* address = memory->AddressBox()->lineEdit();
        address->setFocus();
        address->clear();
        QTest::keyClick(address, Qt::Key_Shift);
        QTest::keyClick(address, 'D', Qt::ShiftModifier);
        QTest::keyClick(address, Qt::Key_Shift);
        QTest::keyClick(address, Qt::Key_Colon, Qt::ShiftModifier);
        QTest::keyClicks(address, "1F");
        QCOMPARE(address->text(), QStringLiteral("D:1F"));
        QCOMPARE(edit->text(), QString());
        QVERIFY(address->hasFocus());
    }

    void CtrlCCopiesInTheTextPanesWhileTheTargetIsStopped()
    {
        DTextPane* panes[] = {&m_main.window->DataPane(), &m_main.window->OutputPane(), &m_main.window->FilePane()};
        GrTextLines* stores[] = {&m_main.window->Frame().DataText(), &m_main.window->Frame().OutputText(),
                                 &m_main.window->Frame().FileText()};
        for (int i = 0; i < 3; ++i) {
            const std::string text = "copied from pane " + std::to_string(i);
            stores[i]->Clear();
            stores[i]->Print((text + "\n").c_str());
            m_main.window->Frame().UpdateViews(1, stores[i]);
            m_main.window->SelectView(i, true);
            panes[i]->setFocus();
            QApplication::processEvents();
            QApplication::clipboard()->clear();
            // Ctrl goes down first, as on a keyboard; then Ctrl+A and Ctrl+C.
            QTest::keyClick(panes[i], Qt::Key_Control);
            QTest::keyClick(panes[i], Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(panes[i], Qt::Key_C, Qt::ControlModifier);
            QVERIFY2(QApplication::clipboard()->text().startsWith(QString::fromStdString(text)), text.c_str());
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(panes[i]));
        }
    }

    // The box never completes a line from the history: what was typed is what Enter issues.
    void TheCommandBoxIssuesWhatWasTyped()
    {
        QLineEdit* edit = m_main.window->CommandBar().Box()->lineEdit();
        edit->setFocus();
        QTest::keyClicks(edit, "ECHO hello");
        QTest::keyClick(edit, Qt::Key_Return);
        QTest::keyClicks(edit, "EC");
        QCOMPARE(edit->text(), QStringLiteral("EC"));
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, "ECHO");
        QCOMPARE(edit->text(), QStringLiteral("ECHO"));
        const GrTextLines& data = m_main.window->Frame().DataText();
        const int lines = data.GetLineCount();
        QTest::keyClick(edit, Qt::Key_Return);
        // ECHO alone prints an empty line, not the earlier line again.
        int hellos = 0;
        for (int i = 0; i < data.GetLineCount(); ++i)
            hellos += data.GetLine(i) == "hello";
        QCOMPARE(hellos, 1);
        QVERIFY(data.GetLineCount() > lines);
        // The history is offered in the drop-down list.
        QComboBox* box = m_main.window->CommandBar().Box();
        QCOMPARE(box->itemText(0), QStringLiteral("ECHO"));
        QCOMPARE(box->itemText(1), QStringLiteral("ECHO hello"));
    }

    // File > Play from a start folder that is not the command file's: the file dialog leaves the
    // current folder at the chosen file's, so the file's LOAD of a program named without a folder
    // finds it; the recent-file list keeps absolute paths.
    void PlayFromTheFileMenuRunsAFileFromAnotherFolder()
    {
        const std::filesystem::path before = std::filesystem::current_path();
        const std::filesystem::path root =
            std::filesystem::canonical(std::filesystem::temp_directory_path()) / "debrix-main-window-play";
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "program");
        std::filesystem::create_directories(root / "start");
        std::ofstream(root / "program" / "prog.hex") << ":0100000042BD\n:00000001FF\n";
        // As a converted sdcc file does it: the LOAD inside a FILE ... ENDFILE.
        std::ofstream(root / "program" / "run.dbr") << "FILE prog\nLOAD prog.hex\nENDFILE\nECHO played\n";
        std::filesystem::current_path(root / "start");

        RecordingMessages messages;
        m_main.window->Ui().SetMessages(&messages);
        bool typed = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<GrFileDialog*>(QApplication::activeModalWidget());
            QVERIFY2(dialog, "no file dialog");
            QLineEdit* name = dialog->FileNameEdit();
            // As a user does: the folder first (Enter opens it), then the file's name.
            auto enter = [&](const QString& text) {
                name->setFocus();
                name->selectAll();
                QTest::keyClicks(name, text);
                // The name's completion list may have opened over the field while typing.
                if (QCompleter* completer = name->completer(); completer && completer->popup()->isVisible())
                    completer->popup()->hide();
                QTest::keyClick(name, Qt::Key_Return);
            };
            enter(QString::fromStdString((root / "program").string()));
            const QString folder = dialog->directory().absolutePath();
            enter(QStringLiteral("run.dbr"));
            typed = true;
            if (dialog->isVisible()) {
                dialog->reject();
                QFAIL(qPrintable("the file dialog did not take the name in " + folder));
            }
        });
        m_main.window->RunMenuCommand(32804);  // File > Play
        QVERIFY(typed);
        m_main.window->Ui().SetMessages(nullptr);
        const std::filesystem::path after = std::filesystem::current_path();
        std::filesystem::current_path(before);

        QVERIFY2(messages.errors.empty(), messages.errors.empty() ? "" : messages.errors.front().c_str());
        QCOMPARE(after, root / "program");
        uint8_t byte = 0;
        MappedAddress zero;
        DParser address("0");
        QVERIFY(address.GetMappedAddress(&zero) >= 0);
        QCOMPARE(DModel::TargetComm().ReadMemory(zero, &byte, 1), 0);
        QCOMPARE(byte, uint8_t{0x42});
        const GrTextLines& data = m_main.window->Frame().DataText();
        QCOMPARE(data.GetLine(data.GetLineCount() - 1), std::string("played"));
        // The LOAD inside named the program without a folder; the list holds where it was.
        QCOMPARE(m_main.window->RecentFiles().At(0), (root / "program" / "prog.hex").string());
        QCOMPARE(m_main.window->RecentFiles().At(1), (root / "program" / "run.dbr").string());
        std::filesystem::remove_all(root);
    }


    // At start the window takes back what it stored: the row heights, the floating tabs, the tab
    // size of the four stores and the command box's size (a stored 0 becomes the default).
    void StoredLayoutAndSettingsComeBackAtStart()
    {
        m_main.window->Splitter().setSizes({60, 200, 300});
        QApplication::processEvents();
        const QList<int> sizes = m_main.window->Splitter().sizes();
        m_main.window->SaveSplitterState(m_main.window->Splitter());
        m_main.window->ViewMaster().FloatView(DMainWindow::ViewTab);
        QVERIFY(m_main.window->ViewMaster().FloatingFrame(DMainWindow::ViewTab));
        m_main.window.reset();  // the tab container stores the floating tabs

        m_main.app->Options().tabSize = 4;
        m_main.app->Options().commandBoxWidth = 0;
        m_main.app->Options().commandBoxDropHeight = 0;
        m_main.ShowWindow(MainWindowFixture::Interface::LeftAsIs);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(m_main.window->Splitter().sizes(), sizes);
        QVERIFY(m_main.window->ViewMaster().FloatingFrame(DMainWindow::ViewTab));
        QVERIFY(!m_main.window->ViewMaster().FloatingFrame(DMainWindow::DataTab));
        QCOMPARE(m_main.window->Frame().DataText().TabSize(), 4);
        QCOMPARE(m_main.window->Frame().OutputText().TabSize(), 4);
        QCOMPARE(m_main.window->Frame().FileText().TabSize(), 4);
        QCOMPARE(m_main.window->Frame().SourceText().TabSize(), 4);
        QCOMPARE(m_main.window->CommandBar().Box()->width(), DCommandBar::kDefaultBoxWidth);
        QCOMPARE(m_main.app->Options().commandBoxWidth, DCommandBar::kDefaultBoxWidth);
        QCOMPARE(m_main.app->Options().commandBoxDropHeight, DCommandBar::kDefaultDropHeight);
        m_main.window->ViewMaster().DockView(nullptr);
    }

    // Every pane draws in its category's font; after the Fonts and Colors dialog (a full update) the
    // panes take the new settings.
    void PanesDrawInTheirCategorysFont()
    {
        std::vector<GrFontAndColor>& fonts = m_main.app->FontsAndColors();
        const int sizes[] = {11, 12, 13, 14, 15, 16};
        for (int i = 0; i < 6; ++i)
            fonts[static_cast<size_t>(i)].SetFont("DejaVu Sans Mono", sizes[i]);
        fonts[2].SetColor(1, GrRgb(0, 160, 0));
        m_main.window->Frame().UpdateViews(0, nullptr);
        QApplication::processEvents();
        auto lineHeight = [](int points) { return QFontMetrics(GrPaneFont("DejaVu Sans Mono", points)).lineSpacing(); };
        QCOMPARE(m_main.window->SlotWidget(PaneSlot::Registers)->font().pointSize(), 11);
        QCOMPARE(qobject_cast<GrScrollView*>(m_main.window->SlotWidget(PaneSlot::Source))->LineHeight(), lineHeight(12));
        QCOMPARE(m_main.window->DataPane().LineHeight(), lineHeight(13));
        QCOMPARE(m_main.window->OutputPane().LineHeight(), lineHeight(14));
        QCOMPARE(m_main.window->FilePane().LineHeight(), lineHeight(12));
        auto* memory = qobject_cast<DMemView*>(m_main.window->SlotWidget(PaneSlot::Memory));
        QCOMPARE(memory->DataArea()->font().pointSize(), 16);
        // The Data pane's text in its normal colour.
        m_main.window->Frame().DataText().Print("MMMMMMMM\n");
        m_main.window->Frame().UpdateViews(0, &m_main.window->Frame().DataText());
        QApplication::processEvents();
        const QImage image = m_main.window->DataPane().viewport()->grab().toImage();
        bool green = false;
        for (int y = 0; y < image.height() && !green; ++y)
            for (int x = 0; x < image.width() && !green; ++x)
                green = image.pixelColor(x, y) == QColor(0, 160, 0);
        QVERIFY(green);
    }

    void StatusBarShowsTheLineOnOneRow()
    {
        // The View pane's line while it has the keys.
        const std::filesystem::path file = std::filesystem::temp_directory_path() / "debrix-status-view.txt";
        std::ofstream(file) << "one\ntwo\nthree\n";
        QCOMPARE(m_main.window->IssueCommand("VIEW \"" + file.string() + "\" V", false), 0);
        m_main.window->SelectView(DMainWindow::ViewTab, true);
        m_main.window->FilePane().setFocus();
        QApplication::processEvents();
        m_main.window->UpdateStatusPanes();
        QVERIFY(m_main.window->StatusPane(1)->isVisible());
        QVERIFY2(m_main.window->StatusPane(1)->text().startsWith(QStringLiteral("Line 1")),
                 qPrintable(m_main.window->StatusPane(1)->text()));
        std::filesystem::remove(file);
        // No empty pane beside the message; offscreen no lock key state can be read.
        QVERIFY(!m_main.window->StatusPane(2)->isVisible());
        QVERIFY(!m_main.window->StatusPane(3)->isVisible());
        QVERIFY(!m_main.window->StatusPane(4)->isVisible());
        m_main.window->SetStatusText("first\nsecond");
        QCOMPARE(m_main.window->StatusPane(0)->text(), QStringLiteral("first second"));
    }

    // F1, Shift+F1 and a dialog's Help button open the page of what has the keys.
    void HelpOpensThePageOfThePaneTheCommandOrTheDialog()
    {
        std::vector<std::string> opened;
        m_main.window->Ui().SetBrowser([&opened](const std::string& path) {
            std::ifstream page(path);
            std::stringstream text;
            text << page.rdbuf();
            opened.push_back(text.str());
            return true;
        });
        m_main.window->DataPane().setFocus();
        QApplication::processEvents();
        QTest::keyClick(&m_main.window->DataPane(), Qt::Key_F1);
        QCOMPARE(opened.size(), size_t{1});
        QVERIFY2(opened.back().find("mainhelp.htm#WINDOW") != std::string::npos, opened.back().c_str());
        // Context help: the next command chosen opens its page and does not run.
        QTest::keyClick(&m_main.window->DataPane(), Qt::Key_F1, Qt::ShiftModifier);
        QVERIFY(m_main.window->InContextHelp());
        const int lines = m_main.window->Frame().DataText().GetLineCount();
        m_main.window->RunMenuCommand(32806);  // File > Delay
        QVERIFY(!m_main.window->InContextHelp());
        QCOMPARE(opened.size(), size_t{2});
        QVERIFY2(opened.back().find("mainhelp.htm#ID_FILE_DELAY") != std::string::npos, opened.back().c_str());
        QCOMPARE(m_main.window->Frame().DataText().GetLineCount(), lines);
        // The Timed Update dialog's Help button.
        bool clicked = false;
        QTimer::singleShot(0, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            QVERIFY(dialog);
            auto* buttons = dialog->findChild<QDialogButtonBox*>();
            QPushButton* help = buttons ? buttons->button(QDialogButtonBox::Help) : nullptr;
            if (help && help->isEnabled()) {
                QTest::mouseClick(help, Qt::LeftButton);
                clicked = true;
            }
            qobject_cast<QDialog*>(dialog)->reject();
        });
        m_main.window->RunMenuCommand(33077);
        QVERIFY(clicked);
        QCOMPARE(opened.size(), size_t{3});
        QVERIFY2(opened.back().find("dialogs.htm#IDD_WATCH_TIMER") != std::string::npos, opened.back().c_str());
        m_main.window->Ui().SetBrowser(nullptr);
    }

    // Copy only with a selection, Paste only where the command box takes it; the context menus
    // carry Goto Line; the focus marker follows a floating tab.
    void EditMenuContextMenusAndTheFocusMarker()
    {
        m_main.window->Frame().DataText().Print("some text\n");
        m_main.window->Frame().UpdateViews(1, &m_main.window->Frame().DataText());
        m_main.window->SelectView(DMainWindow::DataTab, true);
        m_main.window->DataPane().setFocus();
        QApplication::processEvents();
        QApplication::clipboard()->setText(QStringLiteral("REM pasted"));
        m_main.window->RefreshMenuState();
        QVERIFY(!m_main.window->MenuAction(57634)->isEnabled());
        QVERIFY(!m_main.window->MenuAction(57637)->isEnabled());
        QTest::keyClick(&m_main.window->DataPane(), Qt::Key_A, Qt::ControlModifier);
        m_main.window->RefreshMenuState();
        QVERIFY(m_main.window->MenuAction(57634)->isEnabled());
        m_main.window->CommandBar().Box()->lineEdit()->setFocus();
        QApplication::processEvents();
        QVERIFY(m_main.window->MenuAction(57637)->isEnabled());
        QVERIFY(!m_main.window->MenuAction(57634)->isEnabled());

        std::unique_ptr<QMenu> menu(m_main.window->DataPane().MakeContextMenu());
        bool gotoLine = false;
        for (QAction* action : menu->actions())
            gotoLine = gotoLine || action->data().toInt() == 32822;
        QVERIFY(gotoLine);

        m_main.window->ViewMaster().FloatView(DMainWindow::OutputTab);
        QWidget* output = &m_main.window->OutputPane();
        m_main.window->ViewMaster().FloatingFrame(DMainWindow::OutputTab)->activateWindow();
        output->setFocus();
        QApplication::processEvents();
        m_main.window->ShowKeyFocus();
        QCOMPARE(m_main.window->MarkedWindow(), output);
        m_main.window->ViewMaster().DockView(nullptr);
    }

    void TabCyclesCommandBoxSourceAndSelectedTab()
    {
        QLineEdit* edit = m_main.window->CommandBar().Box()->lineEdit();
        edit->setFocus();
        QApplication::processEvents();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* source = m_main.window->SlotWidget(PaneSlot::Source);
        QVERIFY(source->hasFocus() || QApplication::focusWidget() == source);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(&m_main.window->DataPane()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(m_main.window->CommandBar().isAncestorOf(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(&m_main.window->DataPane()));
    }

    void FocusFollowsPaneBidsTheGrabAndManualFocus()
    {
        QLineEdit* edit = m_main.window->CommandBar().Box()->lineEdit();
        QWidget* data = &m_main.window->DataPane();
        auto echo = [&](const char* line) {
            QTest::keyClicks(edit, line);
            QTest::keyClick(edit, Qt::Key_Return);
            QApplication::processEvents();
        };
        // Reached without a click or Tab: the pane that shows the command's output takes the focus.
        edit->setFocus();
        QApplication::processEvents();
        m_main.window->Frame().DataText().Print("one\n");
        m_main.window->Frame().UpdateViews(0, &m_main.window->Frame().DataText());
        echo("REM");
        QCOMPARE(QApplication::focusWidget(), data);
        // A click into the box grabs the focus (the default preference): it stays in the box.
        QTest::mouseClick(edit, Qt::LeftButton);
        m_main.window->Frame().DataText().Print("two\n");
        m_main.window->Frame().UpdateViews(0, &m_main.window->Frame().DataText());
        echo("REM");
        QVERIFY(m_main.window->CommandBar().isAncestorOf(QApplication::focusWidget()));
        // A quiet refresh (the end of a run) never bids.
        m_main.window->Focus().ClearGrab();
        m_main.window->Frame().DataText().Print("three\n");
        m_main.window->Frame().UpdateViews(1, &m_main.window->Frame().DataText());
        echo("REM");
        QVERIFY(m_main.window->CommandBar().isAncestorOf(QApplication::focusWidget()));
        // Manual focus: the focus goes back to the pane the user left, and bids move nothing.
        m_main.app->Options().manualFocus = true;
        m_main.window->SlotWidget(PaneSlot::Source)->setFocus();
        QApplication::processEvents();
        QTest::mouseClick(edit, Qt::LeftButton);
        edit->setFocus();
        m_main.window->Frame().DataText().Print("four\n");
        m_main.window->Frame().UpdateViews(0, &m_main.window->Frame().DataText());
        echo("REM");
        QWidget* source = m_main.window->SlotWidget(PaneSlot::Source);
        QVERIFY(QApplication::focusWidget() == source || source->isAncestorOf(QApplication::focusWidget()));
        m_main.app->Options().manualFocus = false;
    }

    void UpdatesReachTheRegisteredPaneAndOutputComesToTheFront()
    {
        const int before = CountingPane::updates;
        m_main.window->Frame().OutputText().Print("from the target\n");
        m_main.window->Frame().UpdateViews(0, &m_main.window->Frame().OutputText());
        QCOMPARE(CountingPane::updates, before + 1);
        QCOMPARE(m_main.window->ViewMaster().CurrentView(), static_cast<QWidget*>(&m_main.window->OutputPane()));
    }

    void TimedRefreshTicksTheWatchPaneWhileStopped()
    {
        m_main.window->TimedRefresh().Apply(1, true, false, true, true);
        m_main.window->ControlTimer();
        QVERIFY(m_main.window->RefreshTimer().isActive());
        const int before = CountingPane::ticks;
        QTRY_VERIFY_WITH_TIMEOUT(CountingPane::ticks >= before + 2, 60000);  // a hang guard
        // Stopped ticks off: the timer runs but ticks do nothing.
        m_main.window->TimedRefresh().Apply(1, true, false, true, false);
        const int acted = m_main.window->TimerTicksActed();
        m_main.window->TimerTick();
        QCOMPARE(m_main.window->TimerTicksActed(), acted);
        // Interval 0 turns it off.
        m_main.window->TimedRefresh().Apply(0, true, false, true, true);
        m_main.window->ControlTimer();
        QVERIFY(!m_main.window->RefreshTimer().isActive());
    }

private:
    MainWindowFixture m_main;
};

QTEST_MAIN(DMainWindowQtTest)
#include "DMainWindowQtTest.moc"
