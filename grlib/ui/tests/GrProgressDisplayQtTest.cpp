// The progress display of long operations: what it shows, Cancel and Esc, the wait cursor of a
// short wait, and a window that keeps running its events during the operation.
#include <QApplication>
#include <QMainWindow>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "grlib/CLongOperation.h"
#include "grlib/ui/GrProgressDisplay.h"
#include "platform/Clock.h"

namespace {

// The wait before the display appears is measured on this clock, so the tests decide when it is
// over.
class FakeClock : public platform::Clock {
public:
    uint64_t TickMs() override { return nowMs; }
    void SleepMs(uint32_t delayMs) override { nowMs += delayMs; }
    uint64_t nowMs = 1000;
};

}  // namespace

class GrProgressDisplayQtTest : public QObject {
    Q_OBJECT
private slots:
    void NestedOperationsShareTheDisplay();
    void CancelButtonAndEscStopTheOperations();
    void ShortWaitShowsOnlyTheWaitCursor();
    void EventsRunDuringTheOperation();
};

void GrProgressDisplayQtTest::NestedOperationsShareTheDisplay()
{
    QMainWindow owner;
    owner.setGeometry(120, 80, 500, 300);
    owner.show();
    FakeClock clock;
    // The 0 is the wait in milliseconds before the display shows; the wait-cursor test passes 400.
    // Operations are not handed the display, so it has to exist before they start.
    GrProgressDisplay display(&owner, 0, &clock);
    {
        CLongOperation outer("Loading blink.ihx", 10);
        QVERIFY(display.isVisible());
        QCOMPARE(display.pos(), owner.mapToGlobal(QPoint(0, 0)));
        QVERIFY(outer.SetPos(5));
        QCOMPARE(display.Percent(), 50);
        {
            CLongOperation inner("Filling memory", 200000);
            QCOMPARE(display.Caption(), QStringLiteral("Filling memory"));
            QVERIFY(inner.SetPos(100000));
            QCOMPARE(display.Percent(), 50);
            inner.SetPos(400000);
            // 400000 of 200000 would be 200 percent; the display stops at 100.
            QCOMPARE(display.Percent(), 100);
        }
        // The end of the inner operation brings back both the caption and the position of the
        // outer one, 5 of 10, without a new SetPos().
        QCOMPARE(display.Caption(), QStringLiteral("Loading blink.ihx"));
        QCOMPARE(display.Percent(), 50);
    }
    QVERIFY(!display.isVisible());
    QVERIFY(!display.IsActive());
}

void GrProgressDisplayQtTest::CancelButtonAndEscStopTheOperations()
{
    QMainWindow owner;
    owner.show();
    FakeClock clock;
    GrProgressDisplay display(&owner, 0, &clock);
    {
        CLongOperation outer("Outer", 10);
        {
            CLongOperation inner("Inner", 10);
            QVERIFY(inner.SetPos(1));
            QTest::mouseClick(display.CancelButton(), Qt::LeftButton);
            // A cancel reaches the code at its next SetPos(), which returns false. The operation
            // itself has to stop its work then.
            QVERIFY(!inner.SetPos(2));
            QVERIFY2(display.isVisible(), "Cancel does not close the display");
        }
        QVERIFY2(!outer.SetPos(-1), "the outer operation sees it too");
    }
    {
        // The request ended with the outermost operation, so this one begins with SetPos()
        // returning true.
        CLongOperation next("Next", 10);
        QVERIFY2(next.SetPos(1), "a new operation starts without the old request");
        QTest::keyClick(&display, Qt::Key_Escape);
        QVERIFY(!next.SetPos(2));
        QVERIFY(display.isVisible());
    }
}

void GrProgressDisplayQtTest::ShortWaitShowsOnlyTheWaitCursor()
{
    QMainWindow owner;
    owner.show();
    FakeClock clock;
    GrProgressDisplay display(&owner, 400, &clock);
    {
        CLongOperation quick("Quick", 10);
        QVERIFY(quick.SetPos(5));
        QVERIFY(!display.isVisible());
        QVERIFY(display.WaitCursorShown());
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        // 500 ms is past the wait of 400, and the next SetPos() makes the change from cursor to
        // display.
        clock.nowMs += 500;
        QVERIFY(quick.SetPos(6));
        QVERIFY2(display.isVisible(), "a wait that lasts shows the display");
        QVERIFY2(!display.WaitCursorShown(), "and gives the pointer back for Cancel");
        QVERIFY(!QApplication::overrideCursor());
    }
    // Override cursors form a stack in Qt, so one left behind would stay on the whole application.
    QVERIFY(!QApplication::overrideCursor());
}

void GrProgressDisplayQtTest::EventsRunDuringTheOperation()
{
    QMainWindow owner;
    owner.show();
    FakeClock clock;
    GrProgressDisplay display(&owner, 0, &clock);
    int ticks = 0;
    QTimer timer;
    connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    timer.start(0);
    {
        CLongOperation operation("Waiting", 100);
        // Three ticks end the loop early; the limit of 100 steps keeps it from running on if
        // events are not handled.
        for (int step = 0; step < 100 && ticks < 3; ++step) {
            QVERIFY(operation.SetPos(step));
            // qSleep() runs no events, so the ticks must come from the operation's own event
            // handling.
            QTest::qSleep(1);
        }
    }
    QVERIFY(ticks >= 3);

    // A close request during the operation closes the owner after the operation.
    {
        CLongOperation operation("Closing", 10);
        QVERIFY(CLongOperation::RequestClose());
        QVERIFY(owner.isVisible());
        // A close request also cancels: the work has to end before the window can go.
        QVERIFY(!operation.SetPos(1));
    }
    QVERIFY2(owner.isVisible(), "not inside the operation's end");
    // The owner closes from the event loop, which QTRY_VERIFY keeps running while it waits.
    QTRY_VERIFY(!owner.isVisible());
}

QTEST_MAIN(GrProgressDisplayQtTest)
#include "GrProgressDisplayQtTest.moc"
