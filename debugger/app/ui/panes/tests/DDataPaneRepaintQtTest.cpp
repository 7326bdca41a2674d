// The Data pane under a long DUMP typed into the command box: it repaints when the command ends
// (or once per frame), not once per line, shows the dump's last line when the command returns, and
// Esc in the command box stops the dump. Its scroll keys never leave it blank: Alt with a key does
// what it does from the command box, and the right end of the text still shows text.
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

// Pixels of the pane's viewport that are not its background: text was drawn.
int TextPixels(DTextPane& pane)
{
    const QImage image = pane.viewport()->grab().toImage();
    const QColor background = pane.palette().color(QPalette::Base);
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) != background;
    return count;
}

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

    // A user's way into the blank pane: a click in the Data pane, then Alt+End.
    void AltEndInTheDataPaneShowsTheLastLines()
    {
        DTextPane& data = FillDataPane();
        QTest::mouseClick(data.viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(data.hasFocus());
        QTest::keyClick(&data, Qt::Key_End, Qt::AltModifier);
        const GrScrollModel& view = data.Model();
        QCOMPARE(view.FirstColumn(), 0);
        QCOMPARE(view.FirstLine(), view.MaxFirstLine());
        QVERIFY(TextPixels(data) > 0);
        // It follows the end: new output shows.
        QLineEdit* box = m_main.window->CommandBar().Box()->lineEdit();
        QTest::keyClicks(box, QStringLiteral("ECHO after the end"));
        QTest::keyClick(box, Qt::Key_Return);
        GrTextLines& store = m_main.window->Frame().DataText();
        QCOMPARE(store.GetLine(store.CurrentLine()), std::string("after the end"));
        QVERIFY(store.CurrentLine() < view.FirstLine() + view.VisibleLines());
        QVERIFY(TextPixels(data) > 0);
    }

    // End alone goes to the right end of the text: where the widest line ends, never past it.
    void EndInTheDataPaneStillShowsText()
    {
        DTextPane& data = FillDataPane();
        // One line wider than the pane, at the end.
        const int wide = data.Model().VisibleColumns() + 40;
        QLineEdit* box = m_main.window->CommandBar().Box()->lineEdit();
        QTest::keyClicks(box, QStringLiteral("ECHO ") + QString(wide, QLatin1Char('w')));
        QTest::keyClick(box, Qt::Key_Return);
        data.setFocus();
        QTest::keyClick(&data, Qt::Key_End);
        const GrScrollModel& view = data.Model();
        QCOMPARE(data.TextLines()->WidestLine(), wide);
        QCOMPARE(view.FirstColumn(), wide + 1 - view.VisibleColumns());
        QVERIFY(TextPixels(data) > 0);
    }

    // Alt with Home, End, Page Up and Page Down scrolls the Data pane the same from the pane as
    // from the empty command box.
    void AltKeysScrollTheSameFromThePaneAndFromTheCommandBox_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Home") << int(Qt::Key_Home);
        QTest::newRow("End") << int(Qt::Key_End);
        QTest::newRow("Page Up") << int(Qt::Key_PageUp);
        QTest::newRow("Page Down") << int(Qt::Key_PageDown);
    }
    void AltKeysScrollTheSameFromThePaneAndFromTheCommandBox()
    {
        QFETCH(int, key);
        DTextPane& data = FillDataPane();
        const GrScrollModel& view = data.Model();
        QLineEdit* box = m_main.window->CommandBar().Box()->lineEdit();
        auto fromTheMiddle = [&](QWidget* target) {
            const int middle = view.MaxFirstLine() / 2;
            data.ScrollBy(GrScrollModel::Code(GrScrollModel::kStart, GrScrollModel::kThumbTrack), middle);
            target->setFocus();
            QTest::keyClick(target, Qt::Key(key), Qt::AltModifier);
            return GrCell{view.FirstColumn(), view.FirstLine()};
        };
        const GrCell fromBox = fromTheMiddle(box);
        const GrCell fromPane = fromTheMiddle(&data);
        QVERIFY(fromBox.line != view.MaxFirstLine() / 2);
        QCOMPARE(fromPane.line, fromBox.line);
        QCOMPARE(fromPane.column, fromBox.column);
        QVERIFY(TextPixels(data) > 0);
    }

private:
    // The Data pane in front, holding a dump longer than it shows.
    DTextPane& FillDataPane()
    {
        QLineEdit* box = m_main.window->CommandBar().Box()->lineEdit();
        QTest::keyClicks(box, QStringLiteral("DUMP 0 400"));
        QTest::keyClick(box, Qt::Key_Return);
        QApplication::processEvents();
        DTextPane& data = m_main.window->DataPane();
        m_main.window->SelectView(DMainWindow::DataTab, false);
        [&] { QVERIFY(data.Model().MaxFirstLine() > 2 * data.Model().VisibleLines()); }();
        return data;
    }

    MainWindowFixture m_main;
};

QTEST_MAIN(DDataPaneRepaintQtTest)
#include "DDataPaneRepaintQtTest.moc"
