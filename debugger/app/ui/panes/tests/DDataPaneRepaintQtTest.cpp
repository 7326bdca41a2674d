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
#include "debugger/app/ui/testing/MainWindowFixture.h"
#include "debugger/app/ui/panes/DTextPane.h"
#include "debugger/target/DComm.h"
#include "debugger/target/DModel.h"
#include "grlib/GrMessageUi.h"
#include "grlib/GrProfileStore.h"
#include "grlib/ui/GrViewMaster.h"
#include "platform/Clock.h"

namespace {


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
        m_main.Start([] { return std::make_unique<CLibraryApp>(); }, MainWindowFixture::Boxes::Recorded);
        QApplication::processEvents();
    }
    void cleanup()
    {
        m_main.Stop();
    }

    void ADumpRepaintsThePaneOncePerCommandAndShowsItsEnd()
    {
        // No frame passes during the command: what it repaints, it repaints for the command.
        m_main.window->SetViewNoticeFrameMs(60 * 60 * 1000);
        DTextPane& data = m_main.window->DataPane();
        PaintCounter counter;
        data.viewport()->installEventFilter(&counter);
        QLineEdit* box = m_main.window->CommandBar().Box()->lineEdit();
        QTest::keyClicks(box, QStringLiteral("DUMP 0 1000"));
        QTest::keyClick(box, Qt::Key_Return);
        QApplication::processEvents();
        QVERIFY(m_main.messages.errors.empty());
        QVERIFY2(counter.paints >= 1 && counter.paints <= 3, qPrintable(QString::number(counter.paints)));

        // Every line in order, as the target's memory reads, the last one in view.
        GrTextLines& store = m_main.window->Frame().DataText();
        const int last = store.CurrentLine();
        QVERIFY(last >= kDumpLines);
        MappedAddress address = m_main.window->Frame().DumpAddress();
        address += -16 * kDumpLines;
        for (int line = last - kDumpLines + 1; line <= last; ++line) {
            uint8_t bytes[16];
            QCOMPARE(DModel::TargetComm().ReadMemory(address, bytes, 16), 0);
            QCOMPARE(store.GetLine(line), address.String(false) + "  " + FormatDumpLine(bytes, 16));
            address += 16;
        }
        const GrScrollModel& view = data.Model();
        QVERIFY(view.FirstLine() <= last && last < view.FirstLine() + view.VisibleLines());
        QCOMPARE(m_main.window->ViewMaster().CurrentView(), static_cast<QWidget*>(&data));
    }

    void EscInTheCommandBoxStopsALongDump()
    {
        QLineEdit* box = m_main.window->CommandBar().Box()->lineEdit();
        const int before = m_main.window->Frame().DataText().CurrentLine();
        QTest::keyClicks(box, QStringLiteral("DUMP 0 FFFF"));
        // The key waits in the queue until the dump lets the waiting events run.
        QCoreApplication::postEvent(box, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        QTest::keyClick(box, Qt::Key_Return);
        QApplication::processEvents();
        QCOMPARE(m_main.messages.errors.size(), size_t{1});
        QVERIFY(m_main.messages.errors[0].find("Operation aborted by user") != std::string::npos);
        QVERIFY(m_main.window->Frame().DataText().CurrentLine() - before < 0x10000 / 16);
        // The next dump runs whole: the cancel ended with the command it stopped.
        m_main.messages.errors.clear();
        QTest::keyClicks(box, QStringLiteral("DUMP 0 100"));
        QTest::keyClick(box, Qt::Key_Return);
        QVERIFY(m_main.messages.errors.empty());
    }

private:
    MainWindowFixture m_main;
};

QTEST_MAIN(DDataPaneRepaintQtTest)
#include "DDataPaneRepaintQtTest.moc"
