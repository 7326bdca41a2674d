/*
 * Exercises the command table with handlers that do nothing but record their call. Handler is a
 * template over a string id, so each row gets a function of its own, and g_calls tells which one
 * ran last and on which frame. Rows go in through Add, a word or id is turned into an index by
 * Find or FindId, and Invoke runs the entry at that index. Lookup goes from the front, so the
 * order of rows decides between equal names.
 */
#include "grlib/GrCommand.h"

#include "grlib/GrErrors.h"
#include "grlib/GrStrings.h"

#include <gtest/gtest.h>

namespace {

// The table hands its context through without looking into it, so the tests run it on a stand-in
// object of their own and check that the handler got that very reference.
struct FrameStandIn;
using GrCommandDescription = GrCommandDescriptionOf<FrameStandIn>;
using GrCommand = GrCommandOf<FrameStandIn>;
using GrCommandTable = GrCommandTableOf<FrameStandIn>;

struct Calls {
    int count = 0;
    int lastCommand = 0;
    const void* lastFrame = nullptr;
};
// Shared by the tests and not reset between them, so a test that checks the count has to take it
// beforehand and compare the difference.
Calls g_calls;

// Each instance refers to the same g_calls, so it makes no difference which one a test reads the
// record through.
struct FrameStandIn {
    Calls& calls = g_calls;
    int callCount() const { return calls.count; }
    int lastCommand() const { return calls.lastCommand; }
    FrameStandIn& frame() { return *this; }
};

template <int Tag>
int Handler(FrameStandIn& frame)
{
    ++g_calls.count;
    g_calls.lastCommand = Tag;
    // Kept as a bare address for an identity check. It must not be dereferenced, since the frame
    // is a local of the test that made the call.
    g_calls.lastFrame = &frame;
    // QUIT alone returns something other than 0, which lets a test see that Invoke passes the
    // handler's result on.
    return Tag == StrId::Quit ? GrError::Quit : 0;
}

// A small table in the order of the debugger's own: BREAKPOINT before HALT (short name BREAK), and a
// later row named D that loses to DUMP's short name.
const GrCommandDescription kRows[] = {
    {StrId::Line, 0, Handler<StrId::Line>, false, false},
    {StrId::Breakpoint, StrId::BreakpointShort, Handler<StrId::Breakpoint>, false, false},
    {StrId::Dump, StrId::DumpShort, Handler<StrId::Dump>, true, false},
    {StrId::Halt, StrId::HaltShort, Handler<StrId::Halt>, false, false},
    {StrId::Quit, StrId::QuitShort, Handler<StrId::Quit>, false, false},
    {StrId::Rem, StrId::RemShort, Handler<StrId::Rem>, false, false},
    {StrId::DumpShort, 0, Handler<StrId::DumpShort>, false, false},
    {0, 0, nullptr, false, false},
    {StrId::Go, 0, Handler<StrId::Go>, false, false},  // after the end row: never registered
};

// A typed word and the id of the command it must reach. "b" is the short name in the BREAKPOINT
// row and so reaches it, while "LIN" reaches nothing because abbreviations of a name do not count.
struct FindCase {
    const char* name;
    const char* word;
    int commandId;  // 0: not found
};

const FindCase kFindCases[] = {
    {"name in lower case", "line", StrId::Line},
    {"short name finds its row", "b", StrId::Breakpoint},
    {"BREAK is HALT's short name, not a prefix of BREAKPOINT", "BREAK", StrId::Halt},
    {"whole name", "breakpoint", StrId::Breakpoint},
    {"d finds DUMP by its short name before a later row named D", "d", StrId::Dump},
    {"mixed case", "dUmP", StrId::Dump},
    {"semicolon short name", ";", StrId::Rem},
    {"prefix of a name is no match", "LIN", 0},
    {"longer than a name is no match", "LINES", 0},
    {"rows after the end row are not registered", "GO", 0},
    {"empty word finds nothing though short names are empty", "", 0},
};

TEST(GrCommandTable, FindsWholeWordsIgnoringCaseFirstMatchWins)
{
    GrCommandTable table;
    ASSERT_TRUE(table.Add(kRows));
    // Seven rows stand before the row with id 0 that ends the table; GO after it is not counted.
    ASSERT_EQ(table.Count(), 7);
    FrameStandIn standIn;
    FrameStandIn& frame = standIn.frame();
    for (const FindCase& c : kFindCases) {
        SCOPED_TRACE(c.name);
        int index = table.Find(c.word);
        if (c.commandId == 0) {
            EXPECT_EQ(index, -1);
            continue;
        }
        ASSERT_GE(index, 0);
        EXPECT_EQ(table.Invoke(index, frame), 0);
        // Asks which handler ran and not which index was found, so the cases do not depend on row
        // positions.
        EXPECT_EQ(standIn.lastCommand(), c.commandId);
        EXPECT_EQ(g_calls.lastFrame, &standIn);
    }
    EXPECT_EQ(table.Find(nullptr), -1);
}

TEST(GrCommandTable, CommandsCarryTheirTextsFlagAndResult)
{
    GrCommandTable table;
    table.Add(kRows);
    const GrCommand& dump = table.At(table.FindId(StrId::Dump));
    EXPECT_EQ(dump.Name(), "DUMP");
    EXPECT_EQ(dump.ShortName(), "D");
    EXPECT_TRUE(dump.Flag());
    const GrCommand& line = table.At(table.FindId(StrId::Line));
    // A short name id of 0 means that there is none and reads as an empty text.
    EXPECT_EQ(line.ShortName(), "");
    EXPECT_FALSE(line.Flag());

    FrameStandIn standIn;
    FrameStandIn& frame = standIn.frame();
    int before = standIn.callCount();
    EXPECT_EQ(table.Invoke(table.Find("q"), frame), GrError::Quit);
    EXPECT_EQ(table.FindId(StrId::Go), -1);
    EXPECT_EQ(table.Invoke(-1, frame), GrError::UnknownCommand);
    EXPECT_EQ(table.Invoke(table.Count(), frame), GrError::UnknownCommand);
    // Of the three Invoke calls only the one for "q" reaches a handler. Both -1 and Count() lie
    // outside the table and are refused before anything is called.
    EXPECT_EQ(standIn.callCount(), before + 1);
}

TEST(GrCommandTable, AtFrontInsertsBeforeTheFirstEntryWithoutLosingIt)
{
    GrCommandTable table;
    GrCommand msbFirst;
    msbFirst.Initialize(StrId::MsbFirst, 0, Handler<StrId::MsbFirst>, false);
    table.Add(msbFirst, true);  // into an empty table
    ASSERT_EQ(table.Count(), 1);
    table.Add(kRows);

    GrCommand dumpAgain;
    dumpAgain.Initialize(StrId::DumpShort, 0, Handler<StrId::DumpShort>, false);
    table.Add(dumpAgain, true);
    // Seven rows plus the two entries put in front. Each front insertion moves the others back by
    // one, so the latest stands at 0 and MSBFIRST at 1.
    ASSERT_EQ(table.Count(), 9);
    EXPECT_EQ(table.At(0).NameId(), StrId::DumpShort);
    EXPECT_EQ(table.At(1).NameId(), StrId::MsbFirst);
    EXPECT_EQ(table.At(2).NameId(), StrId::Line);

    FrameStandIn standIn;
    // The same word found DUMP in the plain table; now the front entry named D is met first. This
    // is how a command can be overridden.
    table.Invoke(table.Find("D"), standIn.frame());
    EXPECT_EQ(standIn.lastCommand(), StrId::DumpShort);
    table.Invoke(table.Find("msbfirst"), standIn.frame());
    EXPECT_EQ(standIn.lastCommand(), StrId::MsbFirst);
}

TEST(GrCommand, MissingStringsAndNoHandler)
{
    GrCommand command;
    // Neither id names a string, so both texts are empty. An empty word must still not match them,
    // and the null handler has to be reported as an error, not called.
    command.Initialize(99999, 99998, nullptr, false);
    EXPECT_EQ(command.Name(), "");
    EXPECT_EQ(command.ShortName(), "");
    EXPECT_FALSE(command.Matches(""));
    FrameStandIn standIn;
    EXPECT_EQ(command.Call(standIn.frame()), GrError::UnknownCommand);
}

}  // namespace
