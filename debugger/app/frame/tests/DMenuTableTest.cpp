// The main window's menu, toolbar and accelerator table: every row's enable and check rule against
// interface states, the lines the rows issue, and the state read from a real model and frame.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "ModelFixture.h"
#include "debugger/app/frame/DMenuTable.h"
#include "grlib/GrStrings.h"

namespace {

using debrix_menu::State;

// How each command is enabled, written down from the menu's description independently of the
// table: 'A' always, 'C' talking to the target, 'R' running it, 'H' only while it runs, 'S' the
// interface can reset, 'L' line information loaded, 'F' source files known, 'M' Manual Focus off,
// '1'/'2' EX1/EX2 configured, 'T' not while the target runs, 'G' Go/Halt, 'E' a recent entry,
// 'B' an existing tab.
std::map<int, char> EnableRules()
{
    // A table row without an entry here stops the row test at its ASSERT, and an entry without a
    // table row fails that test's last loop. Adding or removing a command therefore means changing
    // both the table and this map.
    std::map<int, char> rules = {
        {32800, 'C'}, {33003, 'C'}, {32802, 'A'}, {32803, 'A'}, {32804, 'A'}, {32805, 'A'}, {32806, 'A'},
        {57665, 'A'}, {57634, 'A'}, {57637, 'A'}, {57635, 'A'}, {57642, 'A'}, {57636, 'A'}, {32820, 'A'},
        {32821, 'A'}, {57632, 'A'}, {32822, 'A'}, {32845, 'L'}, {32847, 'C'}, {32848, 'C'}, {33034, 'C'},
        {33068, 'F'}, {32850, 'A'}, {32860, 'C'}, {32861, 'C'}, {32863, 'C'}, {32864, 'C'}, {32865, 'C'},
        {32866, 'C'}, {32867, 'C'}, {32868, 'C'}, {32870, 'C'}, {33077, 'A'}, {33067, 'A'}, {32880, 'A'},
        {32881, 'A'}, {32882, 'A'}, {32883, 'A'}, {32885, 'A'}, {32884, 'A'}, {32886, 'A'}, {32887, 'A'},
        {32888, 'A'}, {32900, 'C'}, {32901, 'A'}, {32921, 'R'}, {32920, 'R'}, {33032, 'H'}, {33061, 'R'},
        {32922, 'R'}, {32923, 'R'}, {32924, 'R'}, {33058, 'R'}, {33065, 'A'}, {33057, 'G'}, {32940, 'R'},
        {32941, 'C'}, {32942, 'C'}, {33059, 'S'}, {33039, 'A'}, {33049, 'M'}, {33050, 'M'}, {33051, 'M'},
        {32960, 'A'}, {32961, 'A'}, {32965, 'A'}, {32966, 'A'}, {33030, 'A'}, {33031, 'A'}, {33066, 'A'},
        {33062, 'A'}, {33063, '1'}, {33064, '2'}, {32967, 'T'}, {32968, 'C'}, {33076, 'A'}, {33060, 'A'},
        {33074, 'A'}, {33001, 'A'}, {33002, 'A'}, {33033, 'A'}, {57669, 'A'}, {33047, 'A'}, {33048, 'A'},
        {57667, 'A'}, {57664, 'A'},
    };
    // One letter serves the sixteen ids because the rule works on the distance from 57616, so the
    // ids must stay consecutive.
    for (int id = 57616; id <= 57631; ++id)
        rules[id] = 'E';
    // The ten tab ids share a letter in the same way, counted from 101: with two tabs, 101 and 102
    // are enabled and 103 is not.
    for (int id = 101; id <= 110; ++id)
        rules[id] = 'B';
    // Twelve consecutive ids; the first and the last are shown further down to play ALTF1.DBR and
    // ALTF12.DBR.
    for (int id = 33006; id <= 33017; ++id)
        rules[id] = 'A';
    return rules;
}

// Works out the answer from the state's fields alone, without calling the menu table, so a mistake
// in a row cannot cancel itself out in the comparison. The id matters just for the two rules that
// count entries.
bool Expected(char rule, int id, const State& s)
{
    switch (rule) {
    case 'A': return true;
    // This rule and 'R' read different flags, commOK and runCommOK. The state "running, talks"
    // sets them apart: there the first is true and the second false.
    case 'C': return s.hasComm && s.commOK;
    case 'R': return s.hasComm && s.runCommOK;
    case 'H': return s.hasComm && s.running;
    case 'S': return s.hasComm && s.hasReset;
    case 'L': return s.lineInfo;
    case 'F': return s.sourceFiles;
    case 'M': return !s.manualFocus;
    case '1': return s.ex1Set;
    case '2': return s.ex2Set;
    // The running states carry -131 here, which turns this rule off. The closed state carries -11
    // and leaves it on, so the test is for that one value and not for any failure.
    case 'T': return s.validate != -131;
    // Go/Halt has to stay usable in both directions: while the target runs, runCommOK is false in
    // these states and the running flag alone keeps the row enabled.
    case 'G': return s.hasComm && (s.running || s.runCommOK);
    // With a recentCount of 3, id 57618 gives 2 < 3 and is enabled, while 57619 gives 3 < 3 and is
    // not.
    case 'E': return id - 57616 < s.recentCount;
    case 'B': return id - 101 < s.tabCount;
    }
    // Reached by a letter without a case above. The failure is recorded here because the false
    // returned next could by chance agree with the table.
    ADD_FAILURE() << "rule " << rule;
    return false;
}

// Interface and program states the menus meet.
std::vector<std::pair<std::string, State>> States()
{
    // The states are built from a default State or from a copy of an earlier one, so a change to a
    // default or to an early state moves the later ones too.
    std::vector<std::pair<std::string, State>> states;
    State stopped;
    states.emplace_back("stopped", stopped);
    State running = stopped;
    running.running = true;
    // Clearing this flag while running is set separates the rows that start the target from those
    // that need it running.
    running.runCommOK = false;
    running.validate = -131;
    states.emplace_back("running, no talk", running);
    State talking = running;
    talking.commOK = true;
    states.emplace_back("running, talks", talking);
    State closed = stopped;
    // The interface object still exists here, since hasComm is left alone; the next state clears
    // hasComm as well. Together they cover both halves of the conditions in Expected.
    closed.commOK = closed.runCommOK = false;
    closed.validate = -11;
    states.emplace_back("closed", closed);
    State none;
    none.hasComm = false;
    none.commOK = none.runCommOK = false;
    states.emplace_back("no interface", none);
    State busy = stopped;
    // Gathers the flags that do not depend on each other into one state. EX1 is set here and EX2
    // in the next state, so a row that reads the wrong one of the two is noticed.
    busy.hasReset = false;
    busy.lineInfo = busy.sourceFiles = true;
    busy.manualFocus = true;
    busy.ex1Set = true;
    busy.recentCount = 3;
    busy.tabCount = 2;
    states.emplace_back("no reset, line info, manual focus, EX1, 3 recent, 2 tabs", busy);
    State other = stopped;
    other.ex2Set = true;
    // Sixteen is the whole range of recent-file ids, so the last one, 57631, is enabled as well:
    // 15 < 16.
    other.recentCount = 16;
    states.emplace_back("EX2, 16 recent", other);
    return states;
}

// Compares the table with the rules in both directions: rows against rules in each state, then
// rules against rows. A repeated row id fails at the insert into the set.
TEST(MenuTable, EveryRowIsEnabledByItsRuleInEveryInterfaceState)
{
    const std::map<int, char> rules = EnableRules();
    std::set<int> seen;
    for (const debrix_menu::Row& row : debrix_menu::Rows()) {
        EXPECT_TRUE(seen.insert(row.id).second) << "id twice: " << row.id;
        const auto rule = rules.find(row.id);
        // Has to be an ASSERT, because the iterator is dereferenced in the loop below.
        ASSERT_NE(rule, rules.end()) << "row " << row.id << " has no rule";
        for (const auto& [name, state] : States())
            EXPECT_EQ(debrix_menu::Enabled(row, state), Expected(rule->second, row.id, state))
                << "row " << row.id << " in state " << name;
    }
    // Every command of the menu description has its row.
    for (const auto& [id, rule] : rules)
        EXPECT_NE(debrix_menu::Find(id), nullptr) << id;
}

// The setter is a plain function pointer, so the lambdas in the table may not capture anything;
// they change the State they are handed and nothing else.
struct CheckCase {
    int id;
    const char* what;
    void (*set)(State&);
};

// Tests a markable row twice, once with its setting made and once without, and then goes through
// the remaining rows to see that they stay unmarked.
TEST(MenuTable, ChecksAndRadioMarksFollowTheirSetting)
{
    const CheckCase cases[] = {
        {32803, "capturing", [](State& s) { s.capturing = true; }},
        {32805, "recording", [](State& s) { s.recording = true; }},
        {32845, "mixed preferred", [](State& s) { s.mixed = true; }},
        {32884, "auto generate", [](State& s) { s.autoGenerate = true; }},
        {32886, "case 0", [](State& s) { s.caseMode = 0; }},
        {32887, "case 1", [](State& s) { s.caseMode = 1; }},
        {32888, "case 2", [](State& s) { s.caseMode = 2; }},
        {32965, "radix 10", [](State& s) { s.radix = 10; }},
        {32966, "radix 16", [](State& s) { s.radix = 16; }},
        {33030, "leading digit", [](State& s) { s.leadingDigit = true; }},
        {33065, "run until main", [](State& s) { s.runUntilMain = true; }},
        {33057, "running", [](State& s) { s.running = true; }},
        {33039, "manual focus", [](State& s) { s.manualFocus = true; }},
        {33049, "grab never", [](State& s) { s.grabFocus = 0; }},
        {33050, "grab on click", [](State& s) { s.grabFocus = 1; }},
        {33051, "grab always", [](State& s) { s.grabFocus = 2; }},
        {33067, "watch locals", [](State& s) { s.autoWatch = true; }},
        {32968, "show comms", [](State& s) { s.showComm = true; }},
        {33076, "always on top", [](State& s) { s.alwaysOnTop = true; }},
        {33077, "timed refresh", [](State& s) { s.timedRefresh = true; }},
    };
    std::set<int> checkable;
    for (const CheckCase& c : cases) {
        const debrix_menu::Row* row = debrix_menu::Find(c.id);
        ASSERT_NE(row, nullptr) << c.id;
        checkable.insert(c.id);
        State on;
        // These three values match none of the radio items, so a mark can come only from the
        // setter that follows. Zero would not do for caseMode or grabFocus, where it is itself one
        // of the choices.
        on.caseMode = -1;
        on.radix = 0;
        on.grabFocus = -1;
        c.set(on);
        EXPECT_TRUE(debrix_menu::Checked(*row, on)) << c.what;
        // Each radio item is off under the other values, each check off in the default state.
        State off;
        off.caseMode = -1;
        off.radix = 0;
        off.grabFocus = -1;
        EXPECT_FALSE(debrix_menu::Checked(*row, off)) << c.what;
    }
    // Rows the description leaves unchecked never carry a mark, whatever is set.
    State all;
    // Only the on/off settings need to be set here: the rows that follow caseMode, radix and
    // grabFocus are among the cases and are skipped in the loop.
    all.capturing = all.recording = all.mixed = all.autoGenerate = all.leadingDigit = all.runUntilMain = true;
    all.running = all.manualFocus = all.autoWatch = all.showComm = all.alwaysOnTop = all.timedRefresh = true;
    for (const debrix_menu::Row& row : debrix_menu::Rows()) {
        // 32960 and 32961 are neither among the cases nor held to be unmarked, so this test says
        // nothing about their marks.
        if (!checkable.count(row.id) && row.id != 32960 && row.id != 32961) {
            EXPECT_FALSE(debrix_menu::Checked(row, all)) << row.id;
        }
    }
}

// Checks the exact text a row hands to the command interpreter, including rows whose line depends
// on the state.
TEST(MenuTable, LinesIssuedByTheRows)
{
    State stopped;
    // This text becomes the argument of row 33034, which gives "SOURCE 0123".
    stopped.pcText = "0123";
    State running = stopped;
    running.running = true;
    // The state is held by reference, so both State objects have to be declared before this table
    // and outlive it. Row 33057 appears twice, because it issues GO when stopped and HALT when
    // running.
    const struct {
        int id;
        const State& state;
        const char* line;
    } cases[] = {
        {32800, stopped, "LOAD"},           {32802, stopped, "VIEW"},     {32861, stopped, "DUMP"},
        {32920, stopped, "GO"},             {33032, stopped, "HALT"},     {32922, stopped, "STEP"},
        {32923, stopped, "NEXT"},           {32924, stopped, "ISTEP"},    {33059, stopped, "RESET"},
        {32886, stopped, "CASE 0"},         {32888, stopped, "CASE 2"},   {32965, stopped, "RADIX 10"},
        {32966, stopped, "RADIX 16"},       {33057, stopped, "GO"},       {33057, running, "HALT"},
        {33034, stopped, "SOURCE 0123"},    {33006, stopped, "PLAY ALTF1.DBR"},
        {33017, stopped, "PLAY ALTF12.DBR"}, {32881, stopped, "DEFINE"}, {32885, stopped, "FILE"},
    };
    for (const auto& c : cases) {
        const debrix_menu::Row* row = debrix_menu::Find(c.id);
        ASSERT_NE(row, nullptr) << c.id;
        EXPECT_EQ(row->action, debrix_menu::Action::Command) << c.id;
        EXPECT_EQ(debrix_menu::CommandLine(*row, c.state), c.line) << c.id;
    }
}

// These rows share one dialog and differ in the caption's string id and in the command name they
// carry, so both are compared.
TEST(MenuTable, AddressDialogsCarryTheirCaptionAndCommand)
{
    const struct {
        int id;
        int title;
        const char* command;
    } cases[] = {
        {32847, 1510, "SOURCE"}, {32848, 1505, "UNASM"}, {32882, 1511, "SYMBOL"}, {32883, 1512, "VALUE"},
        {32900, 1508, "BREAKPOINT"}, {32921, 1506, "GO"}, {33061, 1516, "CALL"},
    };
    for (const auto& c : cases) {
        const debrix_menu::Row* row = debrix_menu::Find(c.id);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->action, debrix_menu::Action::Dialog);
        EXPECT_EQ(row->dialog, DialogId::Address);
        EXPECT_EQ(row->titleId, c.title);
        EXPECT_STREQ(row->command, c.command);
        // A round trip: the command name is turned into its string id and that id is loaded again,
        // which must give the same name back.
        EXPECT_EQ(GrLoadString(debrix_menu::CommandNameId(row->command)), c.command);
    }
    EXPECT_EQ(debrix_menu::CommandNameId("SOURCE"), 1173);
    // A text that is not a command name has no id and gives 0, even when it reads like a caption.
    EXPECT_EQ(debrix_menu::CommandNameId("Show Source"), 0);
}

TEST(MenuTable, TimedRefreshTextNamesItsIntervalWhileOn)
{
    // The text is computed from the state, so it has to be asked for again whenever the setting or
    // the interval changes; with an interval of 7 the number appears in it.
    const debrix_menu::Row* row = debrix_menu::Find(debrix_menu::kTimedRefresh);
    ASSERT_NE(row, nullptr);
    State state;
    EXPECT_EQ(debrix_menu::Text(*row, state), "Refresh Watches e&very X seconds...");
    state.timedRefresh = true;
    state.refreshInterval = 7;
    EXPECT_EQ(debrix_menu::Text(*row, state), "Refresh Watches e&very 7 secconds");
}

// Collects the keys of all rows in one map, where a key claimed by a second row shows up as a
// failed insertion.
TEST(MenuTable, KeysAreBoundOnce)
{
    std::map<std::string, int> owner;
    for (const debrix_menu::Row& row : debrix_menu::Rows()) {
        std::string keys = row.keys;
        size_t start = 0;
        // A row's keys are separated by semicolons. A row without keys has an empty string and
        // never enters the loop.
        while (start < keys.size()) {
            size_t end = keys.find(';', start);
            // The last key has no semicolon after it and runs to the end of the string.
            if (end == std::string::npos)
                end = keys.size();
            const std::string key = keys.substr(start, end - start);
            // When the key is already there, emplace leaves the first owner in place, so the
            // message can name both rows.
            const auto [it, added] = owner.emplace(key, row.id);
            EXPECT_TRUE(added) << key << " on " << row.id << " and " << it->second;
            start = end + 1;
        }
    }
    // A missing key makes at() throw, which fails the test too, so these lines check that the key
    // exists as well as whose it is.
    EXPECT_EQ(owner.at("F5"), 32920);
    EXPECT_EQ(owner.at("Shift+F5"), 33032);
    EXPECT_EQ(owner.at("F11"), 32922);
    EXPECT_EQ(owner.at("F10"), 32923);
    EXPECT_EQ(owner.at("Alt+3"), 103);
}

// A 0 in the toolbar list stands for a separator and is counted; any other number must be the id
// of a menu row.
TEST(MenuTable, ToolbarNamesExistingRowsWithItsSeparators)
{
    const std::vector<int>& bar = debrix_menu::Toolbar();
    int separators = 0;
    for (int id : bar) {
        if (id == 0)
            ++separators;
        else
            EXPECT_NE(debrix_menu::Find(id), nullptr) << id;
    }
    EXPECT_EQ(separators, 5);
    EXPECT_EQ(bar.front(), debrix_menu::kExecute);
    EXPECT_EQ(bar.back(), 57669);
}

// Supplies a real model, interface and frame, so that ReadState is tested against live objects and
// not against a State filled in by hand.
class MenuStateTest : public ModelFixture {};

TEST_F(MenuStateTest, ReadFromTheModelTheInterfaceAndTheFrame)
{
    State window;
    // Set in the State passed in and expected back in the result: ReadState takes this setting
    // from its second argument.
    window.alwaysOnTop = true;
    State state = debrix_menu::ReadState(*frame, window);
    EXPECT_TRUE(state.hasComm);
    EXPECT_TRUE(state.commOK);
    EXPECT_FALSE(state.running);
    EXPECT_FALSE(state.capturing);
    EXPECT_TRUE(state.alwaysOnTop);
    EXPECT_EQ(state.radix, DModel::DataInfo().Radix());
    EXPECT_FALSE(state.lineInfo);

    // The expectations below rest on these two commands having worked, hence ASSERT; 0 is success.
    ASSERT_EQ(frame->InterpretCommand("RADIX 10"), 0);
    ASSERT_EQ(frame->InterpretCommand("CASE 2"), 0);
    // A State is a snapshot, so it must be read anew after each change to the model.
    state = debrix_menu::ReadState(*frame, window);
    EXPECT_EQ(state.radix, 10);
    EXPECT_EQ(state.caseMode, 2);
    EXPECT_TRUE(debrix_menu::Checked(*debrix_menu::Find(32965), state));
    EXPECT_FALSE(debrix_menu::Checked(*debrix_menu::Find(32966), state));
    EXPECT_TRUE(debrix_menu::Checked(*debrix_menu::Find(32888), state));

    // A closed interface disables what talks to the target.
    comm->Close();
    state = debrix_menu::ReadState(*frame, window);
    // DUMP and GO need the target and are switched off, while VIEW, checked last, works without
    // it.
    EXPECT_FALSE(debrix_menu::Enabled(*debrix_menu::Find(32861), state));
    EXPECT_FALSE(debrix_menu::Enabled(*debrix_menu::Find(32920), state));
    EXPECT_TRUE(debrix_menu::Enabled(*debrix_menu::Find(32802), state));

    // Goes one step further than closing: there is no interface at all, and ReadState must cope
    // with that and report hasComm as false.
    DModel::SetCommInterface(nullptr);
    state = debrix_menu::ReadState(*frame, window);
    EXPECT_FALSE(state.hasComm);
    for (const debrix_menu::Row& row : debrix_menu::Rows()) {
        // Only the rows with these two enable kinds are checked, as other rows may rightly stay
        // enabled without an interface.
        if (row.enable == debrix_menu::Enable::Comm || row.enable == debrix_menu::Enable::Run) {
            EXPECT_FALSE(debrix_menu::Enabled(row, state)) << row.id;
        }
    }
}

}  // namespace
