// The persistent main window: where it comes back, what it writes when it closes, the splitter
// rows, and the floating window's rectangle.
#include <QLabel>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QtTest>

#include "grlib/GrFramePlacement.h"
#include "grlib/GrProfileStore.h"
#include "grlib/ui/GrFloatingFrame.h"
#include "grlib/ui/GrPersistentFrame.h"

// Both ways of keeping a placement are tested against one store: the main frame under "Windows"
// and floating windows under "FloatingWindows", by title. Some tests write the stored text
// themselves, so its format is part of what is checked.
class GrFramesQtTest : public QObject {
    Q_OBJECT
private slots:
    void init() { GrProfileStore::SetCurrent(&m_store); }
    void cleanup()
    {
        GrProfileStore::SetCurrent(nullptr);
        m_store.Clear();
    }
    void FirstStartTakesTwoThirdsOfTheScreen();
    void StoredPlacementComesBackAndIsSavedOnClose();
    void PlacementOffEveryScreenFallsBack();
    void SplitterRowsRoundTrip();
    void StatusBarHiddenStaysHidden();
    void FloatingWindowKeepsItsRectanglePerTitle();

private:
    // The available geometry leaves out panels and docks. Expected rectangles are worked out from
    // it at run time, so the tests do not depend on one screen size.
    static QRect Screen() { return QGuiApplication::primaryScreen()->availableGeometry(); }
    GrMemoryProfileStore m_store;
};

void GrFramesQtTest::FirstStartTakesTwoThirdsOfTheScreen()
{
    GrPersistentFrame frame;
    frame.ActivateFrame();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    const QRect screen = Screen();
    // The store is empty at this point, so the default rectangle must be used. It is computed by
    // the library function here as well: the check is that the frame applies it unchanged.
    QCOMPARE(frame.geometry(), GrToQRect(GrDefaultFrameRect(GrFromQRect(screen))));
    QVERIFY(!frame.isMaximized());
}

void GrFramesQtTest::StoredPlacementComesBackAndIsSavedOnClose()
{
    // The four numbers are left, top, right and bottom in decimal, so the size is 410 - 10 = 400
    // by 320 - 20 = 300. The last digit is the maximised flag.
    m_store.WriteString("Windows", "Frame", "0010 0020 0410 0320 0 0");
    {
        GrPersistentFrame frame;
        frame.ActivateFrame();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        QCOMPARE(frame.geometry(), QRect(10, 20, 400, 300));
        frame.setGeometry(30, 40, 500, 350);
        frame.close();
    }
    std::string text;
    QVERIFY(m_store.ReadString("Windows", "Frame", text));
    // close() wrote the new geometry as edges: 30 + 500 = 530 and 40 + 350 = 390.
    QCOMPARE(QString::fromStdString(text), QStringLiteral("0030 0040 0530 0390 0 0"));
    std::vector<std::uint8_t> bars;
    QVERIFY(m_store.ReadBinary("Windows", "BAR", bars));

    // Maximised: shown maximised, the normal rectangle kept for the restore.
    m_store.WriteString("Windows", "Frame", "0010 0020 0410 0320 0 1");
    GrPersistentFrame maximised;
    maximised.ActivateFrame();
    QVERIFY(QTest::qWaitForWindowExposed(&maximised));
    QVERIFY(maximised.isMaximized());
    maximised.close();
    QVERIFY(m_store.ReadString("Windows", "Frame", text));
    // The text is the same as before. Closing a maximised frame must save its normal rectangle,
    // not the area it filled on the screen.
    QCOMPARE(QString::fromStdString(text), QStringLiteral("0010 0020 0410 0320 0 1"));
}

void GrFramesQtTest::PlacementOffEveryScreenFallsBack()
{
    const QRect screen = Screen();
    // Starts 2000 pixels beyond the right edge of the primary screen, so no part of it would show
    // there.
    const GrRect away{screen.right() + 2000, 100, screen.right() + 2600, 500};
    m_store.WriteString("Windows", "Frame", GrFormatFramePlacement({away, false, false}));
    GrPersistentFrame frame;
    frame.ActivateFrame();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    QCOMPARE(frame.geometry(), GrToQRect(GrDefaultFrameRect(GrFromQRect(screen))));
}

// The status bar hidden when the frame closes is hidden in the next frame on the same profile, and
// shown again once it was shown at the close.
void GrFramesQtTest::StatusBarHiddenStaysHidden()
{
    // The order matters: the first round leaves `hidden` in the store, so the second one proves
    // that a shown bar replaces it.
    for (const bool shown : {false, true}) {
        {
            GrPersistentFrame frame;
            frame.statusBar()->showMessage(QStringLiteral("ready"));
            frame.ActivateFrame();
            QVERIFY(QTest::qWaitForWindowExposed(&frame));
            frame.statusBar()->setVisible(shown);
            frame.close();
        }
        GrPersistentFrame next;
        // QMainWindow creates its status bar at the first call. It is made before ActivateFrame()
        // so that the stored state has a bar to act on.
        next.statusBar();
        next.ActivateFrame();
        QVERIFY(QTest::qWaitForWindowExposed(&next));
        QCOMPARE(next.statusBar()->isVisible(), shown);
        next.close();
    }
}

void GrFramesQtTest::SplitterRowsRoundTrip()
{
    GrPersistentFrame frame;
    auto* splitter = new QSplitter(Qt::Vertical);
    for (int i = 0; i < 3; ++i)
        splitter->addWidget(new QLabel(QStringLiteral("row %1").arg(i)));
    frame.setCentralWidget(splitter);
    frame.resize(400, 500);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    const int total = splitter->sizes()[0] + splitter->sizes()[1] + splitter->sizes()[2];
    // The last row takes what the divisions leave over, so the three always add up to the total:
    // 480 would give 80, 240 and 160.
    splitter->setSizes({total / 6, total / 2, total - total / 6 - total / 2});
    splitter->widget(1)->setMinimumHeight(20);
    // Read back instead of reusing the requested numbers, because a splitter may adjust them to
    // its rows' limits.
    const QList<int> saved = splitter->sizes();
    frame.SaveSplitterState(*splitter);

    // Sizes and minimum height are both moved away from the saved state, so the checks after
    // loading cannot pass by themselves.
    splitter->setSizes({total / 3, total / 3, total - 2 * (total / 3)});
    splitter->widget(1)->setMinimumHeight(0);
    QVERIFY(frame.LoadSplitterState(*splitter));
    QCOMPARE(splitter->sizes(), saved);
    QCOMPARE(splitter->widget(1)->minimumHeight(), 20);

    // A text short of a row changes nothing.
    m_store.WriteString("Windows", "VSPLIT", "0100 0000 0100 0000 01");
    // The sizes must still equal the saved ones: a text that ends too early is refused as a whole,
    // without applying the rows it does contain.
    QVERIFY(!frame.LoadSplitterState(*splitter));
    QCOMPARE(splitter->sizes(), saved);
}

void GrFramesQtTest::FloatingWindowKeepsItsRectanglePerTitle()
{
    QWidget owner;
    owner.show();
    {
        auto* frame = new GrFloatingFrame(&owner);
        QVERIFY(frame->Create(nullptr, new QLabel(QStringLiteral("output")), QStringLiteral("Output"),
                              QRect(50, 60, 200, 100)));
        QCOMPARE(frame->geometry(), QRect(50, 60, 200, 100));  // nothing stored: the given rectangle
        frame->setGeometry(100, 50, 400, 300);
        frame->close();
        // The closed frame is deleted through the event loop, so the test waits until the owner
        // has no floating child left.
        QTRY_VERIFY(owner.findChildren<GrFloatingFrame*>().isEmpty());
    }
    std::string packed;
    QVERIFY(m_store.ReadString("FloatingWindows", "Output", packed));
    // The order here is top, left, bottom, right, unlike the main frame's text: 50, 100, 50 + 300
    // = 350 and 100 + 400 = 500. Numbers are padded to three places, hence the leading blank.
    QCOMPARE(QString::fromStdString(packed), QStringLiteral(" 50 100 350 500"));

    auto* again = new GrFloatingFrame(&owner);
    QVERIFY(again->Create(nullptr, new QLabel(QStringLiteral("output")), QStringLiteral("Output"),
                          QRect(50, 60, 200, 100)));
    // The same default rectangle was passed as the first time, so this one can only come from the
    // store.
    QCOMPARE(again->geometry(), QRect(100, 50, 400, 300));

    // A rectangle stored on a monitor that is gone: the given one.
    const QRect screen = Screen();
    GrSaveFloatingRect("Watch", {screen.right() + 500, 0, screen.right() + 900, 300});
    auto* watch = new GrFloatingFrame(&owner);
    QVERIFY(watch->Create(nullptr, new QLabel(QStringLiteral("watch")), QStringLiteral("Watch"),
                          QRect(50, 60, 200, 100)));
    QCOMPARE(watch->geometry(), QRect(50, 60, 200, 100));
}

QTEST_MAIN(GrFramesQtTest)
#include "GrFramesQtTest.moc"
