// The register pane, the memory window and the memory dialogs driven with real key and mouse events
// over a bare frame on the dummy target. Each test also writes a PNG of its window under
// build/screenshots/ to look at.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QtTest>

#include "debugger/app/dialogs/DDialogMemory.h"
#include "debugger/app/frame/CDebrixApp.h"
#include "debugger/app/frame/CMainFrame.h"
#include "debugger/app/dialogs/DChangeRegisterDialogModel.h"
#include "debugger/app/dialogs/DMemoryEditModel.h"
#include "debugger/app/dialogs/DWatchDialogModels.h"
#include "debugger/app/panes/DWatchItem.h"
#include "debugger/app/ui/panes/DMemView.h"
#include "debugger/app/ui/panes/DRegView.h"
#include "debugger/app/ui/dialogs/DWatchDialogs.h"
#include "debugger/app/ui/frame/DebuggerWindows.h"
#include "debugger/app/ui/dialogs/MemoryDialogs.h"
#include "debugger/core/HeadlessFrameUi.h"
#include "debugger/target/DFakeComm.h"
#include "debugger/target/DModel.h"
#include "grlib/GrProfileStore.h"

namespace {

// A frame whose dialogs are the real widgets, run through the registry.
class WindowFrameUi : public HeadlessFrameUi {
public:
    WindowFrameUi() : HeadlessFrameUi([](const std::string&) {}, [this](const std::string& text) { errors << QString::fromStdString(text); }) {}
    DebuggerWindow* window = nullptr;
    QStringList errors;
    QList<DialogId> dialogs;
    bool RunDialog(DialogModel& model) override
    {
        dialogs << model.Id();
        return window && debugger_windows::RunDialog(model, *window);
    }
};

class Regs : public DTargetRegs {
public:
    Regs() : DTargetRegs(4) {}
    int Initialize() override
    {
        if (int rc = DTargetRegs::Initialize(); rc != 0)
            return rc;
        Add(std::make_unique<DTargetRegister>("A", 0, 0xFF, true, true));
        m_pcIndex = Add(std::make_unique<DTargetRegister>("PC", 1, 0xFFFF, true, true));
        Add(std::make_unique<DTargetRegister>("PSW", 3, 0xFF, true, false));
        Add(std::make_unique<DTargetRegister>("B", 3, 0xFF, true, true));
        return 0;
    }
};

class TestWindow : public DebuggerWindow {
public:
    TestWindow(CMainFrame& frame, QWidget* widget) : m_frame(frame), m_widget(widget) {}
    CMainFrame& Frame() override { return m_frame; }
    QWidget* Widget() override { return m_widget; }
    int IssueCommand(const std::string& line, bool record) override { return m_frame.UserCommand(line.c_str(), record); }
    void ForwardKeyToCommandBar(QKeyEvent* event) override { forwarded << event->text(); }
    QStringList forwarded;

private:
    CMainFrame& m_frame;
    QWidget* m_widget;
};

void Grab(QWidget* widget, const QString& name)
{
    QDir().mkpath(QStringLiteral(DEBRIX_BIN_DIR "/../screenshots"));
    widget->grab().save(QStringLiteral(DEBRIX_BIN_DIR "/../screenshots/") + name + QStringLiteral(".png"));
}

// Runs `act` on the next modal dialog once it is shown.
void OnNextDialog(std::function<void(QWidget*)> act)
{
    QTimer::singleShot(0, [act] {
        QWidget* dialog = QApplication::activeModalWidget();
        QVERIFY(dialog);
        act(dialog);
    });
}

}  // namespace

class MemoryWindowsQtTest : public QObject {
    Q_OBJECT
    GrMemoryProfileStore m_profile;
    WindowFrameUi m_ui;
    std::unique_ptr<DFakeComm> m_comm;
    std::unique_ptr<CLibraryApp> m_app;
    std::unique_ptr<platform::SystemClock> m_clock;
    std::unique_ptr<CMainFrame> m_frame;
    std::unique_ptr<QWidget> m_top;
    std::unique_ptr<TestWindow> m_window;

    // The register notice as the main window passes it on: the frame's document reads the
    // registers, then the pane lays out what it holds.
    void NoticeRegisters(DRegView& pane)
    {
        m_frame->UpdateViews(ViewNotice::Registers());
        pane.UpdatePane(ViewNotice::Registers());
    }

    // The register row as wide as the main window's, shown.
    static bool ShowRegisterRow(DRegView& pane)
    {
        pane.resize(400, 60);
        pane.show();
        return QTest::qWaitForWindowExposed(&pane);
    }

private slots:
    void init();
    void cleanup();
    void resizeGivesMoreBytesPerRow();
    void enterInTheAddressBoxReadsAsTheDesktopDeliversIt();
    void tabStaysInHexAndLeavesFromCharacters();
    void typedDigitsReachTheTarget();
    void clickOnARegisterOpensTheDialogAtThatRegister();
    void enterInTheEditDialogRunsTheDefaultButton();
    void symbolButtonPutsThePickedNameInTheBox();
    void scrollBarArrowsAndPageAreasScrollAndItsThumbStays();
    void controlsFollowTheInterfaceState();
    void changeRegisterValuesComeBackFromTheHistory();
    void typedByteAndChangedRegisterRefreshTheirWatches();
    void registerRowShowsQuestionMarksWithoutATarget();
    void registerRowKeepsItsRowWhenTheTargetFallsSilent();
    void editDialogKeepsTheDefaultWhileAButtonHasTheFocus();
};

void MemoryWindowsQtTest::init()
{
    GrProfileStore::SetCurrent(&m_profile);
    auto regs = std::make_unique<Regs>();
    QCOMPARE(regs->Initialize(), 0);
    auto info = std::make_unique<DTargetInfo>();
    info->SetProcessorType(4);
    DModel::Build(std::move(info), std::make_unique<DDataInfo>(false, "SP", false), std::move(regs));
    m_comm = std::make_unique<DFakeComm>(4);
    QCOMPARE(m_comm->Open(m_ui), 0);
    DModel::SetCommInterface(m_comm.get());
    m_app = std::make_unique<CLibraryApp>();
    m_clock = std::make_unique<platform::SystemClock>();
    m_frame = std::make_unique<CMainFrame>(m_ui, *m_app, *m_clock);
    QCOMPARE(m_frame->InterpretCommand("VERSION"), 0);
    m_top = std::make_unique<QWidget>();
    m_window = std::make_unique<TestWindow>(*m_frame, m_top.get());
    m_ui.window = m_window.get();
}

void MemoryWindowsQtTest::cleanup()
{
    m_window.reset();
    m_top.reset();
    m_frame.reset();
    DModel::Kill();
    m_comm.reset();
    GrProfileStore::SetCurrent(nullptr);
}

void MemoryWindowsQtTest::resizeGivesMoreBytesPerRow()
{
    DMemView view(*m_window);
    view.resize(360, 240);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QTest::keyClicks(view.AddressBox()->lineEdit(), QStringLiteral("100"));
    QTest::keyClick(view.AddressBox()->lineEdit(), Qt::Key_Return);
    const int narrow = view.Model().BytesPerRow();
    QVERIFY(narrow < 16);
    QCOMPARE(view.Model().StartAddress().Address(), 0x100u);
    view.resize(1200, 240);
    QTRY_VERIFY(view.Model().BytesPerRow() > narrow);
    QCOMPARE(view.Model().BytesPerRow(), 16);
    Grab(&view, QStringLiteral("memory-window"));
}

// On a desktop the keys reach the address box itself (its edit's focus proxy), which hands them
// to the edit directly: Enter there must read the typed address just the same.
void MemoryWindowsQtTest::enterInTheAddressBoxReadsAsTheDesktopDeliversIt()
{
    DMemView view(*m_window);
    view.resize(800, 240);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCOMPARE(view.AddressBox()->lineEdit()->focusProxy(), static_cast<QWidget*>(view.AddressBox()));
    QTest::keyClicks(view.AddressBox(), QStringLiteral("1F0"));
    QTest::keyClick(view.AddressBox(), Qt::Key_Return);
    QCOMPARE(view.Model().StartAddress().Address(), 0x1F0u);
}

void MemoryWindowsQtTest::tabStaysInHexAndLeavesFromCharacters()
{
    QWidget host;
    auto* view = new DMemView(*m_window, &host);
    auto* after = new QLineEdit(&host);
    auto* layout = new QVBoxLayout(&host);
    layout->addWidget(view);
    layout->addWidget(after);
    host.resize(800, 300);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    m_frame->InterpretCommand("MEM 200");
    QWidget* area = view->DataArea();
    QTest::mouseClick(area, Qt::LeftButton, {}, QPoint(view->Model().HexColumn(0, 0) * 8 + 2, 30));
    area->setFocus();
    QTest::keyClick(area, Qt::Key_Tab);
    QVERIFY(area->hasFocus());
    QVERIFY(view->Model().CursorInCharacters());
    QTest::keyClick(area, Qt::Key_Tab);
    QVERIFY(!area->hasFocus());
    QVERIFY(after->hasFocus());
}

namespace {

// The centre of one part of a scroll bar, as its style lays it out.
QPoint ScrollBarPart(QScrollBar* bar, QStyle::SubControl part)
{
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    option.subControls = QStyle::SC_All;
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, bar).center();
}

}  // namespace

void MemoryWindowsQtTest::scrollBarArrowsAndPageAreasScrollAndItsThumbStays()
{
    DMemView view(*m_window);
    view.resize(800, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCOMPARE(m_frame->InterpretCommand("MEM 100"), 0);
    QScrollBar* bar = view.ScrollBar();
    QVERIFY(bar->isVisible());
    QVERIFY(bar->isEnabled());
    const int thumb = bar->value();
    const uint32_t rowBytes = static_cast<uint32_t>(view.Model().BytesPerRow());
    const int rows = view.Model().Rows();
    QVERIFY(rows > 1);
    // The line arrow acts as Down: the cursor walks to the last row, then the rows scroll.
    for (int i = 0; i < rows; ++i)
        QTest::mouseClick(bar, Qt::LeftButton, {}, ScrollBarPart(bar, QStyle::SC_ScrollBarAddLine));
    QCOMPARE(view.Model().CursorRow(), rows - 1);
    QCOMPARE(view.Model().StartAddress().Address(), 0x100u + rowBytes);
    QCOMPARE(bar->value(), thumb);
    struct Case {
        const char* name;
        QStyle::SubControl part;
        int64_t move;   // bytes the start address moves
    };
    const int64_t page = static_cast<int64_t>(rows) * rowBytes;
    const Case cases[] = {
        {"page area below the thumb", QStyle::SC_ScrollBarAddPage, page},
        {"page area above the thumb", QStyle::SC_ScrollBarSubPage, -page},
        {"line arrow up from the last row", QStyle::SC_ScrollBarSubLine, 0},
        {"thumb", QStyle::SC_ScrollBarSlider, 0},
    };
    for (const Case& c : cases) {
        const int64_t before = view.Model().StartAddress().Address();
        QTest::mouseClick(bar, Qt::LeftButton, {}, ScrollBarPart(bar, c.part));
        QVERIFY2(view.Model().StartAddress().Address() == before + c.move, c.name);
        QVERIFY2(bar->value() == thumb, c.name);
    }
    QCOMPARE(view.Model().CursorRow(), rows - 2);
    // The rows shown follow the address.
    QCOMPARE(view.Model().RowText(0).substr(0, static_cast<size_t>(DMemViewModel::AddressWidth())),
             view.Model().StartAddress().String(true));
    Grab(&view, QStringLiteral("memory-window-scroll-bar"));
}

// Without a working interface the address box, the symbol button, Read, the data area and the
// scroll bar take no input, and rows read meanwhile show "??"; once the interface works again
// they are enabled and the rows are read.
void MemoryWindowsQtTest::controlsFollowTheInterfaceState()
{
    DMemView view(*m_window);
    view.resize(800, 240);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QList<QWidget*> controls = {view.AddressBox(), view.SymbolButton(), view.ReadButton(), view.DataArea(),
                                      view.ScrollBar()};
    for (QWidget* control : controls)
        QVERIFY(control->isEnabled());
    uint8_t byte = 0x6B;
    QCOMPARE(m_comm->WriteMemory(MappedAddress(0, 0x500), &byte, 1), 0);

    DModel::SetCommInterface(nullptr);
    for (QWidget* control : controls)
        QTRY_VERIFY(!control->isEnabled());
    QVERIFY(view.UpdateAfterRunBox()->isEnabled());
    QCOMPARE(m_frame->InterpretCommand("MEM 500"), 0);
    view.RefreshNow();
    const size_t hex = static_cast<size_t>(view.Model().HexStart());
    QCOMPARE(view.Model().RowText(0).substr(hex, 2), std::string("??"));
    // A click on the disabled area neither takes the keys nor moves the cursor.
    QTest::mouseClick(view.DataArea(), Qt::LeftButton, {}, QPoint(view.DataArea()->width() - 4, 40));
    QVERIFY(!view.DataArea()->hasFocus());
    Grab(&view, QStringLiteral("memory-window-no-interface"));

    DModel::SetCommInterface(m_comm.get());
    for (QWidget* control : controls)
        QTRY_VERIFY(control->isEnabled());
    QTRY_COMPARE(view.Model().RowText(0).substr(hex, 2), std::string("6B"));
    QTest::mouseClick(view.DataArea(), Qt::LeftButton, {}, QPoint(view.DataArea()->width() - 4, 40));
    QVERIFY(view.DataArea()->hasFocus());
}

void MemoryWindowsQtTest::typedDigitsReachTheTarget()
{
    DMemView view(*m_window);
    view.resize(900, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCOMPARE(m_frame->InterpretCommand("MEM 300"), 0);
    QWidget* area = view.DataArea();
    const QFontMetrics metrics(area->font());
    const int w = metrics.horizontalAdvance(QLatin1Char('0'));
    const int h = metrics.height();
    // The third byte of the second row, high digit, by a click at its cell.
    QTest::mouseClick(area, Qt::LeftButton, {}, QPoint(view.Model().HexColumn(2, 0) * w + w / 2, h + h + h / 2));
    QVERIFY(area->hasFocus());
    QTest::keyClicks(area, QStringLiteral("a5"));
    uint8_t byte = 0;
    const uint32_t address = 0x300 + static_cast<uint32_t>(view.Model().BytesPerRow()) + 2;
    QCOMPARE(m_comm->ReadMemory(MappedAddress(0, address), &byte, 1), 0);
    QCOMPARE(byte, uint8_t{0xA5});
    QCOMPARE(view.Model().CursorByte(), 3);
    Grab(&view, QStringLiteral("memory-window-typed"));
}

void MemoryWindowsQtTest::clickOnARegisterOpensTheDialogAtThatRegister()
{
    DRegView pane(*m_window);
    pane.resize(400, 60);
    pane.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pane));
    QCOMPARE(m_frame->InterpretCommand("R PC 1234"), 0);
    NoticeRegisters(pane);
    Grab(&pane, QStringLiteral("register-pane"));
    // PSW is shown but not changeable: its click opens the dialog at the next changeable one, B.
    const auto& cells = pane.Model().Cells();
    QCOMPARE(cells.size(), size_t{4});
    QString selected;
    QString value;
    OnNextDialog([&](QWidget* dialog) {
        auto* change = qobject_cast<DChangeRegisterDialog*>(dialog);
        QVERIFY(change);
        selected = change->List()->currentItem()->text();
        Grab(change, QStringLiteral("change-register"));
        change->List()->setCurrentRow(1);
        value = change->ValueBox()->currentText();
        change->ValueBox()->setEditText(QStringLiteral("4321"));
        QTest::keyClick(change->ValueBox()->lineEdit(), Qt::Key_Return);
    });
    QTest::mouseClick(&pane, Qt::LeftButton, {}, QPoint(cells[2].x + cells[2].width / 2, cells[2].y + 3));
    QCOMPARE(selected, QStringLiteral("B"));
    QCOMPARE(value, QStringLiteral("1234"));
    QCOMPARE(DModel::Registers().GetRegVal(1), 0x4321u);
    QVERIFY(m_ui.dialogs.contains(DialogId::ChangeRegister));
}

void MemoryWindowsQtTest::enterInTheEditDialogRunsTheDefaultButton()
{
    uint8_t bytes[] = {0x11, 0x22};
    QCOMPARE(m_comm->WriteMemory(MappedAddress(0, 0x700), bytes, 2), 0);
    QString shownAtOpen;
    QString shownAfterEnter;
    OnNextDialog([&](QWidget* dialog) {
        auto* edit = qobject_cast<DMemoryEditDialog*>(dialog);
        QVERIFY(edit);
        shownAtOpen = edit->ValueEdit()->text();
        Grab(edit, QStringLiteral("memory-edit"));
        // Typing a value makes Write the default: Enter writes it and steps on.
        edit->ValueEdit()->selectAll();
        QTest::keyClicks(edit->ValueEdit(), QStringLiteral("5A"));
        QVERIFY(edit->Button(1)->isDefault());
        QTest::keyClick(edit->ValueEdit(), Qt::Key_Return);
        shownAfterEnter = edit->ValueEdit()->text();
        QTest::keyClick(edit->ValueEdit(), Qt::Key_Escape);
    });
    QCOMPARE(m_frame->InterpretCommand("EDIT 700 %X08"), 0);
    QCOMPARE(shownAtOpen, QStringLiteral("11"));
    uint8_t byte = 0;
    QCOMPARE(m_comm->ReadMemory(MappedAddress(0, 0x700), &byte, 1), 0);
    QCOMPARE(byte, uint8_t{0x5A});
    QCOMPARE(shownAfterEnter, QStringLiteral("22"));
    QCOMPARE(m_frame->DialogMemory().MemoryEdit().target.value.Address(), 0x701u);
}

void MemoryWindowsQtTest::symbolButtonPutsThePickedNameInTheBox()
{
    QCOMPARE(m_frame->InterpretCommand("DEFINE first 480 %U08"), 0);
    QCOMPARE(m_frame->InterpretCommand("DEFINE second 5C0 %U08"), 0);
    DMemView view(*m_window);
    view.resize(900, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCOMPARE(m_frame->InterpretCommand("MEM 100"), 0);
    // Cancelled: the box keeps its text. Picked: the name goes into the box, which takes the
    // focus, and the window still shows the old address until Enter or Read. (The list shows
    // names as the symbol table keeps them: the match ignores case.)
    struct Case { const char* name; bool pick; bool byEnter; uint32_t address; };
    const Case cases[] = {{"second", false, true, 0x100}, {"second", true, true, 0x5C0}, {"first", true, false, 0x480}};
    for (const Case& c : cases) {
        const QString before = view.AddressBox()->currentText();
        bool found = false;
        OnNextDialog([&](QWidget* dialog) {
            auto* list = qobject_cast<DSymbolListDialog*>(dialog);
            QVERIFY(list);
            const QList<QTreeWidgetItem*> items =
                list->List()->findItems(QString::fromLatin1(c.name), Qt::MatchFixedString, DSymbolListModel::Name);
            found = items.size() == 1;
            if (found)
                list->List()->setCurrentItem(items.front());
            QTest::keyClick(list->List(), c.pick ? Qt::Key_Return : Qt::Key_Escape);
        });
        const uint32_t shown = view.Model().StartAddress().Address();
        QTest::mouseClick(view.SymbolButton(), Qt::LeftButton);
        QVERIFY2(found, c.name);
        QCOMPARE(view.Model().StartAddress().Address(), shown);
        if (!c.pick) {
            QCOMPARE(view.AddressBox()->currentText(), before);
            continue;
        }
        QVERIFY(view.AddressBox()->currentText().contains(QString::fromLatin1(c.name), Qt::CaseInsensitive));
        QVERIFY(view.focusWidget() == view.AddressBox() || view.focusWidget() == view.AddressBox()->lineEdit());
        if (c.byEnter)
            QTest::keyClick(view.AddressBox()->lineEdit(), Qt::Key_Return);
        else
            QTest::mouseClick(view.ReadButton(), Qt::LeftButton);
        QCOMPARE(view.Model().StartAddress().Address(), c.address);
    }
    QVERIFY(m_ui.dialogs.contains(DialogId::SelectSymbol));
    // The names read went into the address box's history, the last one first.
    QVERIFY(view.AddressBox()->count() >= 2);
    QVERIFY(view.AddressBox()->itemText(0).contains(QStringLiteral("first"), Qt::CaseInsensitive));
    QVERIFY(view.AddressBox()->itemText(1).contains(QStringLiteral("second"), Qt::CaseInsensitive));
}

void MemoryWindowsQtTest::changeRegisterValuesComeBackFromTheHistory()
{
    DRegView pane(*m_window);
    pane.resize(400, 60);
    pane.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pane));
    NoticeRegisters(pane);
    // Each opening: the box shows the register's value, its list the values given before (most
    // recent first); OK puts the typed value at the front.
    struct Case { const char* typed; QStringList listAtOpen; };
    const Case cases[] = {{"12", {}}, {"34", {"12"}}, {"12", {"34", "12"}}, {"56", {"12", "34"}}};
    for (const Case& c : cases) {
        QStringList list;
        QString shown;
        OnNextDialog([&](QWidget* dialog) {
            auto* change = qobject_cast<DChangeRegisterDialog*>(dialog);
            QVERIFY(change);
            shown = change->ValueBox()->currentText();
            for (int i = 0; i < change->ValueBox()->count(); ++i)
                list << change->ValueBox()->itemText(i);
            change->ValueBox()->lineEdit()->selectAll();
            QTest::keyClicks(change->ValueBox()->lineEdit(), QString::fromLatin1(c.typed));
            QTest::keyClick(change->ValueBox()->lineEdit(), Qt::Key_Return);
        });
        const std::string before = pane.Model().Cells()[0].value;
        QVERIFY(pane.ChangeRegister(0));
        QCOMPARE(shown, QString::fromStdString(before));
        QCOMPARE(list, c.listAtOpen);
        QCOMPARE(DModel::Registers().GetRegVal(0), static_cast<uint32_t>(std::stoul(c.typed, nullptr, 16)));
        NoticeRegisters(pane);
    }
    QCOMPARE(QString::fromStdString(m_frame->DialogMemory().RegisterValues().Entry(0)), QStringLiteral("56"));
}

// A byte typed in the memory window and a register changed from the register row reach the watches
// that show them at once, with the Watch tab left behind the pane the user typed in.
void MemoryWindowsQtTest::typedByteAndChangedRegisterRefreshTheirWatches()
{
    QCOMPARE(m_frame->InterpretCommand("DEFINE pbuf 305 %U08"), 0);
    QCOMPARE(m_frame->InterpretCommand("WATCH pbuf"), 0);
    QCOMPARE(m_frame->InterpretCommand("WATCH &A %X08"), 0);
    DMemoryWatchTree& tree = m_frame->Document().WatchTree();
    auto watched = [&](const char* expression) -> DWatchItem* {
        for (WatchEntry entry = tree.FirstChild(nullptr); entry; entry = tree.NextSibling(entry))
            if (tree.EntryItem(entry)->Expression() == expression)
                return tree.EntryItem(entry);
        return nullptr;
    };
    QVERIFY(watched("pbuf") && watched("&A"));
    QCOMPARE(watched("pbuf")->ValueBytes()[0], uint8_t{0});

    DMemView view(*m_window);
    view.resize(900, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCOMPARE(m_frame->InterpretCommand("MEM 300"), 0);
    QWidget* area = view.DataArea();
    const QFontMetrics metrics(area->font());
    const int w = metrics.horizontalAdvance(QLatin1Char('0'));
    const int h = metrics.height();
    QTest::mouseClick(area, Qt::LeftButton, {}, QPoint(view.Model().HexColumn(5, 0) * w + w / 2, h + h / 2));
    QTest::keyClicks(area, QStringLiteral("ab"));
    QCOMPARE(watched("pbuf")->ValueBytes()[0], uint8_t{0xAB});

    DRegView pane(*m_window);
    QVERIFY(ShowRegisterRow(pane));
    NoticeRegisters(pane);
    const auto& cells = pane.Model().Cells();
    OnNextDialog([&](QWidget* dialog) {
        auto* change = qobject_cast<DChangeRegisterDialog*>(dialog);
        QVERIFY(change);
        change->ValueBox()->lineEdit()->selectAll();
        QTest::keyClicks(change->ValueBox()->lineEdit(), QStringLiteral("5C"));
        QTest::keyClick(change->ValueBox()->lineEdit(), Qt::Key_Return);
    });
    QTest::mouseClick(&pane, Qt::LeftButton, {}, QPoint(cells[0].x + cells[0].width / 2, cells[0].y + 3));
    QCOMPARE(DModel::Registers().GetRegVal(0), 0x5Cu);
    QCOMPARE(watched("&A")->ValueBytes()[0], uint8_t{0x5C});
}

// With no target to ask, the register row shows question marks, not highlighted zeros of a block
// no target gave; once the target is there its values come, and nothing reads as changed.
void MemoryWindowsQtTest::registerRowShowsQuestionMarksWithoutATarget()
{
    DRegView pane(*m_window);
    QVERIFY(ShowRegisterRow(pane));
    m_comm->Close();
    NoticeRegisters(pane);
    for (const auto& cell : pane.Model().Cells()) {
        QVERIFY2(!cell.value.empty() && cell.value.find_first_not_of('?') == std::string::npos, cell.name.c_str());
        QVERIFY(!cell.changed);
    }
    Grab(&pane, QStringLiteral("register-pane-no-target"));
    QCOMPARE(m_comm->Open(m_ui), 0);
    QCOMPARE(m_frame->InterpretCommand("R PC 1234"), 0);
    NoticeRegisters(pane);
    QCOMPARE(QString::fromStdString(pane.Model().Cells()[1].value), QStringLiteral("1234"));
    for (const auto& cell : pane.Model().Cells())
        QVERIFY(!cell.changed);
}

// A row that fits its values in one row keeps that row when the target falls silent: each value
// turns into as many question marks as it had characters, in cells no wider than before.
void MemoryWindowsQtTest::registerRowKeepsItsRowWhenTheTargetFallsSilent()
{
    DRegView pane(*m_window);
    QVERIFY(ShowRegisterRow(pane));
    NoticeRegisters(pane);
    const auto& cells = pane.Model().Cells();
    QVERIFY(cells.size() >= 3);
    // Just as wide as the read row.
    int right = 0;
    for (const auto& cell : cells)
        right = std::max(right, cell.visible ? cell.x + cell.width : 0);
    pane.resize(right, pane.height());
    QTRY_COMPARE(pane.width(), right);
    const int oneRow = 2 * QFontMetrics(pane.font()).height();
    QCOMPARE(pane.minimumHeight(), oneRow);
    std::vector<std::string> readValues;
    for (const auto& cell : cells) {
        QVERIFY2(!cell.visible || cell.y == 0, cell.name.c_str());
        readValues.push_back(cell.value);
    }

    m_comm->Close();
    NoticeRegisters(pane);
    QCOMPARE(cells.size(), readValues.size());
    for (size_t i = 0; i < cells.size(); ++i) {
        QCOMPARE(QString::fromStdString(cells[i].value),
                 QString(static_cast<int>(readValues[i].size()), QLatin1Char('?')));
        QVERIFY2(!cells[i].visible || cells[i].y == 0, cells[i].name.c_str());
    }
    QCOMPARE(pane.minimumHeight(), oneRow);
    Grab(&pane, QStringLiteral("register-pane-silent"));
    QCOMPARE(m_comm->Open(m_ui), 0);
}

// The default button follows the edits only while the keys are not on a button: a button the user
// pressed keeps the focus, and its action leaves the default where the edit put it.
void MemoryWindowsQtTest::editDialogKeepsTheDefaultWhileAButtonHasTheFocus()
{
    uint8_t bytes[] = {0x11, 0x22, 0x33};
    QCOMPARE(m_comm->WriteMemory(MappedAddress(0, 0x701), bytes, 3), 0);
    bool writeDefaultAfterTyping = false;
    bool previousHadFocus = false;
    bool writeDefaultAfterPrevious = false;
    bool readDefaultAfterReturning = false;
    OnNextDialog([&](QWidget* dialog) {
        auto* edit = qobject_cast<DMemoryEditDialog*>(dialog);
        QVERIFY(edit);
        edit->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(edit));
        edit->ValueEdit()->selectAll();
        QTest::keyClicks(edit->ValueEdit(), QStringLiteral("5A"));
        writeDefaultAfterTyping = edit->Button(1)->isDefault();
        QTest::mouseClick(edit->Button(3), Qt::LeftButton);
        previousHadFocus = edit->Button(3)->hasFocus();
        writeDefaultAfterPrevious = edit->Button(1)->isDefault() && !edit->Button(2)->isDefault();
        // Back in a field an edit moves the default again: a new address makes Read the default.
        edit->AddressBox()->lineEdit()->setFocus();
        QTest::keyClicks(edit->AddressBox()->lineEdit(), QStringLiteral("0"));
        readDefaultAfterReturning = edit->Button(4)->isDefault();
        QTest::keyClick(edit->ValueEdit(), Qt::Key_Escape);
    });
    QCOMPARE(m_frame->InterpretCommand("EDIT 702 %X08"), 0);
    QVERIFY(writeDefaultAfterTyping);
    QVERIFY(previousHadFocus);
    QVERIFY(writeDefaultAfterPrevious);
    QVERIFY(readDefaultAfterReturning);
}

QTEST_MAIN(MemoryWindowsQtTest)
#include "MemoryWindowsQtTest.moc"
