// Watches on a real program: a C program built by sdcc with its debug file converted by CDB2DBR,
// run on the simulated 8051 to a breakpoint. Every watched value, member, element and pointee must
// hold the bytes that s51 shows in internal RAM at the same stop, at the addresses of the linker
// map; entering the function adds its parameters once, leaving it removes them; and the watches
// that RECORD W writes come back when a fresh dbrplay session plays them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "Sim51FrameSession.h"
#include "Sim51TestSupport.h"
#include "debugger/app/frame/CMainFrame.h"
#include "debugger/app/panes/DWatchItem.h"
#include "debugger/app/panes/DWatchTree.h"
#include "debugger/app/panes/DWatchView.h"
#include "debugger/core/HeadlessFrameUi.h"
#include "debugger/symbols/DTypeTable.h"
#include "debugger/target/DModel.h"
#include "front51/Debrix51App.h"
#include "grlib/GrProfileStore.h"
#include "platform/Clock.h"

namespace {

using namespace sim51test;
namespace fs = std::filesystem;

constexpr long kInstructionLimit = 5'000'000;

// Every symbol of the .map beside the program, by name, with its address.
std::map<std::string, unsigned> MapAddresses(const std::string& ihx)
{
    fs::path map(ihx);
    map.replace_extension(".map");
    std::ifstream in(map);
    std::map<std::string, unsigned> addresses;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string first, second, third;
        if (!(words >> first >> second))
            continue;
        // "C:   00000108  name" in code, "     0000000D  name" in data.
        std::string address = first, name = second;
        if (first.back() == ':') {
            if (!(words >> third))
                continue;
            address = second;
            name = third;
        }
        if (address.size() == 8 && address.find_first_not_of("0123456789ABCDEFabcdef") == std::string::npos)
            addresses[name] = static_cast<unsigned>(std::stoul(address, nullptr, 16));
    }
    return addresses;
}

// The program tests/data/<name>.c built with debug information and converted, in a fresh folder.
struct ConvertedProgram {
    std::string folder;
    std::string ihx;
    std::string dbr;
};
ConvertedProgram BuildAndConvert(const std::string& name, const std::string& sdccFlags = "")
{
    ConvertedProgram program;
    program.folder = MakeTempFolder("watch");
    for (const std::string& file : {name + ".c", std::string("console.h")})
        fs::copy_file(std::string(DEBRIX_TEST_DATA_DIR) + "/" + file, program.folder + "/" + file);
    const std::string command = "cd '" + program.folder + "' && sdcc -mmcs51 --debug " + sdccFlags + " " + name +
                                ".c >sdcc.log 2>&1 && '" + DEBRIX_BIN_DIR + "/CDB2DBR' " + name +
                                ".cdb >cdb2dbr.log 2>&1";
    if (std::system(command.c_str()) != 0)
        return program;
    program.ihx = program.folder + "/" + name + ".ihx";
    program.dbr = program.folder + "/" + name + ".dbr";
    return program;
}

// The first code address of line `line` of `file` from the linker map ("C$file$line$..."); 0 when
// absent.
unsigned LineAddress(const std::map<std::string, unsigned>& map, const std::string& file, int line)
{
    const std::string prefix = "C$" + file + "$" + std::to_string(line) + "$";
    unsigned address = 0;
    for (auto it = map.lower_bound(prefix); it != map.end() && it->first.rfind(prefix, 0) == 0; ++it) {
        if (address == 0 || it->second < address)
            address = it->second;
    }
    return address;
}

// A session and the watches of its frame's document.
class Session : public sim51test::FrameSession {
public:
    explicit Session(const std::string& folder)
        : FrameSession(folder), tree(Frame().Document().WatchTree()), pane(&Frame().Document().Watches())
    {
    }

    DMemoryWatchTree& tree;
    DWatchView* pane;
};

// Plays the program's command file and runs it to a breakpoint at `address`: "", or the command that
// failed with the errors shown.
std::string PlayAndRunTo(Session& session, const std::string& dbr, unsigned address)
{
    char breakpoint[64];
    std::snprintf(breakpoint, sizeof breakpoint, "BREAKPOINT c:%X", address);
    for (const std::string& command : {"PLAY " + dbr, std::string(breakpoint), std::string("GO"),
                                       std::string("WAITFORSTOP 60")}) {
        if (session.Run(command) != 0)
            return command + ": " + session.errors;
    }
    return "";
}

// Bytes of a scalar or pointer item: those its type reads.
int ScalarSize(const DWatchItem& item)
{
    const TypeRecord* record = DModel::TypeTable().GetResolvedType(item.TypeIndex());
    return record ? record->size : 0;
}

// Opens every aggregate of the tree, to any depth. Opening an item may replace entries of the
// tree, so the list of entries is read afresh after each one.
void OpenAll(DMemoryWatchTree& tree)
{
    for (bool opened = true; opened;) {
        opened = false;
        for (WatchEntry entry : tree.Entries()) {
            DWatchItem* item = tree.EntryItem(entry);
            if (item && item->HasChildren() && !item->IsExpanded()) {
                ASSERT_EQ(item->ExpandChildren(tree), 0);
                opened = true;
                break;
            }
        }
    }
}

// The item whose full expression is `expression`, or null.
DWatchItem* Find(DMemoryWatchTree& tree, DWatchView& pane, const std::string& expression)
{
    for (WatchEntry entry : tree.Entries()) {
        if (tree.EntryItem(entry) && pane.FullExpression(entry) == expression)
            return tree.EntryItem(entry);
    }
    return nullptr;
}

TEST(Sim51Watch, WatchesShowTheBytesS51HasAtTheSameStop)
{
    if (!ToolExists("sdcc") || !ToolExists("s51"))
        GTEST_SKIP() << "sdcc and s51 (packages sdcc, sdcc-ucsim) are needed";
    const ConvertedProgram program = BuildAndConvert("watched");
    ASSERT_FALSE(program.ihx.empty()) << "sdcc or CDB2DBR failed in " << program.folder;
    const std::map<std::string, unsigned> map = MapAddresses(program.ihx);
    for (const char* name : {"_finish", "Fwatched$scale$0$0", "_count", "_total", "_origin", "_table", "_corners",
                             "_cursor", "Lwatched.scale$bias$1_0$11", "Lwatched.scale$factor$1_0$11"})
        ASSERT_TRUE(map.count(name)) << name;
    const unsigned scaleAddress = map.at("Fwatched$scale$0$0");
    const unsigned finishAddress = map.at("_finish");
    const S51EndState atScale = RunS51ToFinish(program.ihx, scaleAddress, kInstructionLimit, false);
    const S51EndState atFinish = RunS51ToFinish(program.ihx, finishAddress, kInstructionLimit, false);
    ASSERT_FALSE(atScale.values.empty());
    ASSERT_FALSE(atFinish.values.empty());
    // Internal RAM follows PC and six registers.
    auto iram = [](const S51EndState& state, unsigned address) { return state.values.at(7 + address); };

    Session session(program.folder);
    ASSERT_TRUE(session.ok) << session.errors;
    session.App().SetAutoWatchLocals(true);
    char line[64];
    ASSERT_EQ(session.Run("PLAY watched.dbr"), 0) << session.errors;
    std::snprintf(line, sizeof line, "BREAKPOINT c:%X", scaleAddress);
    ASSERT_EQ(session.Run(line), 0);
    ASSERT_EQ(session.Run("GO"), 0);
    ASSERT_EQ(session.Run("WAITFORSTOP 60"), 0) << session.errors;

    // Stopped on entry into scale: its parameters and locals were added once, those in memory with
    // s51's bytes, those in registers with s51's registers (bank 0: internal RAM 0-7).
    std::vector<std::string> tops;
    for (WatchEntry entry = session.tree.FirstChild(nullptr); entry; entry = session.tree.NextSibling(entry))
        tops.push_back(session.tree.EntryItem(entry)->Expression());
    EXPECT_EQ(tops, (std::vector<std::string>{"sum", "step", "k", "bias", "factor"}));
    ASSERT_EQ(session.Run("WATCH"), 0);
    EXPECT_EQ(session.tree.EntryCount(), 5);
    ASSERT_EQ(atScale.values.at(3) & 0x18, 0u) << "PSW: register bank 0";
    for (const auto& [name, firstRegister] : {std::pair<const char*, unsigned>{"sum", 5}, {"step", 4}, {"k", 7}}) {
        SCOPED_TRACE(name);
        DWatchItem* item = Find(session.tree, *session.pane, name);
        ASSERT_NE(item, nullptr);
        for (int i = 0; i < ScalarSize(*item); ++i)
            EXPECT_EQ(item->ValueBytes()[i], iram(atScale, firstRegister + static_cast<unsigned>(i))) << i;
    }
    DWatchItem* bias = Find(session.tree, *session.pane, "bias");
    ASSERT_NE(bias, nullptr);
    EXPECT_TRUE(bias->IsAutomatic());
    EXPECT_EQ(bias->EffectiveAddress().Address(), map.at("Lwatched.scale$bias$1_0$11"));
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(bias->ValueBytes()[i], iram(atScale, map.at("Lwatched.scale$bias$1_0$11") + i)) << i;
    EXPECT_EQ(Find(session.tree, *session.pane, "factor")->ValueBytes()[0],
              iram(atScale, map.at("Lwatched.scale$factor$1_0$11")));

    // On to the end: the parameters go, the globals are watched and opened.
    std::snprintf(line, sizeof line, "BREAKPOINT c:%X", finishAddress);
    ASSERT_EQ(session.Run(line), 0);
    ASSERT_EQ(session.Run("GO"), 0);
    ASSERT_EQ(session.Run("WAITFORSTOP 60"), 0) << session.errors;
    EXPECT_EQ(session.tree.EntryCount(), 0);
    for (const char* name : {"count", "total", "origin", "table", "corners", "cursor"})
        ASSERT_EQ(session.Run(std::string("WATCH ") + name), 0) << name << session.errors;
    ASSERT_NO_FATAL_FAILURE(OpenAll(session.tree));

    // Where each must be, from the map.
    const unsigned cursorTarget = iram(atFinish, map.at("_cursor"));
    EXPECT_EQ(cursorTarget, map.at("_corners") + 3);   // &corners[1]
    const std::map<std::string, unsigned> expectedAddress = {
        {"count", map.at("_count")},           {"total", map.at("_total")},
        {"origin.x", map.at("_origin")},       {"origin.tag", map.at("_origin") + 2},
        {"table[0]", map.at("_table")},        {"table[3]", map.at("_table") + 6},
        {"corners[1].x", map.at("_corners") + 3}, {"corners[1].tag", map.at("_corners") + 5},
        {"cursor", map.at("_cursor")},         {"cursor->x", cursorTarget},
        {"cursor->tag", cursorTarget + 2},
    };
    for (const auto& [expression, address] : expectedAddress) {
        SCOPED_TRACE(expression);
        DWatchItem* item = Find(session.tree, *session.pane, expression);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->EffectiveAddress().Address(), address);
    }
    // Every scalar, element, member and pointee holds s51's bytes.
    int compared = 0;
    for (WatchEntry entry : session.tree.Entries()) {
        const DWatchItem* item = session.tree.EntryItem(entry);
        if (!item || (item->HasChildren() && item->ValueText() == DModel::TypeTable().TypeName(item->TypeIndex())))
            continue;
        SCOPED_TRACE(session.pane->FullExpression(entry));
        for (int i = 0; i < ScalarSize(*item); ++i)
            EXPECT_EQ(item->ValueBytes()[i], iram(atFinish, item->EffectiveAddress().Address() + i)) << i;
        ++compared;
    }
    EXPECT_GE(compared, 14);

    // RECORD W, then a fresh session plays the file and shows the same watches.
    ASSERT_EQ(session.Run("RECORD recorded.dbr W"), 0);
    ASSERT_EQ(session.Run("STOP"), 0);
    std::vector<std::string> expected;
    for (WatchEntry entry = session.tree.FirstChild(nullptr); entry; entry = session.tree.NextSibling(entry))
        expected.push_back(session.tree.EntryText(entry));
    std::ofstream(program.folder + "/replay.dbr")
        << "PLAY watched.dbr\nBREAKPOINT c:" << std::hex << finishAddress << "\nGO\nWAITFORSTOP 60\nPLAY recorded.dbr\n";
    const std::string command = "cd '" + program.folder + "' && '" DEBRIX_BIN_DIR "/dbrplay' --front 8051 replay.dbr "
                                ">replay.out 2>replay.err";
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << ReadFile(program.folder + "/replay.err");
    // The pane's last showing is the refresh of the closing lone WATCH.
    std::vector<std::string> lines;
    std::istringstream out(ReadFile(program.folder + "/replay.out"));
    for (std::string text; std::getline(out, text);)
        lines.push_back(text);
    ASSERT_GE(lines.size(), expected.size());
    const std::vector<std::string> last(lines.end() - static_cast<long>(expected.size()), lines.end());
    EXPECT_EQ(last, expected);
    fs::remove_all(program.folder);
}

// Locals that sdcc keeps in registers: WATCH reads them from the registers CDB2DBR names, and at
// each stop they hold what s51 has in those registers (bank 0: internal RAM 0-7) at the same stop.
TEST(Sim51Watch, RegisterLocalsShowTheRegistersS51HasAtTheSameStops)
{
    if (!ToolExists("sdcc") || !ToolExists("s51"))
        GTEST_SKIP() << "sdcc and s51 (packages sdcc, sdcc-ucsim) are needed";
    const ConvertedProgram program = BuildAndConvert("registers");
    ASSERT_FALSE(program.ihx.empty()) << "sdcc or CDB2DBR failed in " << program.folder;
    const std::map<std::string, unsigned> map = MapAddresses(program.ihx);
    const unsigned loopLine = LineAddress(map, "registers.c", 33);
    const unsigned spreadLine = LineAddress(map, "registers.c", 22);
    ASSERT_NE(loopLine, 0u);
    ASSERT_NE(spreadLine, 0u);
    const std::string dbr = ReadFile(program.dbr);
    for (const char* line : {"DEFS k &R5 %", "DEFS total &R6 %", "DEFS mixed &R4 %"})
        EXPECT_NE(dbr.find(line), std::string::npos) << line << " in\n" << dbr;

    struct Watched {
        const char* expression;
        unsigned firstRegister;   // the value's least significant byte; the others follow upwards
        int size;
    };
    struct Stop {
        unsigned address;
        int hit;   // from 1
        std::vector<Watched> watched;
    };
    const std::vector<Watched> inMain = {{"k", 5, 1}, {"total", 6, 2}};
    const Stop stops[] = {
        {loopLine, 1, inMain}, {loopLine, 2, inMain}, {loopLine, 3, inMain}, {spreadLine, 1, {{"mixed", 4, 4}}},
    };

    Session session(program.folder);
    ASSERT_TRUE(session.ok) << session.errors;
    ASSERT_EQ(session.Run("PLAY registers.dbr"), 0) << session.errors;
    unsigned breakpoint = 0;
    int hits = 0;
    char line[64];
    for (const Stop& stop : stops) {
        SCOPED_TRACE(std::to_string(stop.address) + " hit " + std::to_string(stop.hit));
        if (stop.address != breakpoint) {
            if (breakpoint != 0) {
                std::snprintf(line, sizeof line, "BREAKPOINT -c:%X", breakpoint);
                ASSERT_EQ(session.Run(line), 0) << session.errors;
            }
            std::snprintf(line, sizeof line, "BREAKPOINT c:%X", stop.address);
            ASSERT_EQ(session.Run(line), 0) << session.errors;
            breakpoint = stop.address;
            hits = 0;
        }
        for (; hits < stop.hit; ++hits) {
            ASSERT_EQ(session.Run("GO"), 0);
            ASSERT_EQ(session.Run("WAITFORSTOP 60"), 0) << session.errors;
        }
        const S51EndState s51 = RunS51ToFinish(program.ihx, stop.address, S51Run{kInstructionLimit, false, stop.hit, {}});
        ASSERT_FALSE(s51.values.empty());
        ASSERT_EQ(s51.values.at(0), stop.address);
        ASSERT_EQ(s51.values.at(3) & 0x18, 0u) << "PSW: register bank 0";
        // Internal RAM follows PC and six registers.
        auto iram = [&s51](unsigned address) { return s51.values.at(7 + address); };
        ASSERT_EQ(session.Run("WATCH -"), 0) << session.errors;
        for (const Watched& w : stop.watched) {
            SCOPED_TRACE(w.expression);
            ASSERT_EQ(session.Run(std::string("WATCH ") + w.expression), 0) << session.errors;
            DWatchItem* item = Find(session.tree, *session.pane, w.expression);
            ASSERT_NE(item, nullptr);
            ASSERT_EQ(ScalarSize(*item), w.size);
            for (int i = 0; i < w.size; ++i)
                EXPECT_EQ(item->ValueBytes()[i], iram(w.firstRegister + static_cast<unsigned>(i))) << "byte " << i;
        }
    }
    fs::remove_all(program.folder);
}

// Pointers held in internal RAM that point elsewhere: each pointee is read in the memory its pointer
// points into (the pointer's type from CDB2DBR, or a generic pointer's tag byte), and holds what s51
// has there at the same stop.
TEST(Sim51Watch, PointeesAreReadInTheMemoryTheirPointerPointsInto)
{
    if (!ToolExists("sdcc") || !ToolExists("s51"))
        GTEST_SKIP() << "sdcc and s51 (packages sdcc, sdcc-ucsim) are needed";
    const ConvertedProgram program = BuildAndConvert("pointers");
    ASSERT_FALSE(program.ihx.empty()) << "sdcc or CDB2DBR failed in " << program.folder;
    const std::map<std::string, unsigned> map = MapAddresses(program.ihx);
    for (const char* name : {"_finish", "_nodes", "_head", "_any", "_letter", "_here"})
        ASSERT_TRUE(map.count(name)) << name;
    constexpr unsigned kNodeBytes = 5;
    std::vector<unsigned> nodeBytes;
    for (unsigned i = 0; i < 3 * kNodeBytes; ++i)
        nodeBytes.push_back(map.at("_nodes") + i);
    const S51EndState s51 =
        RunS51ToFinish(program.ihx, map.at("_finish"), S51Run{kInstructionLimit, true, 1, nodeBytes});
    ASSERT_FALSE(s51.values.empty());
    std::map<unsigned, std::uint8_t> code;
    ASSERT_TRUE(ReadIntelHex(program.ihx, code));
    // What s51 holds at an address of a page: internal RAM (page 0), code (c) or external data (d).
    auto s51Byte = [&](const MappedAddress& at) -> int {
        switch (at.Page()) {
        case 0x0: return at.Address() < 256 ? static_cast<int>(s51.values.at(7 + at.Address())) : -1;
        case 0xC: return code.count(at.Address()) ? code.at(at.Address()) : -1;
        case 0xD: {
            const auto found = std::find(nodeBytes.begin(), nodeBytes.end(), at.Address());
            return found == nodeBytes.end() ? -1 : static_cast<int>(s51.xdata.at(found - nodeBytes.begin()));
        }
        default: return -1;
        }
    };

    Session session(program.folder);
    ASSERT_TRUE(session.ok) << session.errors;
    ASSERT_EQ(PlayAndRunTo(session, "pointers.dbr", map.at("_finish")), "");

    struct Pointer {
        const char* expression;
        unsigned page;       // of the memory it points into
        int pointees;        // children once opened: the members, or the one pointed-to value
    };
    const Pointer pointers[] = {
        {"head", 0xD, 3}, {"any", 0xD, 3}, {"letter", 0xC, 1}, {"here", 0x0, 1},
    };
    for (const Pointer& p : pointers) {
        SCOPED_TRACE(p.expression);
        ASSERT_EQ(session.Run(std::string("WATCH ") + p.expression), 0) << session.errors;
        DWatchItem* pointer = Find(session.tree, *session.pane, p.expression);
        ASSERT_NE(pointer, nullptr);
        EXPECT_EQ(pointer->EffectiveAddress().Page(), 0u) << "the pointer itself is in internal RAM";
        ASSERT_EQ(pointer->ExpandChildren(session.tree), 0);
        int pointees = 0;
        for (WatchEntry child = session.tree.FirstChild(pointer->Entry()); child;
             child = session.tree.NextSibling(child)) {
            const DWatchItem* item = session.tree.EntryItem(child);
            ASSERT_NE(item, nullptr);
            SCOPED_TRACE(session.pane->FullExpression(child));
            EXPECT_EQ(item->EffectiveAddress().Page(), p.page);
            MappedAddress at = item->EffectiveAddress();
            for (int i = 0; i < ScalarSize(*item); ++i) {
                at.SetAddress(item->EffectiveAddress().Address() + static_cast<unsigned>(i));
                EXPECT_EQ(item->ValueBytes()[i], s51Byte(at)) << "byte " << i;
            }
            ++pointees;
        }
        EXPECT_EQ(pointees, p.pointees);
    }
    fs::remove_all(program.folder);
}

// Paged pointers of the medium model hold only the low byte of their target: the watch reads the
// pointee in external RAM at the page P2 holds, where s51 has the same bytes at the same stop.
TEST(Sim51Watch, PagedPointeesAreReadAtThePageP2Holds)
{
    if (!ToolExists("sdcc") || !ToolExists("s51"))
        GTEST_SKIP() << "sdcc and s51 (packages sdcc, sdcc-ucsim) are needed";
    const ConvertedProgram program = BuildAndConvert("pagedpointer", "--model-medium --xram-loc 0x0400");
    ASSERT_FALSE(program.ihx.empty()) << "sdcc or CDB2DBR failed in " << program.folder;
    const std::map<std::string, unsigned> map = MapAddresses(program.ihx);
    for (const char* name : {"_finish", "_marks", "_words", "_mark", "_wordAt"})
        ASSERT_TRUE(map.count(name)) << name;
    const unsigned marks = map.at("_marks");
    const unsigned words = map.at("_words");
    ASSERT_EQ(marks >> 8, 4u) << "the paged segment lies in page 4";
    const std::vector<unsigned> probed = {marks + 2, words + 2, words + 3};
    const S51EndState s51 = RunS51ToFinish(program.ihx, map.at("_finish"), S51Run{kInstructionLimit, true, 1, probed});
    ASSERT_EQ(s51.xdata.size(), probed.size());
    ASSERT_EQ(s51.xdata[0], 0x77u) << "marks[2]";

    Session session(program.folder);
    ASSERT_TRUE(session.ok) << session.errors;
    ASSERT_EQ(PlayAndRunTo(session, "pagedpointer.dbr", map.at("_finish")), "");

    struct Pointer {
        const char* expression;
        unsigned ownPage;                // where the pointer itself is held
        unsigned target;                 // the address of its pointee in external RAM
        std::vector<unsigned> pointee;   // s51's bytes there
    };
    const Pointer pointers[] = {
        {"mark", 0x0, marks + 2, {s51.xdata[0]}},
        {"wordAt", 0xD, words + 2, {s51.xdata[1], s51.xdata[2]}},
    };
    for (const Pointer& p : pointers) {
        SCOPED_TRACE(p.expression);
        ASSERT_EQ(session.Run(std::string("WATCH ") + p.expression), 0) << session.errors;
        DWatchItem* pointer = Find(session.tree, *session.pane, p.expression);
        ASSERT_NE(pointer, nullptr);
        EXPECT_EQ(pointer->EffectiveAddress().Page(), p.ownPage);
        ASSERT_EQ(ScalarSize(*pointer), 1);
        ASSERT_EQ(pointer->ExpandChildren(session.tree), 0);
        const WatchEntry child = session.tree.FirstChild(pointer->Entry());
        ASSERT_NE(child, nullptr);
        const DWatchItem* pointee = session.tree.EntryItem(child);
        ASSERT_NE(pointee, nullptr);
        EXPECT_EQ(pointee->EffectiveAddress().Page(), 0xDu);
        EXPECT_EQ(pointee->EffectiveAddress().Address(), p.target);
        ASSERT_EQ(ScalarSize(*pointee), static_cast<int>(p.pointee.size()));
        for (size_t i = 0; i < p.pointee.size(); ++i)
            EXPECT_EQ(pointee->ValueBytes()[i], p.pointee[i]) << "byte " << i;
    }
    fs::remove_all(program.folder);
}

}  // namespace
