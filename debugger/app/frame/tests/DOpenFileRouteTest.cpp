/*
 * Checks how a file name becomes a command and what happens when that command runs. A table test
 * sends names through DOpenFileRoute::For, which chooses Load, Play or View by the extension and
 * quotes the name for the command line. The later tests write real files and open them by three
 * ways in, which must agree in target memory, data text, recent list and error boxes. Names with
 * quotes get the most attention, since a badly quoted name would be split into further arguments
 * or commands.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ModelFixture.h"
#include "debugger/app/frame/DOpenFileRoute.h"
#include "debugger/app/frame/DStartupCommandLine.h"
#include "debugger/app/dialogs/DebuggerFileDialogs.h"
#include "grlib/GrParser.h"
#include "grlib/GrProfileStore.h"
#include "grlib/GrStrings.h"

namespace {

// A commandId of 0 means that no file name could be made out of the input; quoted and folder are
// then empty.
struct RouteCase {
    std::string name;
    int commandId;
    std::string quoted;
    std::string folder;
};

class OpenFileRouteTable : public ::testing::TestWithParam<RouteCase> {
protected:
    // The in-memory profile has to be current before a test body creates its dialogs, and is
    // withdrawn in TearDown because the member dies with the fixture.
    void SetUp() override { GrProfileStore::SetCurrent(&profile); }
    void TearDown() override { GrProfileStore::SetCurrent(nullptr); }
    GrMemoryProfileStore profile;
};

TEST_P(OpenFileRouteTable, Routes)
{
    DebuggerFileDialogs dialogs;
    const RouteCase& c = GetParam();
    // The extensions come from the two dialog specs. Case does not matter, and a name that matches
    // neither spec goes to View.
    const DOpenFileRoute route = DOpenFileRoute::For(c.name, dialogs.Spec("LoadSpec"), dialogs.Spec("PlaySpec"));
    EXPECT_EQ(route.commandId, c.commandId);
    EXPECT_EQ(route.quoted, c.quoted);
    EXPECT_EQ(route.folder, c.folder);
}

// The folder is filled for command files alone. A quoted input is first unwrapped and its doubled
// quotes made single, then quoted afresh, so "/u/a""b.hex" in quotes comes out as it went in.
INSTANTIATE_TEST_SUITE_P(
    Cases, OpenFileRouteTable,
    ::testing::Values(RouteCase{"/home/u/prog.hex", StrId::Load, "\"/home/u/prog.hex\"", ""},
                      RouteCase{"\"/home/u/my prog.HEX\"", StrId::Load, "\"/home/u/my prog.HEX\"", ""},
                      RouteCase{"/home/u/run.dbr", StrId::Play, "\"/home/u/run.dbr\"", "/home/u/"},
                      RouteCase{"/home/u/RUN.DBR", StrId::Play, "\"/home/u/RUN.DBR\"", "/home/u/"},
                      RouteCase{"notes.txt", StrId::View, "\"notes.txt\"", ""},
                      // Quotes are stripped only as a matching pair.
                      RouteCase{"\"", 0, "", ""}, RouteCase{"\"abc", 0, "", ""}, RouteCase{"\"\"", 0, "", ""},
                      // A quote inside the name is doubled, so the command reads the name back whole.
                      RouteCase{"abc\"", StrId::View, "\"abc\"\"\"", ""}, RouteCase{"", 0, "", ""},
                      RouteCase{"\"/u/a\"\"b.hex\"", StrId::Load, "\"/u/a\"\"b.hex\"", ""},
                      RouteCase{"/u/x\" 100 B.hex", StrId::Load, "\"/u/x\"\" 100 B.hex\"", ""}));

// Runs once, without a parameter, so it must not call GetParam. An image gets the offset 0 and the
// letter B after its name; a hex file gets the name alone.
TEST_F(OpenFileRouteTable, ABinaryImageIsLoadedAsBinaryAtOffsetZero)
{
    DebuggerFileDialogs dialogs;
    const DOpenFileRoute image = DOpenFileRoute::For("/u/rom.BIN", dialogs.Spec("LoadSpec"), dialogs.Spec("PlaySpec"));
    EXPECT_EQ(image.commandId, StrId::Load);
    EXPECT_EQ(image.arguments, "\"/u/rom.BIN\" 0 B");
    const DOpenFileRoute hex = DOpenFileRoute::For("/u/rom.hex", dialogs.Spec("LoadSpec"), dialogs.Spec("PlaySpec"));
    EXPECT_EQ(hex.arguments, "\"/u/rom.hex\"");
}

// Names that hold quotes, brackets and blanks, opened through each way a name comes in: OPEN, the
// recent-file list and drops (CDebrixApp::OpenFile), and another instance's execute string.
class OpenFileByNameTest : public ModelFixture {
protected:
    std::filesystem::path folder;

    void SetUp() override
    {
        ModelFixture::SetUp();
        // The process id in the name keeps test processes that run at the same time out of each
        // other's folder.
        folder = std::filesystem::temp_directory_path() / ("open-route-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        workingFolder = std::filesystem::current_path();
    }
    void TearDown() override
    {
        // The old working folder is restored before the temporary one is deleted, so the process
        // is never left inside a folder that is gone.
        std::filesystem::current_path(workingFolder);
        std::filesystem::remove_all(folder);
        ModelFixture::TearDown();
    }
    std::string Write(const std::string& name, const std::string& bytes)
    {
        const std::string path = (folder / name).string();
        // The stream is a temporary that closes at the end of this statement, so the bytes are in
        // the file before the path is returned.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // Opens `path` the way `how` names; the results of the lines run.
    std::vector<int> Open(const std::string& how, const std::string& path)
    {
        if (how == "OPEN")
            return {Run(("OPEN " + GrQuoted(path)).c_str())};
        if (how == "recent list or drop")
            return {services->OpenFile(*frame, path)};
        // Stands for a second instance handing its file over: the path is packed into an execute
        // string and split again. Each resulting line adds a result, so a name that broke into
        // several commands would give more than one.
        std::vector<int> results;
        for (const std::string& line : ParseExecuteString(OpenExecuteString(path)))
            results.push_back(Run(line.c_str()));
        return results;
    }

    std::filesystem::path workingFolder;
};

// The names contain text that looks like the end of an argument or like a further command, such as
// quit.
TEST_F(OpenFileByNameTest, ANameWithQuotesOpensExactlyThatFileAndRunsNothingElse)
{
    const char* const names[] = {"a\"b.hex", "x\")][quit][open(\"y.hex", "q\" 100 B.hex", "\"lead.hex", "two \"\" quotes.hex"};
    for (const char* how : {"OPEN", "recent list or drop", "another instance"}) {
        for (const char* name : names) {
            SCOPED_TRACE(std::string(how) + ": " + name);
            // Memory and the recent list are cleared for each name, so what an earlier round left
            // behind cannot pass for this one's result.
            Poke(0x100, {0, 0});
            ui.recentFiles.clear();
            const std::string path = Write(name, ":0201000012347B\n:00000001FF\n");
            // A single 0 means that exactly one line ran and that it succeeded.
            EXPECT_EQ(Open(how, path), std::vector<int>{0});
            EXPECT_EQ(Peek(0x100, 2), (std::vector<uint8_t>{0x12, 0x34}));
            EXPECT_EQ(ui.recentFiles, std::vector<std::string>{path});
            // The message is evaluated only when the expectation fails, so front() is not called
            // on an empty list.
            EXPECT_TRUE(ui.errorBoxes.empty()) << ui.errorBoxes.front();
            EXPECT_EQ(ui.closeRequests, 0);
        }
    }
}

TEST_F(OpenFileByNameTest, ACommandFileWithAQuoteInItsNamePlaysWithoutParameters)
{
    // A name that, split at its quote, would pass "%1%" a parameter and run it as a command.
    const std::string path = Write("run\" QUIT.dbr", "ECHO played %1%\n");
    for (const char* how : {"OPEN", "recent list or drop", "another instance"}) {
        SCOPED_TRACE(how);
        // Without this the output of the previous way would still be in the data text and the
        // comparison below would see two lines.
        frame->DataText().Clear();
        EXPECT_EQ(Open(how, path), std::vector<int>{0});
        // The blank at the end is what remains when %1% is replaced by nothing.
        EXPECT_EQ(DataLines(), std::vector<std::string>{"played "});
        EXPECT_EQ(ui.closeRequests, 0);
    }
}

TEST_F(OpenFileByNameTest, ABinaryImageOpensAtOffsetZeroWhicheverWayItComes)
{
    const std::string path = Write("image \"1\".bin", std::string("\x5A\xA5\x01", 3));
    for (const char* how : {"OPEN", "recent list or drop", "another instance"}) {
        SCOPED_TRACE(how);
        // Zeroed before each way in, so the three bytes read back must come from this load.
        Poke(0, {0, 0, 0});
        EXPECT_EQ(Open(how, path), std::vector<int>{0});
        EXPECT_EQ(Peek(0, 3), (std::vector<uint8_t>{0x5A, 0xA5, 0x01}));
        EXPECT_TRUE(ui.errorBoxes.empty()) << ui.errorBoxes.front();
    }
}

}  // namespace
