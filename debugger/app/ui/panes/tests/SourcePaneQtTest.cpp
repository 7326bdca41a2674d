// The source pane, the source-file tree and the scope dialog driven with real key and mouse events
// over a scripted target (the made-up processor of the run-control tests).
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QDir>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <filesystem>
#include <fstream>

#include "RunControlFixture.h"
#include "debugger/app/panes/DSourceViewModel.h"
#include "debugger/app/panes/DWatchItem.h"
#include "debugger/app/ui/dialogs/DScopeDialog.h"
#include "debugger/app/ui/dialogs/DSourceFileTree.h"
#include "debugger/app/ui/panes/DSourceView.h"
#include "debugger/app/ui/frame/DebuggerWindows.h"
#include "debugger/symbols/DSourceManager.h"
#include "grlib/ui/GrPaneColors.h"
#include "grlib/ui/GrSortListCtrl.h"

using namespace runcontrol_test;
using namespace runcontrol_test::tiny;

namespace {

// The main window as the panes see it, over a bare frame.
class TestWindow : public DebuggerWindow {
public:
    TestWindow(CMainFrame& frame, QWidget* widget) : m_frame(frame), m_widget(widget) {}
    CMainFrame& Frame() override { return m_frame; }
    QWidget* Widget() override { return m_widget; }
    // The line is recorded before the frame runs it, so a command that fails still appears in
    // issued. The frame's result goes back unchanged, which lets the tests compare it with 0.
    int IssueCommand(const std::string& line, bool record) override
    {
        issued.push_back(line);
        return m_frame.UserCommand(line.c_str(), record);
    }
    // Counts the key and drops it: the tests need no command bar, just proof that the pane passed
    // the key on.
    void ForwardKeyToCommandBar(QKeyEvent*) override { ++forwardedKeys; }
    // Grows with each command issued through the window. A test that compares the whole list
    // clears it first.
    std::vector<std::string> issued;
    int forwardedKeys = 0;

private:
    // A reference and a raw pointer: the window owns neither, so cleanup() destroys it before the
    // main widget and the frame.
    CMainFrame& m_frame;
    QWidget* m_widget;
};

// Strong red and green with little blue. White (255, 255, 255) fails on its blue, so a light
// background is not taken for the marker.
bool IsPcYellow(const QColor& c)
{
    return c.red() > 200 && c.green() > 180 && c.blue() < 100;
}
// Needs green below 90 where IsPcYellow needs it above 180, so no pixel can pass both tests.
bool IsBreakRed(const QColor& c)
{
    return c.red() > 150 && c.green() < 90 && c.blue() < 90;
}

// Any pixel of `rect` in the grabbed image that `test` accepts.
template <typename Test>
bool AnyPixel(const QImage& image, const QRect& rect, Test test)
{
    // QRect::bottom() and right() are the last row and column inside the rectangle, hence <=.
    // Points outside the image are skipped, so a rectangle that is scrolled out of sight gives
    // false; a test that expects no marker proves something only while the line is visible.
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (image.rect().contains(x, y) && test(image.pixelColor(x, y)))
                return true;
    return false;
}

}  // namespace

// Qt Test calls init() before and cleanup() after each test slot, so a test starts with a new
// target, frame and pane. The model behind DModel is global: init() builds it, cleanup() kills it,
// and the tests reach registers, breakpoints and source information through it.
class SourcePaneQtTest : public QObject {
    Q_OBJECT

    GrMemoryProfileStore profile;
    // Not renewed by init(): what a test leaves here, such as an entry in dialogAnswers, is still
    // there for the tests after it.
    RecordingFrameUi ui;
    FakeClock clock;
    ScriptedComm* commPointer = nullptr;
    std::unique_ptr<ScriptedComm> comm;
    std::unique_ptr<TinyDisassembler> disassembler;
    // Left alive by cleanup() and replaced by the next init(), by which time the frame built on it
    // is gone.
    std::unique_ptr<CLibraryApp> services;
    std::unique_ptr<CMainFrame> frame;
    std::unique_ptr<QWidget> mainWidget;
    std::unique_ptr<TestWindow> window;
    std::unique_ptr<DebuggerPane> pane;
    std::string sourcePath;

    // The cast is unchecked. It holds because init() makes the pane with the factory of the Source
    // slot, and it is valid only while pane is set.
    DSourceView* View() { return static_cast<DSourceView*>(pane->Widget()); }
    // The middle of a cell in viewport coordinates, which is what the mouse events sent to the
    // viewport need. With cells 8 wide and 16 high it adds (4, 8) to the cell's corner, so
    // rounding can't move the point into a neighbouring cell.
    QPoint CellPoint(int column, int line)
    {
        return View()->CellOrigin({column, line}) + QPoint(static_cast<int>(View()->CellWidth() / 2), View()->LineHeight() / 2);
    }
    void Pump()
    {
        // Handling a message may post another, so it pumps until the queue is empty. The limit of
        // 1000 rounds keeps a message that posts itself again from hanging the run; the function
        // then returns with messages still waiting.
        for (int round = 0; round < 1000 && !ui.posted.empty(); ++round)
            ui.PumpMessages();
    }
    void Grab(const QString& name, QWidget* widget)
    {
        // The pictures are for looking at, not for comparing: the result of save() is ignored, so
        // a folder that can't be written fails no test. A second grab under the same name replaces
        // the first.
        const QString folder = QString(DEBRIX_BIN_DIR) + "/../screenshots";
        QDir().mkpath(folder);
        widget->grab().save(folder + "/" + name + ".png");
    }

private slots:
    void init()
    {
        // Set before the application, frame and pane are built, so that settings they read come
        // from memory and not from the user's own profile.
        GrProfileStore::SetCurrent(&profile);
        auto regs = std::make_unique<TinyRegs>(commPointer);
        QCOMPARE(regs->Initialize(), 0);
        auto info = std::make_unique<DTargetInfo>();
        info->SetProcessorType(4);
        // The model takes ownership of all three objects. From here on the registers are reached
        // through DModel::Registers().
        DModel::Build(std::move(info), std::make_unique<DDataInfo>(false, "SP", false), std::move(regs));
        comm = std::make_unique<ScriptedComm>();
        commPointer = comm.get();
        QCOMPARE(comm->Open(ui), 0);
        DModel::SetCommInterface(comm.get());
        comm->SetBreakLength(1);
        disassembler = std::make_unique<TinyDisassembler>(*comm);
        SetCurrentDisassembler(disassembler.get());
        services = std::make_unique<CLibraryApp>();
        frame = std::make_unique<CMainFrame>(ui, *services, clock);

        // main.c: twelve lines; 10 and 11 have code (three NOPs, then NOPs and a halt).
        sourcePath = (std::filesystem::temp_directory_path() / "debrix-source-pane-qt-main.c").string();
        // Each line starts with "x", the letter several tests search for to find the column where
        // the source text begins.
        std::ofstream out(sourcePath);
        for (int line = 1; line <= 12; ++line)
            out << "x = " << line << ";\n";
        // Closed here so that all twelve lines are on disk before a command reads the file.
        out.close();
        // Fills 0x100 to 0x105, with the halt in the last byte. The temporary vector lives to the
        // end of the full statement, so its iterator stays valid during the copy.
        std::copy_n(std::vector<uint8_t>{NOP, NOP, NOP, NOP, NOP, HALT}.begin(), 6, comm->memory.begin() + 0x100);
        DSourceManager& source = DModel::SourceManager();
        QCOMPARE(source.BeginFile(sourcePath.c_str(), true, MappedAddress(0, 0x100)), 0);
        QCOMPARE(source.BeginFunction("main", true, true, MappedAddress(0, 0x100)), 0);
        QCOMPARE(source.AddLine(10, MappedAddress(0, 0x100)), 0);
        QCOMPARE(source.AddLine(11, MappedAddress(0, 0x103)), 0);
        QCOMPARE(source.EndFunction(true, MappedAddress(0, 0x105)), 0);
        // The second file exists just as symbol information; nothing is written to disk for it.
        // Files and functions are numbered from 0 in the order given here, so util.c and helper
        // are both number 1 in later checks.
        QCOMPARE(source.BeginFile("util.c", false, MappedAddress()), 0);
        QCOMPARE(source.BeginFunction("helper", false, true, MappedAddress(0, 0x200)), 0);
        QCOMPARE(source.EndFunction(true, MappedAddress(0, 0x20F)), 0);

        mainWidget = std::make_unique<QWidget>();
        window = std::make_unique<TestWindow>(*frame, mainWidget.get());
        const PaneFactory* factory = debugger_windows::FindPane(PaneSlot::Source);
        // QVERIFY leaves init() on failure, so the factory is not dereferenced when it is null.
        QVERIFY(factory);
        pane.reset((*factory)(*window, mainWidget.get()));
        mainWidget->resize(440, 260);
        View()->resize(420, 240);
        mainWidget->show();
        // The tests grab pixels and send mouse events, so the window has to be on screen before
        // they start.
        QVERIFY(QTest::qWaitForWindowExposed(mainWidget.get()));
        // The order matters: the target's PC first, then the forced read that brings it into the
        // model, then the command and the pane update that use it. Command numbers are
        // hexadecimal, so "SOURCE 100" shows address 0x100.
        comm->pc = 0x100;
        QCOMPARE(DModel::Registers().Read(true), 0);
        QCOMPARE(frame->InterpretCommand("SOURCE 100"), 0);
        pane->UpdatePane(ViewNotice::Source(false));
    }
    void cleanup()
    {
        // Goes first, while the window and frame that the tree was opened with still exist.
        DSourceFileTree::CloseIfOpen();
        // Users go before what they use: the pane before its window, the window before the main
        // widget and the frame it refers to.
        pane.reset();
        window.reset();
        mainWidget.reset();
        // Unhooks the global pointer before the disassembler behind it is destroyed below.
        SetCurrentDisassembler(nullptr);
        frame.reset();
        DModel::Kill();
        comm.reset();
        disassembler.reset();
        GrProfileStore::SetCurrent(nullptr);
        // A file that is already gone is no error here: remove() then returns false.
        std::filesystem::remove(sourcePath);
    }

    void pcMarkerFollowsAStep()
    {
        DSourceLines& store = frame->SourceText();
        QCOMPARE(store.GetMode(), DSourceLines::kSourceOnly);
        // Turns a line number of the source file into an index in the pane's store. The marker,
        // cell and scroll calls take the index, not the file's number.
        const int line10 = store.FindLineNumber(10);
        const int line11 = store.FindLineNumber(11);
        QImage image = View()->grab().toImage();
        // MarkerRect is relative to the viewport but the image shows the whole view with its
        // frame, so the rectangle is shifted by the viewport's position. Without the shift the
        // wrong pixels would be tested.
        QVERIFY(AnyPixel(image, View()->MarkerRect(line10, false).translated(View()->viewport()->pos()), IsPcYellow));
        QVERIFY(!AnyPixel(image, View()->MarkerRect(line11, false).translated(View()->viewport()->pos()), IsPcYellow));

        QCOMPARE(frame->InterpretCommand("STEP"), 0);
        // The step continues through posted messages, so the PC is at its new place only after
        // they are handled.
        Pump();
        QCOMPARE(comm->pc, 0x103u);
        pane->UpdatePane(ViewNotice::Everything());
        image = View()->grab().toImage();
        QVERIFY(AnyPixel(image, View()->MarkerRect(line11, false).translated(View()->viewport()->pos()), IsPcYellow));
        QVERIFY(!AnyPixel(image, View()->MarkerRect(line10, false).translated(View()->viewport()->pos()), IsPcYellow));
        Grab("debugger-source-pane", View());
    }

    // A load shows the new program at the execution address at once, not the old lines until the
    // next stop (the hex file names no start address).
    void aLoadShowsTheNewProgramAtItsPc()
    {
        // Moves the pane to helper, so that the store holds no line for 0x100. The check that
        // follows proves it; otherwise the line found after the load could be a left-over.
        QCOMPARE(frame->InterpretCommand("SOURCE 200"), 0);
        DSourceLines& store = frame->SourceText();
        QVERIFY(store.FindLineOfAddress(MappedAddress(0, 0x100), 0, store.GetLineCount()) < 0);
        const std::string hexPath = (std::filesystem::temp_directory_path() / "debrix-source-pane-qt-next.hex").string();
        {
            // The inner block closes the stream, so the record is complete on disk before LOAD
            // reads it.
            std::ofstream hex(hexPath);
            // HALT, HALT at 0x100.
            char record[64];
            // An Intel HEX checksum brings the low byte of the record's sum to zero. The sum takes
            // the length 2, the address bytes 0x01 and 0x00, the type 0 and two halts. Were HALT
            // 0x10, the sum would be 0x23 and the checksum 0xDD. The outer mask turns 0x100 into 0
            // when the low byte is already zero.
            const unsigned sum = (0x100 - ((2 + 0x01 + 0x00 + 2 * HALT) & 0xFF)) & 0xFF;
            std::snprintf(record, sizeof record, ":02010000%02X%02X%02X\n:00000001FF\n", HALT, HALT, sum);
            hex << record;
        }
        // The path is quoted because a temporary folder's name may contain spaces.
        QCOMPARE(window->IssueCommand("LOAD \"" + hexPath + "\"", false), 0);
        std::filesystem::remove(hexPath);
        QCOMPARE(comm->memory[0x100], static_cast<uint8_t>(HALT));
        const int pcLine = store.FindLineOfAddress(MappedAddress(0, 0x100), 0, store.GetLineCount());
        QVERIFY(pcLine >= 0);
        pane->UpdatePane(ViewNotice::Everything());
        // The line must lie in the half-open range from the first visible line to the first plus
        // the visible count; outside it there would be no marker to find in the grab.
        QVERIFY(pcLine >= View()->Model().FirstLine() && pcLine < View()->Model().FirstLine() + View()->Model().VisibleLines());
        const QImage image = View()->grab().toImage();
        QVERIFY(AnyPixel(image, View()->MarkerRect(pcLine, false).translated(View()->viewport()->pos()), IsPcYellow));
    }

    // A command file loads a program while the PC lies inside line 10, past its first instruction,
    // and then asks for source only: the PC's marker shows beside line 10, whose code holds it.
    void aPlayedLoadMarksTheLineHoldingThePc()
    {
        const std::filesystem::path folder = std::filesystem::temp_directory_path() / "debrix-source-pane-qt-play";
        std::filesystem::create_directories(folder);
        {
            // NOP, NOP, NOP, NOP, NOP, HALT at 0x100.
            std::ofstream hex(folder / "next.hex");
            // The length 6, the address bytes and the halt. The five NOPs are left out, so the
            // checksum is right only while NOP is zero.
            unsigned sum = 6 + 0x01 + 0x00 + HALT;
            char record[64];
            std::snprintf(record, sizeof record, ":06010000%02X%02X%02X%02X%02X%02X%02X\n:00000001FF\n", NOP, NOP,
                          NOP, NOP, NOP, HALT, (0x100 - (sum & 0xFF)) & 0xFF);
            hex << record;
            std::ofstream(folder / "next.dbr") << "LOAD next.hex\nMODE 2\n";
        }
        comm->pc = 0x101;
        QCOMPARE(DModel::Registers().Read(true), 0);
        QCOMPARE(window->IssueCommand("PLAY \"" + (folder / "next.dbr").string() + "\"", false), 0);
        std::filesystem::remove_all(folder);
        QCOMPARE(comm->memory[0x105], static_cast<uint8_t>(HALT));
        DSourceLines& store = frame->SourceText();
        QCOMPARE(store.GetMode(), DSourceLines::kSourceOnly);
        const int line10 = store.FindLineNumber(10);
        QVERIFY(line10 >= 0);
        pane->UpdatePane(ViewNotice::Everything());
        QVERIFY(line10 >= View()->Model().FirstLine() && line10 < View()->Model().FirstLine() + View()->Model().VisibleLines());
        const QImage image = View()->grab().toImage();
        const QPoint offset = View()->viewport()->pos();
        // The second argument is true here, unlike in the tests where the PC stands on a line's
        // first address.
        QVERIFY(AnyPixel(image, View()->MarkerRect(line10, true).translated(offset), IsPcYellow));
        QVERIFY(!AnyPixel(image, View()->MarkerRect(store.FindLineNumber(11), true).translated(offset), IsPcYellow));
        Grab("debugger-source-pane-pc-inside-a-line", View());
    }

    // A source file in UTF-8 (one comment in Latin-1 bytes beside it): each character takes one
    // cell, so "ä" reads as the Latin-1 line's "ä", "€" is one glyph, and what follows stays in its
    // column for the eye and for FIND.
    void utf8SourceTextTakesOneCellPerCharacter()
    {
        {
            // Replaces the text that init() wrote. Binary mode keeps the bytes exactly as given on
            // every platform.
            std::ofstream out(sourcePath, std::ios::binary);
            // Eight bytes for five characters: 1 + 2 + 3 + 1 + 1. A hex escape runs on as long as
            // hex digits follow; here each one ends at a backslash or at "x", which is no hex
            // digit.
            out << "x\xC3\xA4\xE2\x82\xACx;\n";  // UTF-8: x ä € x ;
            out << "x\xE4\xA4x;\n";                 // Latin-1: x ä ¤ x ;
        }
        QCOMPARE(frame->InterpretCommand("SOURCE 200"), 0);  // away from main.c, so VIEW reads it again
        QCOMPARE(frame->InterpretCommand(("VIEW \"" + sourcePath + "\"").c_str()), 0);
        pane->UpdatePane(ViewNotice::Source(true));
        DSourceLines& store = frame->SourceText();
        const int utf8Line = store.FindLineNumber(1);
        const int latin1Line = store.FindLineNumber(2);
        QVERIFY(utf8Line >= 0 && latin1Line >= 0);
        int column = 0;
        // Stops at 80 if no "x" is found, so the loop ends in any case.
        while (column < 80 && store.CharAt(utf8Line, column) != 'x')
            ++column;
        QCOMPARE(store.CharAt(latin1Line, column), 'x');
        View()->SourceModel().ScrollToLine(utf8Line);
        View()->viewport()->update();
        QVERIFY(utf8Line >= View()->Model().FirstLine() && latin1Line < View()->Model().FirstLine() + View()->Model().VisibleLines());

        const QImage image = View()->grab().toImage();
        const QSize cellSize(static_cast<int>(View()->CellWidth()), View()->LineHeight());
        // Cuts one cell out of the grab. Images of equal size compare pixel by pixel, so two cells
        // are equal just when the same glyph was drawn in the same way.
        auto cell = [&](int c, int line) {
            return image.copy(QRect(View()->CellOrigin({c, line}) + View()->viewport()->pos(), cellSize));
        };
        // A picture counts as blank when all pixels equal the top left one, so the background's
        // colour need not be known.
        auto blank = [](const QImage& picture) {
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 0; x < picture.width(); ++x)
                    if (picture.pixel(x, y) != picture.pixel(0, 0))
                        return false;
            return true;
        };
        Grab("debugger-source-pane-utf8", View());
        QCOMPARE(cell(column + 1, utf8Line), cell(column + 1, latin1Line));  // ä
        QVERIFY(!blank(cell(column + 2, utf8Line)));                          // €
        QVERIFY(cell(column + 2, utf8Line) != cell(column + 2, latin1Line));  // € is not ¤
        // The "x" after the euro sign is the fourth character, hence column + 3 in both lines.
        // Counted in bytes it would stand at column + 6 in the UTF-8 line.
        QCOMPARE(cell(column + 3, utf8Line), cell(column + 3, latin1Line));  // x
        QCOMPARE(cell(column + 4, utf8Line), cell(column + 4, latin1Line));  // ;

        // The text to find is given in UTF-8. The match must start at column + 2, the euro sign's
        // cell; a search that counted bytes would report column + 3, since "x" and "ä" take three
        // bytes.
        QVERIFY(View()->SourceModel().FindString("\xE2\x82\xACx", true, true));
        QCOMPARE(View()->Model().Anchor(), (GrCell{column + 2, utf8Line}));
    }

    // Under a dark palette the address column's red, the mixed disassembly's grey, the normal text
    // and the breakpoint ring each read on the pane's background: the strongest pixel of each
    // reaches the contrast text needs.
    void highlightColoursReadOnADarkPalette()
    {
        const QPalette light = QApplication::palette();
        QApplication::setPalette(GrDarkPalette());
        // Puts the palette back from its destructor, so that a check that fails and leaves the
        // test early doesn't pass the dark palette on to later tests.
        struct Restore {
            QPalette palette;
            ~Restore() { QApplication::setPalette(palette); }
        } restore{light};
        // Lets the widgets receive the palette change before anything is painted or measured.
        QCoreApplication::processEvents();
        QCOMPARE(frame->InterpretCommand("BREAKPOINT 103"), 0);
        QCOMPARE(frame->InterpretCommand("MODE 1"), 0);
        QCOMPARE(frame->InterpretCommand("SOURCE 100"), 0);
        pane->UpdatePane(ViewNotice::Source(false));
        DSourceLines& store = frame->SourceText();
        const int line10 = store.FindLineNumber(10);
        const int line11 = store.FindLineNumber(11);
        int mixedLine = -1;
        for (int line = 0; line < store.GetLineCount() && mixedLine < 0; ++line) {
            // A leading \x03 character marks a line of the mixed disassembly. The loop ends at the
            // first one; if there is none, mixedLine stays -1 and the check below fails.
            if (!store.LineAt(line).empty() && store.LineAt(line)[0] == '\x03')
                mixedLine = line;
        }
        QVERIFY(line10 >= 0 && mixedLine >= 0);
        View()->SourceModel().ScrollToLine(line10);
        // The lower of the two lines must be in view: pixels outside the image are skipped, and
        // the measured contrast would stay at 1.
        QVERIFY(std::max(mixedLine, line11) < View()->Model().FirstLine() + View()->Model().VisibleLines());

        const QImage image = View()->grab().toImage();
        const QPoint offset = View()->viewport()->pos();
        const QColor base = View()->palette().color(QPalette::Base);
        // Lightness runs from 0 to 255. This proves that the dark palette reached the pane; on a
        // light one the measurements would say nothing.
        QVERIFY2(base.lightness() < 64, qPrintable(base.name()));
        // The strongest contrast against the background of any pixel in `rect`.
        auto ink = [&](const QRect& rect) {
            // A colour has a contrast ratio of 1 with itself, so an empty or invisible rectangle
            // gives 1 and fails. The maximum is taken because the smoothed edges of glyphs blend
            // into the background and would pull an average down.
            double strongest = 1;
            for (int y = rect.top(); y <= rect.bottom(); ++y)
                for (int x = rect.left(); x <= rect.right(); ++x)
                    if (image.rect().contains(x, y))
                        strongest = std::max(strongest, GrContrastRatio(image.pixelColor(x, y), base));
            return strongest;
        };
        auto cells = [&](int first, int count, int line) {
            const QPoint origin = View()->CellOrigin({first, line}) + offset;
            return QRect(origin, QSize(static_cast<int>(count * View()->CellWidth()), View()->LineHeight()));
        };
        const int addressColumns = MappedAddress::FormatWidth();
        // The search starts right of the address column, so nothing in the address can be taken
        // for the source text.
        int textColumn = addressColumns;
        while (textColumn < 80 && store.CharAt(line10, textColumn) != 'x')
            ++textColumn;
        Grab("debugger-source-pane-dark", View());
        QVERIFY2(ink(cells(0, addressColumns, line10)) >= kGrReadableContrast, "the address column's red");
        QVERIFY2(ink(cells(0, 20, mixedLine)) >= kGrReadableContrast, "the mixed disassembly's grey");
        QVERIFY2(ink(cells(textColumn, 6, line10)) >= kGrReadableContrast, "the source text");
        QVERIFY2(ink(View()->MarkerRect(line11, false).translated(offset)) >= kGrReadableContrast, "the breakpoint ring");
        // And what was drawn is the pane's red and grey, not the normal text colour.
        QVERIFY(View()->TextColor(2) != View()->TextColor(1));
        QVERIFY(View()->TextColor(3) != View()->TextColor(1));
    }

    void doubleClickInTheAddressColumnTogglesABreakpoint()
    {
        DSourceLines& store = frame->SourceText();
        const int line11 = store.FindLineNumber(11);
        // Line 9 carries no address: the breakpoint goes to line 10's.
        const int line9 = store.FindLineNumber(9);
        QTest::mouseDClick(View()->viewport(), Qt::LeftButton, Qt::NoModifier, CellPoint(0, line9));
        QVERIFY(DModel::BreakTable().Find(MappedAddress(0, 0x100)) >= 0);
        QTest::mouseDClick(View()->viewport(), Qt::LeftButton, Qt::NoModifier, CellPoint(1, line11));
        QVERIFY(DModel::BreakTable().Find(MappedAddress(0, 0x103)) >= 0);
        QImage image = View()->grab().toImage();
        const QPoint offset = View()->viewport()->pos();
        QVERIFY(AnyPixel(image, View()->MarkerRect(line11, false).translated(offset), IsBreakRed));
        // Again: removed, and the marker goes.
        QTest::mouseDClick(View()->viewport(), Qt::LeftButton, Qt::NoModifier, CellPoint(1, line11));
        // Find gives the entry's index, zero or more, when the address has a breakpoint; -108 is
        // its answer when there is none.
        QCOMPARE(DModel::BreakTable().Find(MappedAddress(0, 0x103)), -108);
        image = View()->grab().toImage();
        QVERIFY(!AnyPixel(image, View()->MarkerRect(line11, false).translated(offset), IsBreakRed));
        // Right of the address column a double click selects the word.
        int column = MappedAddress::FormatWidth();
        while (column < 80 && store.CharAt(line11, column) != 'x')
            ++column;
        QTest::mouseDClick(View()->viewport(), Qt::LeftButton, Qt::NoModifier, CellPoint(column, line11));
        QCOMPARE(DModel::BreakTable().Count(), 1);
        QVERIFY(View()->Model().HasSelection());
    }

    void keyboardContextMenuRefersToTheFirstVisibleLine()
    {
        DSourceLines& store = frame->SourceText();
        const int line10 = store.FindLineNumber(10);
        // A pane of a few lines, so that line 10 can be the top one.
        View()->resize(420, 3 * View()->LineHeight());
        View()->ScrollBy(GrScrollModel::Code(GrScrollModel::kEndScroll, GrScrollModel::kThumbTrack), line10);
        QCOMPARE(View()->Model().FirstLine(), line10);
        // With a breakpoint on the top line the menu has to offer its removal and not its setting,
        // which tells whether it was built for that line.
        QCOMPARE(frame->InterpretCommand("BREAKPOINT 100"), 0);
        // The keyboard's menu key, with the mouse far down in the pane.
        QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(200, 200), View()->mapToGlobal(QPoint(200, 200)));
        QApplication::sendEvent(View()->viewport(), &event);
        // The event carries the point (200, 200), so this holds only if the pane ignores the
        // position of a keyboard request.
        QCOMPARE(View()->SourceModel().ContextCell().line, line10);
        // The menu is still open when sendEvent returns, so it does not block, and the test can
        // look it up among the view's children.
        auto* menu = View()->findChild<QMenu*>();
        QVERIFY(menu);
        QStringList enabled;
        // Gathers the texts with their "&" marks, so the names below must contain them too. An
        // item missing from the list may be disabled or absent; the negative checks accept both.
        for (QAction* action : menu->actions())
            if (action->isEnabled() && !action->isSeparator())
                enabled << action->text();
        QVERIFY(enabled.contains("&Remove Breakpoint on line"));
        QVERIFY(!enabled.contains("Set &Breakpoint on line"));
        QVERIFY(enabled.contains("&Set PC to line"));
        QVERIFY(!enabled.contains("Clear &Window"));
        Grab("debugger-source-context-menu", menu);
        // Its Remove item acts on that line.
        for (QAction* action : menu->actions())
            if (action->text() == "&Remove Breakpoint on line")
                action->trigger();
        QCOMPARE(DModel::BreakTable().Count(), 0);
        menu->close();
    }

    // RESET takes the pane to the reset address with the program counter's marker, as a stop does:
    // not the line where the program last stopped.
    void resetShowsThePcLineWithItsMarker()
    {
        std::copy_n(std::vector<uint8_t>{NOP, NOP, HALT}.begin(), 3, comm->memory.begin());
        // The step leaves the last stop at 0x103, away from the reset address 0, so the two
        // possible places for the pane can be told apart.
        QCOMPARE(window->IssueCommand("STEP", false), 0);
        Pump();
        QCOMPARE(comm->pc, 0x103u);
        QCOMPARE(window->IssueCommand("RESET", false), 0);
        QCOMPARE(comm->pc, 0u);
        pane->UpdatePane(ViewNotice::Everything());
        DSourceLines& store = frame->SourceText();
        const int pcLine = store.FindLineOfAddress(MappedAddress(0, 0), 0, store.GetLineCount());
        QVERIFY(pcLine >= 0);
        QVERIFY(pcLine >= View()->Model().FirstLine() && pcLine < View()->Model().FirstLine() + View()->Model().VisibleLines());
        const QImage image = View()->grab().toImage();
        QVERIFY(AnyPixel(image, View()->MarkerRect(pcLine, false).translated(View()->viewport()->pos()), IsPcYellow));
    }

    // The status text names the caret's line: a stop puts the caret on the program counter's line,
    // a click puts it on the clicked line, whatever line is at the top.
    void statusTextNamesTheStopsLineThenTheClickedOne()
    {
        DSourceLines& store = frame->SourceText();
        const int line10 = store.FindLineNumber(10);
        QCOMPARE(View()->Model().FirstLine(), 0);
        QCOMPARE(window->IssueCommand("STEP", false), 0);
        Pump();
        QCOMPARE(comm->pc, 0x103u);
        pane->UpdatePane(ViewNotice::Everything());
        QCOMPARE(View()->Model().FirstLine(), 0);
        QVERIFY2(frame->SourceView().StatusText().rfind("Line 11 ", 0) == 0, frame->SourceView().StatusText().c_str());
        QTest::mouseClick(View()->viewport(), Qt::LeftButton, Qt::NoModifier, CellPoint(8, line10));
        QVERIFY2(frame->SourceView().StatusText().rfind("Line 10 ", 0) == 0, frame->SourceView().StatusText().c_str());
    }

    // "Add Watch of" on a local of a function other than the one running: the right-clicked line's
    // function gives the name its meaning, and the watch is of that function's local.
    void addWatchOfALocalOfAnotherFunction()
    {
        const std::filesystem::path helper = std::filesystem::temp_directory_path() / "debrix_source_pane_qt_helper.c";
        {
            std::ofstream out(helper);
            out << "static unsigned char work;\n"
                << "void helper2(void) { unsigned char count = 2; work = count; }\n";
        }
        const std::string file = helper.string();
        // The symbol commands must come in this order, each inside the one opened before it. The
        // last one places the local, named by file base name, function and variable, at address
        // 0x40, whose byte the test sets next.
        for (const std::string line : {"FILE \"" + file + "\"", std::string("FUNCTION helper2 300"), std::string("LINE 2 300"),
                                       std::string("ENDFUNCTION 303"), std::string("ENDFILE"),
                                       std::string("DEFSCOPED debrix_source_pane_qt_helper#helper2#count 40 %U08")})
            QCOMPARE(frame->InterpretCommand(line.c_str()), 0);
        comm->memory[0x40] = 0x2A;
        QCOMPARE(frame->InterpretCommand("SOURCE 300"), 0);
        pane->UpdatePane(ViewNotice::Source(false));
        DSourceLines& store = frame->SourceText();
        const int line2 = store.FindLineNumber(2);
        QVERIFY(line2 >= 0);
        int column = 0;
        // Two letters are compared because "char" comes before "count" in the line: "c" alone
        // would stop there.
        while (column < 120 && !(store.CharAt(line2, column) == 'c' && store.CharAt(line2, column + 1) == 'o'))
            ++column;
        QVERIFY(column < 120);
        // The program runs in main, where "count" names nothing.
        QVERIFY(DModel::SourceManager().CurrentFunction() != DModel::SourceManager().FindFunction("helper2", -1));
        // A simulated right click does not produce a context menu event by itself, so the test
        // sends one after it at the same point. That point is the second letter, inside the word
        // the menu should name.
        QTest::mouseClick(View()->viewport(), Qt::RightButton, Qt::NoModifier, CellPoint(column + 1, line2));
        QContextMenuEvent event(QContextMenuEvent::Mouse, CellPoint(column + 1, line2), View()->viewport()->mapToGlobal(CellPoint(column + 1, line2)));
        QApplication::sendEvent(View()->viewport(), &event);
        auto* menu = View()->findChild<QMenu*>();
        QVERIFY(menu);
        QAction* add = nullptr;
        for (QAction* action : menu->actions())
            if (action->text() == "&Add Watch of count")
                add = action;
        QVERIFY(add);
        QVERIFY(add->isEnabled());
        add->trigger();
        menu->close();
        // The message may be evaluated even when the check passes, so front() is guarded against
        // the empty list.
        QVERIFY2(ui.errorBoxes.empty(), ui.errorBoxes.empty() ? "" : ui.errorBoxes.front().c_str());
        DMemoryWatchTree& tree = frame->Document().WatchTree();
        const WatchEntry entry = tree.FirstChild(nullptr);
        QVERIFY(entry);
        DWatchItem* item = tree.EntryItem(entry);
        QCOMPARE(QString::fromStdString(item->Expression()), QStringLiteral("count"));
        // Read once the program is in that function.
        comm->pc = 0x300;
        QCOMPARE(DModel::Registers().Read(true), 0);
        QCOMPARE(frame->RefreshSourceView(), 0);
        QCOMPARE(frame->InterpretCommand("WATCH"), 0);
        QCOMPARE(item->EffectiveAddress().Address(), 0x40u);
        QCOMPARE(item->ValueBytes()[0], uint8_t{0x2A});
        std::filesystem::remove(helper);
    }

    void disassemblyModeAndScrollingKeys()
    {
        QCOMPARE(frame->InterpretCommand("MODE 0"), 0);
        pane->UpdatePane(ViewNotice::Source(false));
        QCOMPARE(frame->SourceText().GetMode(), DSourceLines::kDisassemblyOnly);
        const int before = frame->SourceText().GetLineCount();
        View()->setFocus();
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(View(), Qt::Key_PageDown);
        QVERIFY(View()->Model().FirstLine() > 0);
        // The store starts with part of the disassembly and gets more lines as the pane scrolls
        // down, so its count must have grown.
        QVERIFY(frame->SourceText().GetLineCount() > before);
        // The store holds every visible line after the moves.
        QVERIFY(frame->SourceText().GetLineCount() >= View()->Model().FirstLine() + View()->Model().VisibleLines() - 1);
        QTest::keyClick(View(), Qt::Key_A);
        // Exactly one: the letter went to the command bar, while the three Page Down keys were
        // used by the pane itself.
        QCOMPARE(window->forwardedKeys, 1);
        Grab("debugger-source-pane-disassembly", View());
    }

    void theTreeOpensOnceAndShowsChoices()
    {
        DSourceFileTree* tree = DSourceFileTree::Open(*window);
        QVERIFY(QTest::qWaitForWindowExposed(tree));
        QCOMPARE(tree->Tree()->topLevelItemCount(), 2);
        QCOMPARE(tree->Tree()->topLevelItem(0)->text(0), QString("debrix-source-pane-qt-main.c"));
        QCOMPARE(tree->Tree()->topLevelItem(1)->text(0), QString("util.c"));
        // A second opening only refocuses the same window.
        tree->Tree()->topLevelItem(1)->setExpanded(true);
        QCOMPARE(DSourceFileTree::Open(*window), tree);
        QCOMPARE(tree->Tree()->topLevelItem(1)->childCount(), 1);
        QCOMPARE(mainWidget->findChildren<DSourceFileTree*>().size(), 1);
        QVERIFY(tree->Tree()->hasFocus() || QApplication::focusWidget() == tree->Tree());
        // Choosing the static function issues SOURCE with the file's base name.
        window->issued.clear();
        tree->Tree()->setCurrentItem(tree->Tree()->topLevelItem(1)->child(0));
        // init() declared helper as not global, so its name needs the file in front: util.c gives
        // "util#helper".
        QCOMPARE(window->issued, (std::vector<std::string>{"SOURCE util#helper"}));
        // Choosing a file shows it.
        tree->Tree()->setCurrentItem(tree->Tree()->topLevelItem(0));
        QCOMPARE(frame->SourceText().ShownFile(), 0);
        tree->Tree()->expandAll();
        Grab("debugger-source-file-tree", tree);
        // Clearing the line information closes it.
        QCOMPARE(frame->InterpretCommand("CLEARLINEINFO Y"), 0);
        // The window may disappear only after the event loop has run, so the check is repeated
        // until it holds or times out.
        QTRY_VERIFY(DSourceFileTree::Instance() == nullptr);
    }

    // The window's place and size are kept at exit also when the program is closed while the
    // window is open, and the next run (a new application on the same profile) opens it there.
    void theTreeOpensWhereTheLastRunLeftIt()
    {
        DSourceFileTree* tree = DSourceFileTree::Open(*window);
        QVERIFY(QTest::qWaitForWindowExposed(tree));
        const QRect placed(60, 70, 310, 290);
        tree->setGeometry(placed);
        // The window system may apply a new geometry later, so the test waits for it; storing too
        // early could keep the old place.
        QTRY_COMPARE(tree->geometry(), placed);
        mainWidget->close();
        // Runs while the tree is still open, so its place must be taken from the open window and
        // not from an earlier close.
        services->DialogMemory().StoreAtExit();

        DSourceFileTree::CloseIfOpen();
        QTRY_VERIFY(DSourceFileTree::Instance() == nullptr);

        // Made while the profile set by init() is still current, so it reads what the first
        // application stored there.
        CLibraryApp nextApp;
        CMainFrame nextFrame(ui, nextApp, clock);
        QWidget nextMain;
        TestWindow nextWindow(nextFrame, &nextMain);
        nextMain.show();
        tree = DSourceFileTree::Open(nextWindow);
        QVERIFY(QTest::qWaitForWindowExposed(tree));
        QCOMPARE(tree->geometry(), placed);
        // The tree was opened with nextWindow, a local object, so it must be gone before this test
        // returns.
        DSourceFileTree::CloseIfOpen();
        QTRY_VERIFY(DSourceFileTree::Instance() == nullptr);
    }

    // The scope list's column widths are stored as the dialog left them; opening and closing it
    // again without touching anything changes none of them, nor the dialog's size.
    void theScopeListKeepsItsLayoutAcrossOpenings()
    {
        // A reference to the live layout, not a copy, so that each round below reads what the last
        // closing stored.
        const DListLayout& stored = services->DialogMemory().ScopeList();
        std::vector<std::vector<int>> widths;
        std::vector<QSize> sizes;
        for (int opening = 0; opening < 3; ++opening) {
            std::unique_ptr<QDialog> dialog(CreateScopeDialog(*window));
            dialog->show();
            QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
            sizes.push_back(dialog->size());
            dialog->close();
            // Destroyed before the widths are read, so that anything stored on destruction is
            // included.
            dialog.reset();
            widths.push_back(stored.columnChars);
        }
        QCOMPARE(widths[1], widths[0]);
        QCOMPARE(widths[2], widths[0]);
        QCOMPARE(sizes[2], sizes[0]);
    }

    void tourStepsOpenTheirWindows()
    {
        int steps = 0;
        for (const debugger_windows::TourStep& step : debugger_windows::TourSteps()) {
            // Takes the steps whose name begins with "debugger-source" and the scope dialog's
            // step, and passes over those of other windows.
            if (step.name.rfind("debugger-source", 0) != 0 && step.name != "debugger-scope-dialog")
                continue;
            QWidget* widget = step.open(*window);
            QVERIFY2(widget, step.name.c_str());
            QVERIFY(widget->isVisible());
            step.close();
            ++steps;
        }
        // A fixed count, because a step that was renamed or removed would otherwise be skipped by
        // the filter without a failure.
        QCOMPARE(steps, 6);
    }

    void scopeDialogSetsTheChosenFunction()
    {
        // Set up before the command, since SCOPE does not return while its modal dialog is open.
        // The timer fires inside the dialog's own event loop and works the dialog from there.
        QTimer::singleShot(0, [this] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            auto* list = dialog->findChild<GrSortListCtrl*>("scopeList");
            QVERIFY(list);
            QCOMPARE(list->RowCount(), 5);
            // Sort by Address Range with a click on its header, and pick helper.
            list->SortByColumn(2, 0);
            Grab("debugger-scope-dialog", dialog);
            // The row is found by name because its place depends on the sorting.
            for (int row = 0; row < list->RowCount(); ++row) {
                if (list->RowText(row, 0) == "helper") {
                    list->clearSelection();
                    list->topLevelItem(row)->setSelected(true);
                    list->setCurrentItem(list->topLevelItem(row));
                }
            }
            QTest::keyClick(list, Qt::Key_Return);
            // If Return did not close the dialog it is accepted here; left open, it would block
            // the SCOPE command and with it the whole run.
            if (QApplication::activeModalWidget() == dialog)
                dialog->accept();
        });
        // Has the scripted frame answer this dialog by running the real one; the test's actions
        // then come from the timer above.
        ui.dialogAnswers[DialogId::Scope] = [this](DialogModel& model) {
            return debugger_windows::RunDialog(model, *window);
        };
        QCOMPARE(frame->InterpretCommand("SCOPE"), 0);
        // Both are 1 because helper and util.c were the second function and the second file
        // defined in init().
        QCOMPARE(DModel::SourceManager().CurrentFunction(), 1);
        QCOMPARE(DModel::SourceManager().CurrentFile(), 1);
    }
};

// Creates the application object and runs the test slots. The .moc include after it is needed
// because a class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(SourcePaneQtTest)
#include "SourcePaneQtTest.moc"
