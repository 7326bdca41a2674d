// The tabbed container as a widget: clicks on the strip, floating out and docking back, the
// Window menu's Alt+n, shortcuts in a floating pane, the profile states and the strip's bar.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMainWindow>
#include <QMenuBar>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableWidget>
#include <QtTest>

#include <memory>

#include "grlib/GrProfileStore.h"
#include "grlib/GrTextLines.h"
#include "grlib/ui/GrFloatingFrame.h"
#include "grlib/ui/GrPaneColors.h"
#include "grlib/ui/GrScrollView.h"
#include "grlib/ui/GrViewMaster.h"

namespace {

// A main window with a Window menu and a container of five text panes titled as the debugger's.
struct Fixture {
    Fixture()
    {
        window = std::make_unique<QMainWindow>();
        find = new QAction(QStringLiteral("Find"), window.get());
        find->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
        window->menuBar()->addMenu(QStringLiteral("&Edit"))->addAction(find);
        QMenu* windowMenu = window->menuBar()->addMenu(QStringLiteral("&Window"));
        master = new GrViewMaster;
        master->SetWindowMenu(windowMenu, 101);
        for (int i = 0; i < 5; ++i) {
            stores[i].Append("pane " + std::to_string(i));
            auto* view = new GrScrollView;
            view->SetTextLines(&stores[i]);
            master->AddView(view, QString::fromLatin1(kTitles[i]));
        }
        master->SelectView(0, false);
        window->setCentralWidget(master);
        window->resize(600, 400);
        window->show();
    }

    QPoint TabCentre(int index) const { return master->TabRect(index).center(); }
    GrScrollView* View(int index) const { return static_cast<GrScrollView*>(master->TabView(index)); }

    static constexpr const char* kTitles[5] = {"Data", "Output", "File", "Watch", "Memory"};
    GrTextLines stores[5];
    std::unique_ptr<QMainWindow> window;
    GrViewMaster* master = nullptr;
    QAction* find = nullptr;
};

}  // namespace

class GrViewMasterQtTest : public QObject {
    Q_OBJECT
private slots:
    void init() { GrProfileStore::SetCurrent(&m_store); }
    void cleanup()
    {
        GrProfileStore::SetCurrent(nullptr);
        m_store.Clear();
    }
    void ClicksOnTheStripSelectAndDoubleClicksFloat();
    void ClosingTheFloatingWindowDocksTheView();
    void WindowMenuHasAltNumberEntries();
    void ShortcutsWorkInAFloatingPane();
    void FloatingTabsComeBackAtTheNextStart();
    void StripBarScrollsATabThatIsNoScrollView();
    void CurrentTabCarriesTheHighlightBarOnLightAndDarkPalettes();
    void CurrentTabStandsOutOnADarkThemesPalette();
    void StripGrowsWithTheUiFont();

private:
    GrMemoryProfileStore m_store;
};

void GrViewMasterQtTest::ClicksOnTheStripSelectAndDoubleClicksFloat()
{
    Fixture f;
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    QTest::mouseClick(f.master, Qt::LeftButton, Qt::NoModifier, f.TabCentre(2));
    QCOMPARE(f.master->Model().Current(), 2);
    QVERIFY(f.View(2)->isVisible());
    QVERIFY(!f.View(0)->isVisible());
    QCOMPARE(f.View(2)->geometry().height(), f.master->height() - f.master->StripHeight());

    QTest::mouseDClick(f.master, Qt::LeftButton, Qt::NoModifier, f.TabCentre(2));
    QVERIFY(f.master->Model().IsFloating(2));
    QCOMPARE(f.master->Model().Current(), 3);  // the next docked tab
    GrFloatingFrame* frame = f.master->FloatingFrame(2);
    QVERIFY(frame);
    QCOMPARE(frame->windowTitle(), QStringLiteral("File"));
    QCOMPARE(frame->View(), f.View(2));
    QVERIFY(f.View(2)->isVisible());

    // The floating tab keeps its slot; a click on it goes to its window.
    QTest::mouseClick(f.master, Qt::LeftButton, Qt::NoModifier, f.TabCentre(2));
    QCOMPARE(f.master->Model().Current(), 3);
    QTRY_VERIFY(f.View(2)->hasFocus());
}

void GrViewMasterQtTest::ClosingTheFloatingWindowDocksTheView()
{
    Fixture f;
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    f.master->FloatView(1);
    f.master->FloatView(3);
    QPointer<GrFloatingFrame> frame = f.master->FloatingFrame(1);
    frame->setGeometry(100, 50, 400, 300);
    frame->close();
    QTRY_VERIFY(frame.isNull());
    QVERIFY(!f.master->Model().IsFloating(1));
    QCOMPARE(f.master->Model().Current(), 1);
    QCOMPARE(f.View(1)->parentWidget(), f.master);
    QVERIFY(f.View(1)->isVisible());
    std::string packed;
    QVERIFY(m_store.ReadString("FloatingWindows", "Output", packed));
    QCOMPARE(QString::fromStdString(packed), QStringLiteral(" 50 100 350 500"));

    // Docking all: the last one docked becomes current.
    f.master->FloatView(0);
    f.master->DockView(nullptr);
    QTRY_VERIFY(f.master->Model().FloatingTabs().empty());
    QCOMPARE(f.master->Model().Current(), 3);

    // Floating again comes back at the stored rectangle.
    f.master->FloatView(1);
    QCOMPARE(f.master->FloatingFrame(1)->geometry(), QRect(100, 50, 400, 300));
}

void GrViewMasterQtTest::WindowMenuHasAltNumberEntries()
{
    Fixture f;
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    for (int i = 0; i < 5; ++i) {
        QAction* action = f.master->MenuAction(i);
        QCOMPARE(action->text(), QStringLiteral("&%1 %2\tAlt+%1").arg(i + 1).arg(QLatin1String(Fixture::kTitles[i])));
        QCOMPARE(action->data().toInt(), 101 + i);
    }
    QSignalSpy commands(f.master, &GrViewMaster::windowCommand);
    QTest::keyClick(f.window.get(), Qt::Key_4, Qt::AltModifier);
    QCOMPARE(f.master->Model().Current(), 3);
    QCOMPARE(commands.count(), 1);
    QCOMPARE(commands.at(0).at(0).toInt(), 104);
}

void GrViewMasterQtTest::ShortcutsWorkInAFloatingPane()
{
    Fixture f;
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    f.master->FloatView(4);
    GrFloatingFrame* frame = f.master->FloatingFrame(4);
    frame->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(frame));
    GrScrollView* view = f.View(4);
    view->setFocus();

    QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("pane 4"));

    // The main window's own shortcut works while the floating window is active.
    QSignalSpy finds(f.find, &QAction::triggered);
    QTest::keyClick(view, Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(finds.count(), 1);
    // So does the Window menu's Alt+n.
    QTest::keyClick(view, Qt::Key_2, Qt::AltModifier);
    QCOMPARE(f.master->Model().Current(), 1);
}

void GrViewMasterQtTest::FloatingTabsComeBackAtTheNextStart()
{
    {
        Fixture f;
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        f.master->FloatView(1);
        f.master->FloatView(3);
    }  // the container stores the states as it goes
    int states[5] = {};
    for (int i = 0; i < 5; ++i)
        QVERIFY(m_store.ReadInteger("DockFloatStates", std::to_string(i), states[i]));
    QCOMPARE(QList<int>(states, states + 5), (QList<int>{1, 0, 1, 0, 1}));

    Fixture next;
    next.master->RestoreDockFloatStates();
    QVERIFY(next.master->Model().IsFloating(1));
    QVERIFY(next.master->Model().IsFloating(3));
    // Shown once the main window is on the screen.
    QVERIFY(QTest::qWaitForWindowExposed(next.window.get()));
    QTRY_VERIFY(next.master->FloatingFrame(3)->isVisible());
    QCOMPARE(next.master->Model().FloatingTabs().size(), std::size_t(2));
}

void GrViewMasterQtTest::StripBarScrollsATabThatIsNoScrollView()
{
    Fixture f;
    auto* table = new QTableWidget(4, 40);
    const int tab = f.master->AddView(table, QStringLiteral("Table"));
    f.master->SelectView(tab, true);
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    QScrollBar* strip = f.master->TabScrollBar(tab);
    QVERIFY(strip->isVisible());
    QVERIFY(!table->horizontalScrollBar()->isVisible());
    QTRY_COMPARE(strip->maximum(), table->horizontalScrollBar()->maximum());
    QVERIFY(strip->maximum() > 0);
    strip->setValue(strip->maximum());
    QCOMPARE(table->horizontalScrollBar()->value(), table->horizontalScrollBar()->maximum());
    // The bar starts right of the strip's tabs.
    QVERIFY(strip->geometry().left() >= f.master->TabRect(tab).right());

    // A scroll view tab scrolls with the strip's bar directly.
    GrScrollView* view = f.View(0);
    f.stores[0].Append(std::string(300, 'x'));
    view->UpdateView(&f.stores[0]);
    f.master->SelectView(0, true);
    QScrollBar* bar = f.master->TabScrollBar(0);
    QCOMPARE(view->HorizontalBar(), bar);
    bar->setValue(10);
    QCOMPARE(view->Model().FirstColumn(), 10);
}


// The current tab must stand out on any palette: a bar in the highlight colour along its bottom
// edge, on no other tab, following the selection.
void GrViewMasterQtTest::CurrentTabCarriesTheHighlightBarOnLightAndDarkPalettes()
{
    for (const bool dark : {false, true}) {
        Fixture f;
        QPalette palette = f.master->palette();
        if (dark) {
            palette.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
            palette.setColor(QPalette::Base, QColor(0x2a, 0x2a, 0x2a));
            palette.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
            palette.setColor(QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
        }
        f.master->setPalette(palette);
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        const QColor highlight = palette.color(QPalette::Highlight);
        auto barShown = [&f, &highlight](int index) {
            const QImage image = f.master->grab().toImage();
            const QRect tab = f.master->TabRect(index);
            const QPoint mark(tab.center().x(), tab.bottom() - 1);
            return image.pixelColor(mark * image.devicePixelRatio()) == highlight;
        };
        QVERIFY2(barShown(0), dark ? "dark" : "light");
        for (int i = 1; i < 5; ++i)
            QVERIFY(!barShown(i));
        QTest::mouseClick(f.master, Qt::LeftButton, Qt::NoModifier, f.TabCentre(3));
        QVERIFY(barShown(3));
        QVERIFY(!barShown(0));
    }
}

// A dark theme whose highlight is close to its Base and Button (a common dark colour scheme): the
// current tab's bar is lightened until it stands out from the current and the other tabs.
void GrViewMasterQtTest::CurrentTabStandsOutOnADarkThemesPalette()
{
    Fixture f;
    QPalette palette = f.master->palette();
    palette.setColor(QPalette::Window, QColor(0x22, 0x20, 0x20));
    palette.setColor(QPalette::Base, QColor(0x3d, 0x3d, 0x3d));
    palette.setColor(QPalette::Button, QColor(0x42, 0x42, 0x45));
    palette.setColor(QPalette::Highlight, QColor(0x12, 0x60, 0x8a));
    f.master->setPalette(palette);
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    const QImage image = f.master->grab().toImage();
    const QRect current = f.master->TabRect(0);
    const QColor mark = image.pixelColor(QPoint(current.center().x(), current.bottom() - 1) * image.devicePixelRatio());
    QCOMPARE(mark, f.master->CurrentTabMark());
    for (const QPalette::ColorRole role : {QPalette::Base, QPalette::Button}) {
        const double ratio = GrContrastRatio(mark, palette.color(role));
        QVERIFY2(ratio >= kGrDistinctContrast, qPrintable(QStringLiteral("%1:1 against %2").arg(ratio).arg(palette.color(role).name())));
    }
}

// At a 12-point UI font the strip is high enough for the titles' descenders and the current tab's
// bar, and the tabs as wide as their titles.
void GrViewMasterQtTest::StripGrowsWithTheUiFont()
{
    Fixture f;
    QFont large = f.master->font();
    large.setPointSize(12);
    f.master->setFont(large);
    const QFontMetrics metrics(large);
    QVERIFY2(f.master->StripHeight() >= metrics.height() + 2 * 3,
             qPrintable(QStringLiteral("strip %1, text %2").arg(f.master->StripHeight()).arg(metrics.height())));
    QCOMPARE(f.master->StripRect().height(), f.master->StripHeight());
}

QTEST_MAIN(GrViewMasterQtTest)
#include "GrViewMasterQtTest.moc"
