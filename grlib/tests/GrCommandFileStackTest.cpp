/*
 * Plays real files from a temporary folder through GrCommandFileStack. A test pushes a file and
 * then pulls lines with NextLine, which gives 1 for a line, 0 when no file has more, and an error
 * code otherwise; Play wraps that loop for the tests that need only the resulting sequence.
 * RecordingProgressUi notes what the progress display was told, and its onPump hook runs code in
 * the middle of NextLine, which is how cancelling and nested Push, Pop and PopAll are provoked.
 * Where a test uses it, it is declared before the stack and so outlives it.
 */
#include "grlib/GrCommandFileStack.h"

#include "GrProgressUiFake.h"
#include "grlib/GrErrors.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A folder of its own per test, removed at the end.
class CommandFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test name and process id keep tests that run at the same time out of each other's
        // folders.
        m_dir = fs::temp_directory_path() / (std::string("grcmdfiles_") + info->name() + "_" +
                                             std::to_string(::getpid()));
        // A run that died before TearDown can leave a folder of the same name, and its files must
        // not leak into this test.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    std::string Write(const std::string& name, const std::string& bytes)
    {
        std::string path = (m_dir / name).string();
        // The unnamed stream is destroyed at the end of the statement, so the bytes are on disk
        // before the path is returned. Binary mode keeps CR and LF exactly as the test wrote them.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    // The driver's loop in small: a line "PLAY <file> <parameters>" pushes that file (as the frame's
    // PLAY does); every line is collected as executed.
    static std::vector<std::string> Play(GrCommandFileStack& stack, int* result = nullptr)
    {
        // If a push fails, the stack is emptied and the loop left with rc still 1 from the last
        // NextLine, so a result of 0 means that the play ran to its end.
        std::vector<std::string> executed;
        std::string line;
        int rc;
        while ((rc = stack.NextLine(line)) == 1) {
            executed.push_back(line);
            // Searching backwards from position 0 can match only at the start, which makes this a
            // prefix test.
            if (line.rfind("PLAY ", 0) == 0) {
                std::string rest = line.substr(5);
                size_t blank = rest.find(' ');
                std::string file = rest.substr(0, blank);
                // Without a blank the whole rest is the file name. The case needs its own branch
                // because npos + 1 wraps to 0 and would pass the file name again as the
                // parameters.
                std::string parameters = blank == std::string::npos ? "" : rest.substr(blank + 1);
                if (stack.Push(file.c_str(), parameters.c_str()) != 0) {
                    stack.PopAll();
                    break;
                }
            }
        }
        if (result)
            *result = rc;
        return executed;
    }

    fs::path m_dir;
};

// The PLAY line is handed out before the file it names is pushed, so it stands before i1 in the
// expected list, and the outer file resumes at o2 because its read position survives the nesting.
TEST_F(CommandFiles, NestedFileRunsBetweenTheOuterLines)
{
    RecordingProgressUi ui;
    std::string inner = Write("inner.dbr", "i1\ni2\ni3\n");
    std::string outer = Write("outer.dbr", "o1\nPLAY " + inner + "\no2\n");
    GrCommandFileStack stack(4);
    ASSERT_EQ(stack.Push(outer.c_str(), ""), 0);
    // Push sets the caption itself, before any line is read.
    EXPECT_EQ(ui.caption, "Playing: " + outer);
    int rc = -1;
    std::vector<std::string> lines = Play(stack, &rc);
    std::vector<std::string> expected = {"o1", "PLAY " + inner, "i1", "i2", "i3", "o2"};
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(rc, 0);
    // Level is the index of the innermost open file, so one open file gives 0 and none gives -1.
    EXPECT_EQ(stack.Level(), -1);
    EXPECT_EQ(stack.Current(), nullptr);
    EXPECT_STREQ(stack.CurrentFileName(), "");
    EXPECT_FALSE(ui.visible);
    EXPECT_EQ(ui.showCount, 1);  // one progress display for the whole nest
    EXPECT_EQ(ui.hideCount, 1);
    // The caption followed the innermost file and came back to the outer one.
    std::vector<std::string> captions;
    // Repeats of the same caption in a row are collapsed, so the test pins the changes of file and
    // not how often the caption is refreshed.
    for (const std::string& e : ui.events)
        if (e.rfind("caption:Playing", 0) == 0 && (captions.empty() || captions.back() != e))
            captions.push_back(e);
    std::vector<std::string> expectedCaptions = {"caption:Playing: " + outer, "caption:Playing: " + inner,
                                                 "caption:Playing: " + outer};
    EXPECT_EQ(captions, expectedCaptions);
}

// Pairs a constructor argument with the number of pushes that succeed before one is refused. With
// 25 the eleventh push fails and the level stays at 9.
struct DepthCase {
    const char* name;
    int depthArgument;
    int pushesAccepted;
};

const DepthCase kDepthCases[] = {
    {"the frame's limit of four", 4, 4},
    {"one", 1, 1},
    {"above nine gives ten", 25, 10},
    {"zero refuses every push", 0, 0},
    {"negative refuses every push", -3, 0},
};

TEST_F(CommandFiles, NestingLimit)
{
    std::string file = Write("a.dbr", "x\n");
    for (const DepthCase& c : kDepthCases) {
        SCOPED_TRACE(c.name);
        GrCommandFileStack stack(c.depthArgument);
        for (int i = 0; i < c.pushesAccepted; ++i)
            ASSERT_EQ(stack.Push(file.c_str(), ""), 0);
        // One push more than accepted must fail and leave the level alone: after four accepted
        // pushes it is still 3.
        EXPECT_EQ(stack.Push(file.c_str(), ""), GrError::NestingTooDeep);
        EXPECT_EQ(stack.Level(), c.pushesAccepted - 1);
    }
}

TEST_F(CommandFiles, FifthNestedPlayFailsAndTheFourStayOpen)
{
    // One file may be open at several levels at once. The parameters "0" to "3" tell the otherwise
    // identical levels apart.
    std::string file = Write("self.dbr", "");
    GrCommandFileStack stack(4);
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(stack.Push(file.c_str(), std::to_string(i).c_str()), 0);
    EXPECT_EQ(stack.Push(file.c_str(), ""), GrError::NestingTooDeep);
    EXPECT_EQ(stack.Level(), 3);
    // The refused push came with an empty parameter string, so "3" here shows that it did not
    // overwrite the top level's parameters.
    EXPECT_EQ(stack.Current()->Parameter(1), "3");
}

TEST_F(CommandFiles, MissingFileChangesNothing)
{
    RecordingProgressUi ui;
    GrCommandFileStack stack(4);
    // The file has to open before a level is taken or the display is shown; otherwise a failed
    // push would leave something to undo.
    EXPECT_EQ(stack.Push((m_dir / "none.dbr").string().c_str(), ""), GrError::CannotOpenFile);
    EXPECT_EQ(stack.Level(), -1);
    EXPECT_EQ(ui.showCount, 0);
}

// One line and the parameter string it is played with. A marker is a percent sign, one digit from
// 1 to 9 and a percent sign; "a  b" splits into a and b, so "X %2%%1%" plays as "X ba". Text that
// does not fit this form is passed on unchanged.
struct SubstitutionCase {
    const char* name;
    const char* parameters;
    const char* fileLine;
    const char* played;
};

const SubstitutionCase kSubstitutionCases[] = {
    {"two blanks separate words", "a  b", "X %2%%1%", "X ba"},
    {"missing parameter is empty", "a", "[%9%]", "[]"},
    {"percent sign alone", "a", "100%", "100%"},
    {"not a digit", "a", "%x%", "%x%"},
    {"%0% is no marker", "a", "%0%", "%0%"},
    {"%10% is no marker", "a", "%10%", "%10%"},
    {"marker cut by the line end", "a", "%1", "%1"},
    {"replacement is not scanned again", "%2% b", "%1%", "%2%"},
    {"quotes mean nothing", "\"a b\" c", "%1%|%2%|%3%", "\"a|b\"|c"},
    {"words beyond the ninth are ignored", "1 2 3 4 5 6 7 8 9 10", "%9%%1%", "91"},
    {"tab separates words", "a\tb", "%2%", "b"},
    {"marker in a comment too", "v", "REM %1%", "REM v"},
};

TEST_F(CommandFiles, ParametersFillTheirMarkers)
{
    for (const SubstitutionCase& c : kSubstitutionCases) {
        SCOPED_TRACE(c.name);
        // Each round rewrites the same file, which works because the previous round's stack is
        // destroyed at the end of the loop body.
        std::string file = Write("p.dbr", std::string(c.fileLine) + "\n");
        GrCommandFileStack stack(4);
        ASSERT_EQ(stack.Push(file.c_str(), c.parameters), 0);
        std::string line;
        ASSERT_EQ(stack.NextLine(line), 1);
        EXPECT_EQ(line, c.played);
    }
}

// Raw file bytes and the lines they must yield. LF ends a line and a CR directly before it goes
// too, so "\n\r\nx\n" gives two empty lines and then x, while a CR elsewhere is kept as data.
struct LineEndCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
};

TEST_F(CommandFiles, OnlyTheLineEndIsDropped)
{
    const LineEndCase cases[] = {
        {"LF", "a\nb\n", {"a", "b"}},
        {"CR LF", "a 1\r\nb\r\n", {"a 1", "b"}},
        {"last line without a line end", "a\r\nb", {"a", "b"}},
        {"empty lines count", "\n\r\nx\n", {"", "", "x"}},
        {"a CR inside a line stays", "a\rb\n", {"a\rb"}},
        {"trailing blanks stay", "a  \r\n", {"a  "}},
        {"empty file", "", {}},
    };
    for (const LineEndCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string file = Write("le.dbr", c.bytes);
        GrCommandFileStack stack(4);
        ASSERT_EQ(stack.Push(file.c_str(), ""), 0);
        std::vector<std::string> lines;
        std::string line;
        while (stack.NextLine(line) == 1) {
            lines.push_back(line);
            // Numbers start at 1. Current can be used even after the last line, because a finished
            // file stays on the stack until the next NextLine call finds its end.
            EXPECT_EQ(stack.Current()->LineNumber(), static_cast<int>(lines.size()));
        }
        EXPECT_EQ(lines, c.lines);
    }
}

// When the inner file has no line to give, the same NextLine call must move on to the outer file.
// Returning 0 there would end the whole play.
TEST_F(CommandFiles, EmptyInnerFileContinuesWithTheOuter)
{
    std::string empty = Write("empty.dbr", "");
    std::string outer = Write("outer.dbr", "PLAY " + empty + "\nafter\n");
    GrCommandFileStack stack(4);
    ASSERT_EQ(stack.Push(outer.c_str(), ""), 0);
    std::vector<std::string> expected = {"PLAY " + empty, "after"};
    EXPECT_EQ(Play(stack), expected);
}

// REM lines, empty lines and semicolon lines are all returned and counted, so skipping them is
// left to the caller and an error can be reported with the number an editor shows, here 4.
TEST_F(CommandFiles, LineNumberPointsAtThePhysicalLine)
{
    std::string file = Write("n.dbr", "REM one\n\n; three\nfails\n");
    GrCommandFileStack stack(4);
    ASSERT_EQ(stack.Push(file.c_str(), ""), 0);
    std::string line;
    while (stack.NextLine(line) == 1 && line != "fails") {
    }
    EXPECT_EQ(line, "fails");
    EXPECT_EQ(stack.Current()->LineNumber(), 4);
    EXPECT_STREQ(stack.Current()->FileName(), file.c_str());
}

TEST_F(CommandFiles, CancelStopsBeforeTheLineJustRead)
{
    RecordingProgressUi ui;
    std::string inner = Write("inner.dbr", "i1\ni2\ni3\n");
    std::string outer = Write("outer.dbr", "PLAY " + inner + "\no2\n");
    GrCommandFileStack stack(4);
    ASSERT_EQ(stack.Push(outer.c_str(), ""), 0);
    std::string line;
    ASSERT_EQ(stack.NextLine(line), 1);
    ASSERT_EQ(stack.Push(inner.c_str(), ""), 0);
    ASSERT_EQ(stack.NextLine(line), 1);
    EXPECT_EQ(line, "i1");

    ui.onPump = [] { CLongOperation::RequestCancel(); };  // Cancel pressed while i2 is read
    ui.onPumpOnce = true;
    EXPECT_EQ(stack.NextLine(line), GrError::Aborted);
    EXPECT_EQ(stack.Level(), 1);  // left as it is for the driver
    // The number is already 2: i2 was read and counted, though NextLine withheld it.
    EXPECT_EQ(stack.Current()->LineNumber(), 2);
    stack.PopAll();
    EXPECT_FALSE(ui.visible);
    EXPECT_EQ(stack.Level(), -1);
}

TEST_F(CommandFiles, ProgressShowsHowFarTheInnermostFileIs)
{
    RecordingProgressUi ui;
    // Each line is 99 letters and a line feed, so the first read ends exactly halfway through the
    // file.
    std::string file = Write("p.dbr", std::string(99, 'a') + "\n" + std::string(99, 'b') + "\n");
    GrCommandFileStack stack(4);
    ASSERT_EQ(stack.Push(file.c_str(), ""), 0);
    std::string line;
    ASSERT_EQ(stack.NextLine(line), 1);
    EXPECT_EQ(ui.percent, 50);  // 100 of 200 bytes, divisor 2
    ASSERT_EQ(stack.NextLine(line), 1);
    EXPECT_EQ(ui.percent, 100);
    EXPECT_EQ(stack.NextLine(line), 0);
    EXPECT_FALSE(ui.visible);
}

TEST_F(CommandFiles, PlayEndedFromInsideTheProgressUpdate)
{
    // A command run by the message pump ends every file while NextLine is inside the progress update:
    // the progress object must survive its own update and the line read is not for execution.
    RecordingProgressUi ui;
    std::string file = Write("a.dbr", "one\ntwo\n");
    GrCommandFileStack stack(4);
    ASSERT_EQ(stack.Push(file.c_str(), ""), 0);
    ui.onPump = [&stack] {
        // Lets code run from the pump find out that it is inside NextLine.
        EXPECT_TRUE(stack.IsReadingLine());
        stack.PopAll();
    };
    ui.onPumpOnce = true;
    std::string line;
    EXPECT_EQ(stack.NextLine(line), 0);
    // The text already read is cleared, so a caller that ignores the result does not execute
    // "one".
    EXPECT_EQ(line, "");
    EXPECT_EQ(stack.Level(), -1);
    EXPECT_FALSE(ui.visible);
    EXPECT_EQ(CLongOperation::Current(), nullptr);
}

// Once its file is popped, i1 is dropped and the same call goes on to the file below, returning o1
// at level 0. Handing out i1 would run a line of a file that is already closed.
TEST_F(CommandFiles, InnerFileClosedFromInsideTheUpdateGivesUpItsLine)
{
    RecordingProgressUi ui;
    std::string inner = Write("inner.dbr", "i1\ni2\n");
    std::string outer = Write("outer.dbr", "o1\no2\n");
    GrCommandFileStack stack(4);
    ASSERT_EQ(stack.Push(outer.c_str(), ""), 0);
    ASSERT_EQ(stack.Push(inner.c_str(), ""), 0);
    ui.onPump = [&stack] { stack.Pop(); };
    ui.onPumpOnce = true;
    std::string line;
    ASSERT_EQ(stack.NextLine(line), 1);
    EXPECT_EQ(line, "o1");
    EXPECT_EQ(stack.Level(), 0);
}

TEST_F(CommandFiles, NewPlayFromInsideTheUpdateNests)
{
    // Should a driver let a play through from the pump, the stack stays sound: the new file plays next.
    RecordingProgressUi ui;
    std::string other = Write("other.dbr", "x1\n");
    std::string file = Write("a.dbr", "a1\na2\n");
    GrCommandFileStack stack(4);
    ASSERT_EQ(stack.Push(file.c_str(), ""), 0);
    ui.onPump = [&] { EXPECT_EQ(stack.Push(other.c_str(), ""), 0); };
    ui.onPumpOnce = true;
    // a1 had been read when the hook pushed the other file, so it is still returned first. x1
    // follows from the new top level, and a2 comes after that file ends.
    std::vector<std::string> expected = {"a1", "x1", "a2"};
    EXPECT_EQ(Play(stack), expected);
    EXPECT_FALSE(ui.visible);
}

TEST_F(CommandFiles, PlaysWithoutAnyUserInterface)
{
    std::string file = Write("a.dbr", "a\nb\n");
    GrCommandFileStack stack(4);
    // Null parameters are accepted and the file plays as usual, here with no progress display set
    // up by the test.
    ASSERT_EQ(stack.Push(file.c_str(), nullptr), 0);
    std::vector<std::string> expected = {"a", "b"};
    EXPECT_EQ(Play(stack), expected);
}

}  // namespace
