// The source pane, the source-file tree and the scope list over a real sdcc program: compiled with
// sdcc --debug, its debug file converted by CDB2DBR and played, and checked against the program's
// own debug file, the linker map and an outside disassembler.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "debugger/app/frame/CDebrixApp.h"
#include "debugger/app/frame/CMainFrame.h"
#include "debugger/app/dialogs/DScopeListModel.h"
#include "debugger/app/dialogs/DSourceTreeModel.h"
#include "debugger/app/panes/DSourceViewModel.h"
#include "debugger/core/HeadlessFrameUi.h"
#include "debugger/symbols/DSourceManager.h"
#include "debugger/target/DDisassembler.h"
#include "debugger/target/DFakeComm.h"
#include "debugger/target/DModel.h"
#include "front51/Debrix51App.h"
#include "grlib/GrProfileStore.h"
#include "platform/Clock.h"

namespace {

namespace fs = std::filesystem;

// Compiles two C sources once per test process, plays the converted command file into a frame over
// a fake 8051 target, and compares the resulting line records, rows, scope list and file tree with
// what other tools say about the same program. Shell runs those tools and returns their standard
// output, with the exit status on request or -1 if no pipe opened. The suite set-up fills a folder
// of its own; each test then moves into it, plays prog.dbr and moves back out at the end. If the
// build fails, its log is kept and shown by the first check in SetUp.
std::string Shell(const std::string& command, int* status = nullptr)
{
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string out;
    char buffer[4096];
    for (size_t n; pipe && (n = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0;)
        out.append(buffer, n);
    // Releasing the pointer first makes this the only pclose, and its result is the command's
    // status; the deleter covers an early exit by exception.
    const int rc = pipe ? pclose(pipe.release()) : -1;
    if (status)
        *status = rc;
    return out;
}

// A newline at the very end gives no extra empty line, so the output "a\nb\n" becomes two entries.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string Upper(std::string text)
{
    // The cast to unsigned char is needed because toupper is undefined for negative values other
    // than EOF.
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// shapes.c and tally.c of the converter's tests, built once for the whole suite.
class SourcePaneSdcc : public ::testing::Test {
protected:
    static inline fs::path s_folder;
    static inline std::string s_buildLog;

    // Makes no assertion itself: a failed step is noted in the log, and each test's SetUp then
    // stops because prog.dbr is absent.
    static void SetUpTestSuite()
    {
        // CTest runs each test in a process of its own, several at once: a folder per process.
        s_folder = fs::temp_directory_path() / ("debrix-source-pane-sdcc-" + std::to_string(getpid()));
        // Process numbers come round again; clearing the folder keeps an old prog.dbr from passing
        // for the result of this build.
        fs::remove_all(s_folder);
        fs::create_directories(s_folder);
        const fs::path data = fs::path(DEBRIX_SOURCE_DIR) / "cdbconv/tests/data";
        const std::string cd = "cd '" + s_folder.string() + "' && ";
        for (const char* source : {"shapes.c", "tally.c"})
            fs::copy_file(data / source, s_folder / source);
        int status = 0;
        // The steps are joined with && so that the first failure ends the chain: compile each
        // source, link them, convert the debug file. Error output is merged in so the log holds
        // the messages as well.
        s_buildLog = Shell(cd + "sdcc -mmcs51 --debug -c shapes.c 2>&1 && sdcc -mmcs51 --debug -c tally.c 2>&1 && "
                                "sdcc -mmcs51 --debug shapes.rel tally.rel -o prog.ihx 2>&1 && '" +
                               std::string(DEBRIX_BIN_DIR) + "/CDB2DBR' prog.cdb 2>&1",
                           &status);
        if (status != 0)
            s_buildLog += "\n(build failed)";
    }
    static void TearDownTestSuite() { fs::remove_all(s_folder); }

    GrMemoryProfileStore profile;
    std::vector<std::string> errors;
    HeadlessFrameUi ui{[](const std::string&) {}, [this](const std::string& text) { errors.push_back(text); }};
    CDebrix51App app;
    std::unique_ptr<DFakeComm> comm;
    std::unique_ptr<CLibraryApp> services;
    std::unique_ptr<CMainFrame> frame;
    fs::path previousFolder;

    void SetUp() override
    {
        ASSERT_TRUE(fs::exists(s_folder / "prog.dbr")) << s_buildLog;
        GrProfileStore::SetCurrent(&profile);
        ASSERT_EQ(app.MakeTargetModel(), 0);
        comm = std::make_unique<DFakeComm>(DModel::Model().ProcessorType());
        ASSERT_EQ(comm->Open(ui), 0);
        DModel::SetCommInterface(comm.get());
        services = std::make_unique<CLibraryApp>();
        frame = std::make_unique<CMainFrame>(ui, *services, platform::TheSystemClock());
        ASSERT_EQ(app.AddTargetCommands(frame->CommandTable()), 0);
        // The command file names its program and sources without a folder.
        previousFolder = fs::current_path();
        fs::current_path(s_folder);
        ASSERT_EQ(frame->InterpretCommand("PLAY prog.dbr"), 0);
        ASSERT_TRUE(errors.empty()) << errors.front();
    }
    void TearDown() override
    {
        // Has to leave the folder before the suite's end removes it.
        fs::current_path(previousFolder);
        frame.reset();
        // The model holds a plain pointer to the interface, so it is shut down before the
        // interface is destroyed.
        DModel::Kill();
        comm.reset();
        GrProfileStore::SetCurrent(nullptr);
    }
    DSourceManager& Sources() { return DModel::SourceManager(); }
    DSourceViewModel& View() { return frame->SourceView(); }
    DSourceLines& Store() { return frame->SourceText(); }

    // "_name" -> address and module, from the linker map's code area.
    std::map<std::string, std::pair<unsigned, std::string>> MapSymbols()
    {
        std::map<std::string, std::pair<unsigned, std::string>> symbols;
        std::ifstream in(s_folder / "prog.map");
        // Takes code symbols with a leading underscore, such as "C: 00000100 _main shapes", which
        // becomes "_main" with 0x100 and "shapes". Headings and other areas do not match and are
        // passed over.
        static const std::regex kSymbol(R"(^C:\s+([0-9A-F]{8})\s+(_\w+)\s+(\w+)\s*$)");
        for (std::string line; std::getline(in, line);) {
            std::smatch m;
            if (std::regex_match(line, m, kSymbol))
                symbols[m[2]] = {static_cast<unsigned>(std::stoul(m[1], nullptr, 16)), m[3]};
        }
        return symbols;
    }
};

TEST_F(SourcePaneSdcc, ShowAddressOfEveryLineRecordLandsOnItsLine)
{
    View().Resize(80, 20);
    ASSERT_GT(Sources().LineCount(), 20);
    // Goes through the line records one by one; the pane has to switch files by itself when a
    // record belongs to the other source.
    for (int i = 0; i < Sources().LineCount(); ++i) {
        LineNumberRecord record;
        ASSERT_TRUE(Sources().GetLine(i, record));
        ASSERT_EQ(View().ShowAddress(record.address), 0) << record.address.String(false);
        EXPECT_EQ(Store().ShownFile(), record.file) << record.address.String(false);
        bool shown = false;
        // The last visible row is left out, so a line that appears only there does not count as
        // shown.
        for (int line = View().FirstLine(); line < View().FirstLine() + View().VisibleLines() - 1; ++line) {
            const SourceLineRecord* shownLine = Store().Record(line);
            shown = shown || (shownLine && shownLine->kind == SourceLineRecord::kSource &&
                              shownLine->lineNumber == record.lineNumber);
        }
        EXPECT_TRUE(shown) << "line " << record.lineNumber << " at " << record.address.String(false);
    }
}

TEST_F(SourcePaneSdcc, DisassemblyAgreesWithDis51InEveryFunction)
{
    // dis51 follows the code from every function's start.
    std::string entries;
    // Function starts are collected as decimal numbers, separated by spaces, for the command line
    // below.
    for (int f = 0; f < Sources().FunctionCount(); ++f) {
        SourceFunctionRecord function;
        ASSERT_TRUE(Sources().GetFunction(f, function));
        entries += " " + std::to_string(function.low.Address());
    }
    std::map<unsigned, std::string> reference;
    static const std::regex kInstruction(R"(^  ([0-9A-F]{4}) [0-9A-F]+\s+([A-Z]+)\b.*)");
    for (const std::string& line : Lines(Shell("dis51 -l" + entries + " < '" + (s_folder / "prog.ihx").string() + "' 2>/dev/null"))) {
        // Lines marked DB are data bytes and not instructions, so they stay out of the reference.
        std::smatch m;
        if (std::regex_match(line, m, kInstruction) && m[2] != "DB")
            reference[static_cast<unsigned>(std::stoul(m[1], nullptr, 16))] = m[2];
    }
    // The tool's error output is thrown away, so a missing dis51 shows up here as an empty
    // reference instead of a test that compares nothing.
    ASSERT_GT(reference.size(), 50u);

    View().Resize(80, 20);
    // Chooses the mode in which rows are instructions; the check inside the loop requires an
    // address on each one.
    ASSERT_EQ(frame->InterpretCommand("MODE 0"), 0);
    int compared = 0;
    for (int f = 0; f < Sources().FunctionCount(); ++f) {
        SourceFunctionRecord function;
        ASSERT_TRUE(Sources().GetFunction(f, function));
        ASSERT_EQ(frame->InterpretCommand(("SOURCE " + function.low.String(false)).c_str()), 0);
        // Page down through the function, reading address and mnemonic of each line.
        std::map<unsigned, std::string> shown;
        // Bounds the paging, so a pane that stops scrolling ends in a failed comparison and not in
        // an endless loop.
        for (int guard = 0; guard < 200; ++guard) {
            bool past = false;
            for (int line = View().FirstLine(); line < Store().GetLineCount(); ++line) {
                std::string text;
                // Drops the control characters the store puts into its rows, which would otherwise
                // stick to the address field.
                for (char c : Store().GetLine(line))
                    if (static_cast<unsigned char>(c) >= ' ')
                        text += c;
                std::istringstream fields(text);
                std::string address, bytes, mnemonic;
                // The address column shows the address, or the name of a labelled one.
                fields >> address >> bytes >> mnemonic;
                const SourceLineRecord* record = Store().Record(line);
                ASSERT_TRUE(record && record->hasAddress) << text;
                const unsigned at = record->address.Address();
                // The address comes from the row's record, because the text may hold a label in
                // its place. Pages may overlap; a row seen twice just stores the same mnemonic
                // again.
                shown[at] = Upper(mnemonic);
                // Paging ends once a row lies beyond the function's last address, so its final
                // instruction has been collected by then.
                past = past || at > function.high.Address();
            }
            if (past)
                break;
            View().Scroll(GrScrollModel::Code(GrScrollModel::kEndScroll, GrScrollModel::kPageForward), 0);
        }
        // Compares from the reference's side: each instruction dis51 found in the range must be
        // shown at that address with the same mnemonic.
        for (const auto& [at, mnemonic] : reference) {
            if (at < function.low.Address() || at > function.high.Address())
                continue;
            ASSERT_TRUE(shown.count(at)) << std::hex << at;
            EXPECT_EQ(shown[at], mnemonic) << std::hex << at;
            ++compared;
        }
    }
    // Guards against a pass in which hardly any address fell inside a function range.
    EXPECT_GT(compared, 50);
}

TEST_F(SourcePaneSdcc, ScopeFunctionRangesAgreeWithTheLinkerMap)
{
    const auto symbols = MapSymbols();
    const DScopeListModel scope;
    int checked = 0;
    for (const GrSortListRow& row : scope.Rows()) {
        // Rows with smaller data values are not functions and have no entry in the map.
        if (row.data < DScopeListModel::kFunctionBase)
            continue;
        const std::string& name = row.texts[DScopeListModel::kFunction];
        // The map carries C names with a leading underscore: main is listed as _main.
        const auto symbol = symbols.find("_" + name);
        if (symbol == symbols.end())
            continue;  // a static function is not in the map
        char low[16];
        // Only the start of the range is compared, since the map gives no end: a symbol at 0x100
        // must yield a text that begins "0100 - ".
        std::snprintf(low, sizeof low, "%04X - ", symbol->second.first);
        EXPECT_EQ(row.texts[DScopeListModel::kAddressRange].rfind(low, 0), 0u)
            << name << ": " << row.texts[DScopeListModel::kAddressRange];
        EXPECT_EQ(row.texts[DScopeListModel::kFile], symbol->second.second + ".c") << name;
        ++checked;
    }
    EXPECT_EQ(checked, 2);  // main and bump
}

TEST_F(SourcePaneSdcc, TheTreeListsExactlyTheDebugFilesFilesAndFunctions)
{
    // Modules ("M:name") and functions ("F:G$name$..." global, "F:Fmodule$name$..." static).
    std::set<std::string> modules;
    std::set<std::pair<std::string, std::string>> functions;  // (module or "", name)
    std::ifstream cdb(s_folder / "prog.cdb");
    static const std::regex kModule(R"(^M:(\w+)\s*$)");
    // "F:G$main$" yields the pair of an empty module and main, "F:Fshapes$scale$" the pair shapes
    // and scale. A global function thus carries no module in the set, and the tree's side below is
    // built in the same way.
    static const std::regex kFunction(R"(^F:([GF])(\w*)\$(\w+)\$.*)");
    for (std::string line; std::getline(cdb, line);) {
        std::smatch m;
        if (std::regex_match(line, m, kModule))
            modules.insert(m[1]);
        else if (std::regex_match(line, m, kFunction))
            functions.insert({m[1] == "F" ? std::string(m[2]) : std::string(), m[3]});
    }
    ASSERT_EQ(modules, (std::set<std::string>{"shapes", "tally"}));
    const auto symbols = MapSymbols();

    DSourceTreeModel tree;
    tree.Fill();
    std::set<std::string> treeFiles;
    std::set<std::pair<std::string, std::string>> treeFunctions;
    for (const DSourceTreeModel::File& file : tree.Files()) {
        // The part before the first dot is the module name: shapes.c belongs to shapes.
        const std::string module = file.name.substr(0, file.name.find('.'));
        treeFiles.insert(module);
        for (const DSourceTreeModel::Function& function : file.functions) {
            // A global function's module is the one the linker map gives it.
            const auto symbol = symbols.find("_" + function.name);
            // A static function is absent from the map, so being found there decides whether a
            // function counts as global.
            const bool global = symbol != symbols.end();
            if (global) {
                EXPECT_EQ(symbol->second.second, module) << function.name;
            }
            treeFunctions.insert({global ? std::string() : module, function.name});
        }
    }
    EXPECT_EQ(treeFiles, modules);
    // Comparing whole sets fails for a function the tree lacks as well as for one it has too many.
    EXPECT_EQ(treeFunctions, functions);
}

TEST_F(SourcePaneSdcc, ChoosingTreeEntries)
{
    DSourceTreeModel tree;
    tree.Fill();
    ASSERT_EQ(tree.Files().size(), 2u);
    // Sorted: shapes.c before tally.c; main before scale.
    EXPECT_EQ(tree.Files()[0].name, "shapes.c");
    ASSERT_EQ(tree.Files()[0].functions.size(), 2u);
    EXPECT_EQ(tree.Files()[0].functions[0].name, "main");
    // A global function is named alone; a static one needs its module in front, as in shapes#scale
    // below.
    EXPECT_EQ(DSourceTreeModel::FunctionCommand(tree.Files()[0].functions[0].index), "SOURCE main");
    EXPECT_EQ(DSourceTreeModel::FunctionCommand(tree.Files()[0].functions[1].index), "SOURCE shapes#scale");
    ASSERT_EQ(frame->InterpretCommand(DSourceTreeModel::FunctionCommand(tree.Files()[0].functions[1].index).c_str()), 0);
    SourceFunctionRecord scale;
    ASSERT_TRUE(Sources().GetFunction(tree.Files()[0].functions[1].index, scale));
    // After the command, the row holding scale's first address must lie within the rows the pane
    // shows now.
    EXPECT_GE(Store().FindLineOfAddress(scale.low, View().FirstLine(), View().FirstLine() + View().VisibleLines()), 0);
    // A file shows from its first line.
    EXPECT_EQ(DSourceTreeModel::ChooseFile(*frame, tree.Files()[1].index), 0);
    EXPECT_EQ(Store().FileName(), "tally.c");
    EXPECT_EQ(View().FirstLine(), 0);
}

// A command file that loads the program while the PC lies inside one of its lines, not at the line's
// start (at its second instruction, as another program may leave it): the file ends in MODE 2, and
// the source line whose code holds the PC carries the PC marker, beside it since the PC has no line
// of its own.
TEST_F(SourcePaneSdcc, APlayedLoadMarksTheLineHoldingThePc)
{
    // Collects the addresses that fail, so that one run names them together instead of stopping at
    // the first.
    std::vector<std::string> unmarked;
    int checked = 0;
    // Stops one record early because each line is measured against the start of the next.
    for (int i = 0; i + 1 < Sources().LineCount(); ++i) {
        LineNumberRecord record;
        LineNumberRecord next;
        ASSERT_TRUE(Sources().GetLine(i, record));
        ASSERT_TRUE(Sources().GetLine(i + 1, next));
        // The line's second instruction.
        const int length = CurrentDisassembler()->DisLine(DIS_DISPLAY, record.address);
        ASSERT_GT(length, 0);
        MappedAddress pc = record.address;
        pc += length;
        const int function = Sources().FunctionContaining(record.address);
        // Skips a line whose first instruction reaches the next record: for a line at 0100 with a
        // three-byte instruction and the next at 0103, the PC would be at another line's start.
        // Lines outside a function, and a PC that leaves the function, are skipped too.
        if (next.address.Compare(pc) <= 0 || function < 0 || Sources().FunctionContaining(pc) != function)
            continue;
        ++checked;
        // The model keeps the value; the fake interface, built for another processor, refuses the
        // write-through.
        DModel::Registers().SetExeAddress(pc);
        // Playing the file again loads the program with the PC already in place, which is the
        // situation under test; the markers are read afterwards without moving the pane.
        ASSERT_EQ(frame->InterpretCommand("PLAY prog.dbr"), 0);
        ASSERT_EQ(Store().GetMode(), DSourceLines::kSourceOnly) << pc.String(false);
        const DSourceViewModel::Markers markers = View().VisibleMarkers();
        // If the pane shows another file, -2 stands for "no such row" and the negative check below
        // reports the line as unmarked.
        const int expected = Store().ShownFile() == record.file ? Store().FindLineNumber(record.lineNumber) : -2;
        // The marker has to be on the right row, that row has to exist, and the marker has to be
        // the shifted kind, for a PC inside a line rather than at its start.
        if (markers.pcLine != expected || expected < 0 || !markers.pcShifted)
            unmarked.push_back(pc.String(false) + " (line " + std::to_string(record.lineNumber) + " of " +
                               Sources().FileName(record.file) + ")");
    }
    // Makes sure enough lines had a second instruction, since an empty list alone would also come
    // from skipping them.
    EXPECT_GT(checked, 10);
    EXPECT_EQ(unmarked, std::vector<std::string>{});
}

}  // namespace
