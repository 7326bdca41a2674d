// The main window's menus, toolbar and keys built from the command table, over the library's dummy
// target: the menus hold their rows, keys run them, the rules follow the interface, recent files,
// dropped files, always on top, the Timed Update dialog, the About box and the focus marker.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolTip>
#include <QtTest>

#include <fstream>
#include <map>
#include <memory>

#include "debugger/app/frame/CDebrixApp.h"
#include "debugger/app/frame/CMainFrame.h"
#include "debugger/app/frame/DMenuPrompts.h"
#include "debugger/app/frame/DMenuTable.h"
#include "debugger/app/ui/dialogs/DAboutDialogs.h"
#include "debugger/app/ui/dialogs/DFindDialog.h"
#include "debugger/app/ui/frame/DCommandBar.h"
#include "debugger/app/ui/frame/DMainWindow.h"
#include "debugger/app/ui/panes/DTextPane.h"
#include "debugger/app/ui/dialogs/DWatchTimerDialog.h"
#include "debugger/app/ui/testing/MainWindowFixture.h"
#include "debugger/target/DComm.h"
#include "debugger/target/DCommBinding.h"
#include "debugger/target/DModel.h"
#include "grlib/GrProfileStore.h"
#include "grlib/ui/GrViewMaster.h"
#include "platform/Clock.h"

namespace {

bool DataHolds(CMainFrame& frame, const std::string& text)
{
    const GrTextLines& data = frame.DataText();
    for (int i = 0; i < data.GetLineCount(); ++i) {
        if (data.GetLine(i).find(text) != std::string::npos)
            return true;
    }
    return false;
}

// Runs `act` on the next modal dialog of type T once it shows.
template <typename T, typename Act>
void OnNextDialog(Act act)
{
    QTimer::singleShot(0, [act] {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (dialog)
            act(dialog);
        else if (QWidget* other = QApplication::activeModalWidget())
            other->close();
    });
}

}  // namespace

class DMainWindowMenusQtTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_fixture.Start([] { return std::make_unique<CLibraryApp>(); }, MainWindowFixture::Boxes::Recorded);
        m_app = m_fixture.app.get();
        m_window = m_fixture.window.get();
        m_window->resize(900, 600);
        m_window->CommandBar().Box()->setFocus();
        m_window->RefreshMenuState();
    }
    void cleanup()
    {
        m_fixture.Stop();
        m_messages.errors.clear();
    }

    void EveryMenuRowHasItsActionInItsMenu()
    {
        QCOMPARE(m_window->menuBar()->actions().size(), static_cast<int>(debrix_menu::Menus().size()));
        for (const debrix_menu::Row& row : debrix_menu::Rows()) {
            if (row.act == debrix_menu::WindowAct::SelectTab)
                continue;
            QAction* action = m_window->MenuAction(row.id);
            QVERIFY2(action, qPrintable(QString::number(row.id)));
            if (*row.menu)
                QVERIFY2(m_window->Menu(row.menu)->actions().contains(action), qPrintable(QString::number(row.id)));
        }
        // The tab entries follow the window's own items.
        int tabEntries = 0;
        for (QAction* action : m_window->WindowMenu()->actions())
            tabEntries += action->data().toInt() >= 101 && action->data().toInt() <= 110;
        QCOMPARE(tabEntries, 5);
        QCOMPARE(m_window->MenuAction(32922)->shortcuts().size(), 2);
        QCOMPARE(m_window->MenuAction(32922)->shortcuts().at(1), QKeySequence(Qt::Key_F11));
        QVERIFY(m_window->ToolbarAction(debrix_menu::kGoHalt) != nullptr);
    }

    void KeysRunTheirCommands()
    {
        // F2 dumps on from where the last dump ended; Ctrl+W clears the Data pane.
        QTest::keyClick(m_window, Qt::Key_F2);
        QVERIFY(DataHolds(m_window->Frame(), "0000"));
        const int lines = m_window->Frame().DataText().GetLineCount();
        QVERIFY(lines >= 8);
        m_window->SelectView(DMainWindow::DataTab, true);
        QTest::keyClick(m_window, Qt::Key_W, Qt::ControlModifier);
        QVERIFY(m_window->Frame().DataText().GetLineCount() < lines);
        // Menu commands are not recorded in the history of typed lines.
        QCOMPARE(m_window->CommandBar().Box()->count(), 0);
        // Alt+2 selects the Output tab.
        QTest::keyClick(m_window, Qt::Key_2, Qt::AltModifier);
        QCOMPARE(m_window->ViewMaster().CurrentView(), static_cast<QWidget*>(&m_window->OutputPane()));
        // Radix items carry the radio mark of the current radix.
        m_window->MenuAction(32965)->trigger();
        QCOMPARE(DModel::DataInfo().Radix(), 10);
        m_window->RefreshMenuState();
        QVERIFY(m_window->MenuAction(32965)->isChecked());
        QVERIFY(!m_window->MenuAction(32966)->isChecked());
    }

    void RulesFollowTheInterface()
    {
        QVERIFY(m_window->MenuAction(32861)->isEnabled());
        DModel::TargetComm().Close();
        m_window->RefreshMenuState();
        QVERIFY(!m_window->MenuAction(32861)->isEnabled());
        QVERIFY(!m_window->MenuAction(32800)->isEnabled());
        QVERIFY(m_window->MenuAction(32802)->isEnabled());
        // A key of a disabled command does nothing.
        const int lines = m_window->Frame().DataText().GetLineCount();
        QTest::keyClick(m_window, Qt::Key_F2);
        QCOMPARE(m_window->Frame().DataText().GetLineCount(), lines);
        // The dummy target cannot run: Go, Halt and the Go/Halt button stay disabled.
        QVERIFY(!m_window->MenuAction(32920)->isEnabled());
        QVERIFY(!m_window->MenuAction(33032)->isEnabled());
        QVERIFY(!m_window->ToolbarAction(debrix_menu::kGoHalt)->isEnabled());
    }

    void EveryDialogItemOpensItsRegisteredDialog()
    {
        // The menu's dialog items reach their windows through the one dialog registry: each one the
        // dummy target enables opens one modal dialog, and a cancelled dialog issues nothing.
        int opened = 0;
        for (const debrix_menu::Row& row : debrix_menu::Rows()) {
            if (row.action != debrix_menu::Action::Dialog)
                continue;
            QAction* action = m_window->MenuAction(row.id);
            QVERIFY(action);
            if (!debrix_menu::Enabled(row, m_window->MenuState()))
                continue;
            QVERIFY2(action->isEnabled(), qPrintable(QString::number(row.id)));
            QString title;
            QTimer::singleShot(0, [&title] {
                if (QWidget* dialog = QApplication::activeModalWidget()) {
                    title = dialog->windowTitle();
                    dialog->close();
                }
            });
            const int lines = m_window->Frame().DataText().GetLineCount();
            action->trigger();
            QVERIFY2(!title.isEmpty(), qPrintable(QString::number(row.id)));
            QCOMPARE(m_window->Frame().DataText().GetLineCount(), lines);
            ++opened;
        }
        QVERIFY(opened >= 10);
        QVERIFY(m_messages.errors.empty());
    }

    void RecentFilesAndDroppedFilesOpenByType()
    {
        QTemporaryDir folder;
        const std::string one = folder.filePath("one.dbr").toStdString();
        const std::string two = folder.filePath("two.dbr").toStdString();
        std::ofstream(one) << "ECHO from one\n";
        std::ofstream(two) << "ECHO from two\n";
        m_window->AddRecentFile(one);
        m_window->AddRecentFile(two);
        QAction* first = m_window->MenuAction(debrix_menu::kFirstRecentFile);
        QAction* second = m_window->MenuAction(debrix_menu::kFirstRecentFile + 1);
        QVERIFY(first->isVisible() && second->isVisible());
        QVERIFY(!m_window->MenuAction(debrix_menu::kFirstRecentFile + 2)->isVisible());
        QCOMPARE(first->text(), QString::fromStdString(m_window->RecentFiles().MenuText(0)));
        QVERIFY(first->text().startsWith(QStringLiteral("&1 ")) && first->text().endsWith(QStringLiteral("/two.dbr")));
        second->trigger();
        QVERIFY(DataHolds(m_window->Frame(), "from one"));
        // The file opened moved to the top; the list is kept in the profile.
        std::string stored;
        QVERIFY(m_fixture.profile.ReadString("Recent File List", "File1", stored));
        QCOMPARE(QString::fromStdString(stored), QString::fromStdString(one));
        QVERIFY(m_fixture.profile.ReadString("Recent File List", "File2", stored));
        QCOMPARE(QString::fromStdString(stored), QString::fromStdString(two));

        // A drop of two files plays both, in order.
        m_window->Frame().DataText().Clear();
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(two)), QUrl::fromLocalFile(QString::fromStdString(one))});
        QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_window, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_window, &drop);
        QVERIFY(DataHolds(m_window->Frame(), "from two"));
        QVERIFY(DataHolds(m_window->Frame(), "from one"));
        // A dropped file that cannot be opened stops the drop there.
        m_window->Frame().DataText().Clear();
        QCOMPARE(m_window->OpenDroppedFiles({folder.filePath("gone.dbr"), QString::fromStdString(one)}) != 0, true);
        QVERIFY(!DataHolds(m_window->Frame(), "from one"));
    }

    void AlwaysOnTopTogglesTheWindowAndTheProfile()
    {
        QAction* onTop = m_window->MenuAction(debrix_menu::kAlwaysOnTop);
        onTop->trigger();
        QVERIFY(m_window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(m_window->isVisible());
        m_window->RefreshMenuState();
        QVERIFY(onTop->isChecked());
        // The application keeps the option and stores it with its settings at exit.
        QVERIFY(m_app->Options().alwaysOnTop);
        m_app->RegistryData(true);
        int stored = 0;
        QVERIFY(m_fixture.profile.ReadInteger("Settings", "Always On Top", stored));
        QCOMPARE(stored, 1);
        onTop->trigger();
        QVERIFY(!m_window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    }

    // The options the menus set come back in the next run on the same profile: the window is
    // closed and the settings stored as at exit, then a new application and window start over.
    void MenuOptionsComeBackAfterARestart()
    {
        // The menu rows, each chosen once; their check marks are what the next run must show.
        const int rows[] = {32960, 32961, 33039, 33067, 33065, 32965, 33030, 32887, debrix_menu::kAlwaysOnTop};
        std::map<int, bool> checked;
        for (const int id : rows) {
            QAction* action = m_window->MenuAction(id);
            QVERIFY2(action, qPrintable(QString::number(id)));
            m_window->RefreshMenuState();
            const bool before = action->isChecked();
            action->trigger();
            m_window->RefreshMenuState();
            QVERIFY2(action->isChecked() != before, qPrintable(action->text()));
            checked[id] = action->isChecked();
        }
        Restart();
        if (QTest::currentTestFailed())
            return;
        m_window->RefreshMenuState();
        for (const int id : rows)
            QVERIFY2(m_window->MenuAction(id)->isChecked() == checked[id], qPrintable(m_window->MenuAction(id)->text()));
        QVERIFY(m_window->statusBar()->isHidden());
    }

    void TimedUpdateDialogStartsAndTheCommandStopsTheRefresh()
    {
        QAction* command = m_window->MenuAction(debrix_menu::kTimedRefresh);
        QCOMPARE(command->text(), QStringLiteral("Refresh Watches e&very X seconds..."));
        OnNextDialog<DWatchTimerDialog>([](DWatchTimerDialog* dialog) {
            // The dummy target cannot talk while it runs.
            QVERIFY(!dialog->Running()->isEnabled());
            QVERIFY(!dialog->Running()->isChecked());
            dialog->Interval()->setValue(3);
            dialog->Stopped()->setChecked(true);
            dialog->accept();
        });
        command->trigger();
        QVERIFY(m_window->RefreshTimer().isActive());
        QCOMPARE(m_window->RefreshTimer().interval(), 3000);
        QCOMPARE(command->text(), QStringLiteral("Refresh Watches e&very 3 secconds"));
        QVERIFY(command->isChecked());
        // While on, the command turns it off without a dialog.
        command->trigger();
        QVERIFY(!m_window->RefreshTimer().isActive());
        QVERIFY(!command->isChecked());
        // An interval of 0 leaves it off.
        OnNextDialog<DWatchTimerDialog>([](DWatchTimerDialog* dialog) {
            dialog->Interval()->setValue(0);
            dialog->accept();
        });
        command->trigger();
        QVERIFY(!m_window->RefreshTimer().isActive());
    }

    void AboutListsTheProgramAndTheSystem()
    {
        QString listing;
        OnNextDialog<DAboutDialog>([&listing](DAboutDialog* dialog) {
            listing = dialog->Listing()->toPlainText();
            dialog->accept();
        });
        m_window->MenuAction(debrix_menu::kAbout)->trigger();
        QVERIFY2(listing.contains(QStringLiteral("Running on ")), qPrintable(listing));
        QVERIFY(listing.contains(QStringLiteral("Qt ") + QString::fromLatin1(qVersion())));
        QVERIFY2(listing.contains(QStringLiteral("libdebrix_engine.so version ")), qPrintable(listing));
        QVERIFY(!listing.contains(QLatin1Char('\r')));
    }

    // VERSION prints what the About box begins with; the box names the interface in use, not the
    // plug-in the profile names when that one could not serve.
    void AboutShowsTheVersionTextAndTheInterfaceReallyInUse()
    {
        WriteDCommChoice({"DComGone.so", 0});
        std::vector<std::string> messages;
        QCOMPARE(m_app->CreateChosenInterface([&messages](const std::string& text) { messages.push_back(text); }), 0);
        QCOMPARE(messages.size(), size_t(1));
        QCOMPARE(m_app->OpenAndSynchronise(m_window->Frame(), true), 0);
        QString listing;
        OnNextDialog<DAboutDialog>([&listing](DAboutDialog* dialog) {
            listing = dialog->Listing()->toPlainText();
            dialog->accept();
        });
        m_window->MenuAction(debrix_menu::kAbout)->trigger();
        QVERIFY2(!listing.contains(QStringLiteral("DComGone.so")), qPrintable(listing));
        m_window->Frame().DataText().Clear();
        QCOMPARE(m_window->Frame().InterpretCommand("VERSION"), 0);
        const QString version = GrTextToQt(m_window->Frame().DataText().GetLine(0));
        QVERIFY(version.contains(QStringLiteral(" version ")));
        QVERIFY2(listing.startsWith(version + QLatin1Char('\n')), qPrintable(version + " / " + listing));
    }

    // The traffic display stays on when another interface takes over, and the menu says so.
    void ShowCommunicationsKeepsItsStateAcrossAChangeOfInterface()
    {
        QAction* show = m_window->MenuAction(32968);  // Options > Show Communications
        QVERIFY(show);
        show->trigger();
        QVERIFY(m_app->Interface()->GetShow());
        const DComm* before = m_app->Interface();
        QCOMPARE(m_app->ChangeInterface({"DComGone.so", 0}, m_window->Ui(), [](const std::string&) {}), 0);
        QVERIFY(m_app->Interface() != before);
        QVERIFY(m_app->Interface()->GetShow());
        m_window->RefreshMenuState();
        QVERIFY(show->isChecked());
        show->trigger();
        QVERIFY(!m_app->Interface()->GetShow());
        QCOMPARE(m_app->ChangeInterface({}, m_window->Ui(), [](const std::string&) {}), 0);
        QVERIFY(!m_app->Interface()->GetShow());
    }

    void FocusMarkerFollowsTheKeys()
    {
        m_window->DataPane().setFocus();
        QTRY_COMPARE(m_window->MarkedWindow(), static_cast<QWidget*>(&m_window->ViewMaster()));
        QWidget* marker = m_window->ViewMaster().findChild<QWidget*>(QStringLiteral("FocusMarker"));
        QVERIFY(marker && marker->isVisible());
        QCOMPARE(marker->geometry().bottomRight(),
                 QPoint(m_window->ViewMaster().width() - 1, m_window->ViewMaster().height() - 1));
        // It keeps to the corner when the window changes size.
        m_window->resize(700, 500);
        QTRY_COMPARE(marker->geometry().bottomRight(),
                     QPoint(m_window->ViewMaster().width() - 1, m_window->ViewMaster().height() - 1));
        m_window->CommandBar().Box()->setFocus();
        QTRY_VERIFY(m_window->MarkedWindow() == nullptr);
        QVERIFY(m_window->ViewMaster().findChild<QWidget*>(QStringLiteral("FocusMarker")) == nullptr);
        m_window->SlotWidget(PaneSlot::Source)->setFocus();
        QTRY_COMPARE(m_window->MarkedWindow(), m_window->SlotWidget(PaneSlot::Source));
    }

    void EveryMenuItemHasAMnemonicOfItsOwn()
    {
        // Two items with one letter make the letter only move between them: neither runs.
        m_window->RefreshMenuState();
        QList<QMenu*> menus;
        for (QAction* top : m_window->menuBar()->actions())
            if (top->menu())
                menus << top->menu();
        QVERIFY(menus.size() >= 11);
        QStringList clashes;
        for (QMenu* menu : menus) {
            QMap<QKeySequence, QString> taken;
            for (QAction* action : menu->actions()) {
                if (action->isSeparator() || !action->isVisible())
                    continue;
                const QKeySequence key = QKeySequence::mnemonic(action->text());
                if (key.isEmpty())
                    continue;
                if (taken.contains(key))
                    clashes << menu->title() + QStringLiteral(": ") + taken.value(key) + QStringLiteral(" / ") +
                                   action->text();
                taken.insert(key, action->text());
            }
        }
        QVERIFY2(clashes.isEmpty(), qPrintable(clashes.join(QStringLiteral("; "))));
    }

    void ALetterTypedIntoAnOpenMenuStaysOutOfTheCommandBox()
    {
        // Opened from the menu bar, as a click or Alt+letter opens it: a letter that is no item's
        // mnemonic goes back up through the menu bar to the frame.
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window));
        // The keys are in a pane, where typing would otherwise go on in the command box.
        m_window->DataPane().setFocus();
        QMenu* processor = m_window->Menu("&Processor");
        QVERIFY(processor);
        m_window->menuBar()->setActiveAction(processor->menuAction());
        QTRY_VERIFY(processor->isVisible());
        QTest::keyClick(processor, Qt::Key_Z);
        QTest::keyClick(processor, Qt::Key_7);
        QCOMPARE(m_window->CommandBar().Text(), std::string());
        QTest::keyClick(processor, Qt::Key_Escape);
        QTRY_VERIFY(!processor->isVisible());
        // With the menu gone, typing into the frame types into the box again.
        QTest::keyClick(m_window, Qt::Key_Z);
        QCOMPARE(m_window->CommandBar().Text(), std::string("z"));
    }

    // Find works on the text of the Data, Output and View tabs. With the Watch or Memory tab in
    // front, Edit > Find and its keys are greyed, and the item's tip and the keys say why.
    void FindIsGreyedWhereNoTextIsAndSaysWhy_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("title");
        QTest::newRow("Watch") << int(DMainWindow::WatchTab) << QStringLiteral("Watch");
        QTest::newRow("Memory") << int(DMainWindow::MemoryTab) << QStringLiteral("Memory");
    }
    void FindIsGreyedWhereNoTextIsAndSaysWhy()
    {
        QFETCH(int, tab);
        QFETCH(QString, title);
        QAction* find = m_window->MenuAction(DMainWindow::kFindCommand);
        QVERIFY(find->isEnabled());
        // Alt+n brings the tab to the front with the keys.
        QTest::keyClick(m_window, Qt::Key(Qt::Key_1 + tab), Qt::AltModifier);
        QCOMPARE(m_window->ViewMaster().Model().Current(), tab);
        for (int id : {DMainWindow::kFindCommand, DMainWindow::kFindNextCommand, DMainWindow::kFindPreviousCommand,
                       DMainWindow::kClearWindowCommand}) {
            QAction* action = m_window->MenuAction(id);
            QVERIFY2(!action->isEnabled(), qPrintable(action->text()));
            QVERIFY(action->statusTip().contains(title));
        }
        QCOMPARE(find->statusTip(),
                 QStringLiteral("%1 tab: Find works in Data, Output and View").arg(title));

        // Ctrl+F opens no Find dialog and says why in the status bar.
        QTest::keyClick(m_window->focusWidget() ? m_window->focusWidget() : m_window, Qt::Key_F, Qt::ControlModifier);
        QVERIFY(!DFindDialog::Current());
        QCOMPARE(m_window->StatusPane(0)->text(), find->statusTip());
        // F3 too.
        m_window->SetStatusText("");
        QTest::keyClick(m_window->focusWidget() ? m_window->focusWidget() : m_window, Qt::Key_F3);
        QCOMPARE(m_window->StatusPane(0)->text(), find->statusTip());

        // In the open Edit menu the greyed item shows its reason when the mouse rests on it.
        QMenu* edit = m_window->Menu("&Edit");
        QTest::keyClick(m_window, Qt::Key_E, Qt::AltModifier);
        QTRY_VERIFY(edit->isVisible());
        const QPoint onFind = edit->actionGeometry(find).center();
        QTest::mouseMove(edit, onFind);
        QHelpEvent hover(QEvent::ToolTip, onFind, edit->mapToGlobal(onFind));
        QApplication::sendEvent(edit, &hover);
        QTRY_COMPARE(QToolTip::text(), find->statusTip());
        // An item that works has no tooltip: its status tip says what it does.
        QAction* selectAll = m_window->MenuAction(57642);
        const QPoint onSelectAll = edit->actionGeometry(selectAll).center();
        QTest::mouseMove(edit, onSelectAll);
        QHelpEvent hoverWorking(QEvent::ToolTip, onSelectAll, edit->mapToGlobal(onSelectAll));
        QApplication::sendEvent(edit, &hoverWorking);
        QTRY_VERIFY(!QToolTip::isVisible());
        QTest::keyClick(edit, Qt::Key_Escape);
        QTRY_VERIFY(!edit->isVisible());
        QToolTip::hideText();

        // Back on the Data tab Ctrl+F opens the Find dialog over the Data pane.
        QTest::keyClick(m_window, Qt::Key_1, Qt::AltModifier);
        QVERIFY(find->isEnabled());
        QCOMPARE(find->statusTip(), QString::fromStdString(debrix_menu::StatusPrompt(DMainWindow::kFindCommand)));
        QTest::keyClick(m_window->focusWidget() ? m_window->focusWidget() : m_window, Qt::Key_F, Qt::ControlModifier);
        QTRY_VERIFY(DFindDialog::Current());
        DFindDialog::Current()->close();
    }

    void WelcomeShowsTheSetupNotesAndItsCancelRefuses()
    {
        QTemporaryDir folder;
        std::ofstream(folder.filePath("debrix_setup.txt").toStdString(), std::ios::binary)
            << "First notes\r\ngo on here\r\n\r\nSecond part\r\n";
        DWelcomeDialog welcome(folder.path().toStdString() + "/");
        QCOMPARE(welcome.Text()->toPlainText(), QStringLiteral("First notes go on here \n\nSecond part "));
        QCOMPARE(welcome.OkButton()->text(), QStringLiteral("&Select Target Communications"));
        welcome.show();
        QTest::mouseClick(welcome.CancelButton(), Qt::LeftButton);
        QCOMPARE(welcome.result(), static_cast<int>(QDialog::Rejected));
        DWelcomeDialog missing(folder.filePath("nowhere").toStdString() + "/");
        QVERIFY(missing.Text()->toPlainText().startsWith(QStringLiteral("Cannot open file ")));
        QVERIFY(missing.Text()->toPlainText().contains(QStringLiteral("nowhere/debrix_setup.txt")));
        missing.show();
        QTest::keyClick(&missing, Qt::Key_Return);
        QCOMPARE(missing.result(), static_cast<int>(QDialog::Accepted));
    }

private:
    // What the program does at exit and at the next start, on the fixture's profile.
    void Restart()
    {
        m_window->close();
        m_app->RegistryData(true);
        m_app->FileDialogs().SaveAtExit();
        m_app->DialogMemory().StoreAtExit();
        m_fixture.window.reset();
        m_fixture.app->Shutdown();
        m_fixture.app.reset();

        m_fixture.app = std::make_unique<CLibraryApp>();
        m_app = m_fixture.app.get();
        m_app->RegistryData(false);
        m_app->FileDialogs().LoadAll();
        QCOMPARE(m_app->BuildTargetModel(), 0);
        QCOMPARE(m_app->CreateDefaultInterface(), 0);
        m_fixture.window = std::make_unique<DMainWindow>(*m_app, platform::TheSystemClock(), "Tester");
        m_window = m_fixture.window.get();
        m_app->AttachFrame(m_window->Frame());
        QCOMPARE(m_app->OpenAndSynchronise(m_window->Frame(), true), 0);
        m_window->ActivateFrame();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
    }

    MainWindowFixture m_fixture;
    RecordingMessages& m_messages = m_fixture.messages;
    CDebrixApp* m_app = nullptr;
    DMainWindow* m_window = nullptr;
};

QTEST_MAIN(DMainWindowMenusQtTest)
#include "DMainWindowMenusQtTest.moc"
