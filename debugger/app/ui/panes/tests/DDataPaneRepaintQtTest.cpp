// The Data pane under a long DUMP typed into the command box: it repaints when the command ends
// (or once per frame), not once per line, shows the dump's last line when the command returns, and
// Esc in the command box stops the dump.
#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

#include <memory>
#include <string>

#include "debugger/app/commands/MemoryCommands.h"
#include "debugger/app/frame/CDebrixApp.h"
#include "debugger/app/frame/CMainFrame.h"
#include "debugger/app/ui/frame/DCommandBar.h"
#include "debugger/app/ui/frame/DMainWindow.h"
#include "debugger/app/ui/panes/DTextPane.h"
#include "debugger/target/DComm.h"
#include "debugger/target/DModel.h"
#include "grlib/GrMessageUi.h"
#include "grlib/GrProfileStore.h"
#include "grlib/ui/GrViewMaster.h"
#include "platform/Clock.h"

namespace {

class RecordingMessages : public GrMessageUi {
public:
    std::vector<std::string> errors;
    void ErrorMessage(const std::string& text) override { errors.push_back(text); }
    bool AskYesNo(const std::string&) override { return false; }
};

class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

// 0x1000 bytes: 256 lines.
constexpr int kDumpLines = 256;

}  // namespace

class DDataPaneRepaintQtTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        GrProfileStore::SetCurrent(&m_profile);
        m_app = std::make_unique<CLibraryApp>();
        QCOMPARE(m_app->BuildTargetModel(), 0);
        QCOMPARE(m_app->CreateDefaultInterface(), 0);
        m_window = std::make_unique<DMainWindow>(*m_app, platform::TheSystemClock(), "Tester");
        m_app->AttachFrame(m_window->Frame());
        QCOMPARE(m_app->OpenAndSynchronise(m_window->Frame(), true), 0);
        m_window->Ui().SetMessages(&m_messages);
        m_window->resize(800, 600);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        QApplication::processEvents();
    }
    void cleanup()
    {
        m_window.reset();
        m_app->Shutdown();
        m_app.reset();
        GrProfileStore::SetCurrent(nullptr);
    }

    void ADumpRepaintsThePaneOncePerCommandAndShowsItsEnd()
    {
        // No frame passes during the command: what it repaints, it repaints for the command.
        m_window->SetViewNoticeFrameMs(60 * 60 * 1000);
        DTextPane& data = m_window->DataPane();
        PaintCounter counter;
        data.viewport()->installEventFilter(&counter);
        QLineEdit* box = m_window->CommandBar().Box()->lineEdit();
        QTest::keyClicks(box, QStringLiteral("DUMP 0 1000"));
        QTest::keyClick(box, Qt::Key_Return);
        QApplication::processEvents();
        QVERIFY(m_messages.errors.empty());
        QVERIFY2(counter.paints >= 1 && counter.paints <= 3, qPrintable(QString::number(counter.paints)));

        // Every line in order, as the target's memory reads, the last one in view.
        GrTextLines& store = m_window->Frame().DataText();
        const int last = store.CurrentLine();
        QVERIFY(last >= kDumpLines);
        MappedAddress address = m_window->Frame().DumpAddress();
        address += -16 * kDumpLines;
        for (int line = last - kDumpLines + 1; line <= last; ++line) {
            uint8_t bytes[16];
            QCOMPARE(DModel::TargetComm().ReadMemory(address, bytes, 16), 0);
            QCOMPARE(store.GetLine(line), address.String(false) + "  " + FormatDumpLine(bytes, 16));
            address += 16;
        }
        const GrScrollModel& view = data.Model();
        QVERIFY(view.FirstLine() <= last && last < view.FirstLine() + view.VisibleLines());
        QCOMPARE(m_window->ViewMaster().CurrentView(), static_cast<QWidget*>(&data));
    }

    void EscInTheCommandBoxStopsALongDump()
    {
        QLineEdit* box = m_window->CommandBar().Box()->lineEdit();
        const int before = m_window->Frame().DataText().CurrentLine();
        QTest::keyClicks(box, QStringLiteral("DUMP 0 FFFF"));
        // The key waits in the queue until the dump lets the waiting events run.
        QCoreApplication::postEvent(box, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        QTest::keyClick(box, Qt::Key_Return);
        QApplication::processEvents();
        QCOMPARE(m_messages.errors.size(), size_t{1});
        QVERIFY(m_messages.errors[0].find("Operation aborted by user") != std::string::npos);
        QVERIFY(m_window->Frame().DataText().CurrentLine() - before < 0x10000 / 16);
        // The next dump runs whole: the cancel ended with the command it stopped.
        m_messages.errors.clear();
        QTest::keyClicks(box, QStringLiteral("DUMP 0 100"));
        QTest::keyClick(box, Qt::Key_Return);
        QVERIFY(m_messages.errors.empty());
    }

private:
    GrMemoryProfileStore m_profile;
    RecordingMessages m_messages;
    std::unique_ptr<CDebrixApp> m_app;
    std::unique_ptr<DMainWindow> m_window;
};

QTEST_MAIN(DDataPaneRepaintQtTest)
#include "DDataPaneRepaintQtTest.moc"
