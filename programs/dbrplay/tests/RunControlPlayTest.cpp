// Breakpoints and run control end to end: dbrplay plays a command file on the simulated 8051, whose
// worker thread reports each stop through the posted message that the headless frame pumps.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string ReadWholeFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct PlayResult {
    int status;
    std::string out;
    std::string err;
};

PlayResult Play51(const std::string& file, const std::string& options = "")
{
    // One folder per test process: builds tested side by side must not share output files.
    const fs::path folder = fs::temp_directory_path() / ("dbrplay_runcontrol_test_" + std::to_string(getpid()));
    fs::create_directories(folder);
    const fs::path out = folder / "stdout.txt";
    const fs::path err = folder / "stderr.txt";
    const std::string command = "\"" DEBRIX_BIN_DIR "/dbrplay\" --front 8051 " + options + " \"" + file + "\" >\"" + out.string() +
                                "\" 2>\"" + err.string() + "\"";
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadWholeFile(out), ReadWholeFile(err)};
}

// The addresses of the "Value of PC is" lines, in order.
std::vector<std::string> ProgramCounters(const std::string& text)
{
    std::vector<std::string> values;
    const std::string marker = "Value of PC is C:";
    for (size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + 1))
        values.push_back(text.substr(at + marker.size(), 4));
    return values;
}

TEST(RunControlPlay, StepsRunsAndCallsOnTheSimulated8051)
{
    const PlayResult run = Play51(std::string(DEBRIX_TEST_DATA_DIR) + "/runcontrol51.dbr");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    const std::vector<std::string> expected = {
        "0003",  // NEXT over the call
        "0031",  // STEP 0 2: into the routine, then its second instruction
        "0031",  // GO to the breakpoint at the RET
        "0031",  // GO from that breakpoint: a step first, then round again to it
        "0003",  // CALL 30 returned to the call address: the PC is back where it was
        "0040",  // HALT in the endless loop
    };
    EXPECT_EQ(ProgramCounters(run.out), expected);
    // No breakpoint byte is left in the program; the call address keeps the placed instruction.
    EXPECT_NE(run.out.find("\nC:0030  04 22 "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\nC:0080  A5 "), std::string::npos) << run.out;
}

// Writes a command file of this test process.
std::string CommandFile(const char* name, const std::string& text)
{
    const fs::path folder = fs::temp_directory_path() / ("dbrplay_runcontrol_test_" + std::to_string(getpid()));
    fs::create_directories(folder);
    std::ofstream(folder / name, std::ios::binary) << text;
    return (folder / name).string();
}

TEST(RunControlPlay, OutputFollowsTheOrderOfEvents)
{
    // The program writes "A" to the UART and stops at a breakpoint: its text comes between the two ECHOs.
    const std::string file = CommandFile("order.dbr",
                                         "FILL C:0 100 0\nASM C:0 MOV SBUF,#41\nASM C:3 SJMP 3\nB C:3\nECHO a\nGO\n"
                                         "WFS 5\nECHO b\n");
    const PlayResult run = Play51(file);
    EXPECT_EQ(run.status, 0) << run.err;
    const size_t a = run.out.find("a\n");
    const size_t programText = run.out.find('A');
    const size_t b = run.out.find("b\n");
    ASSERT_NE(a, std::string::npos) << run.out;
    ASSERT_NE(programText, std::string::npos) << run.out;
    ASSERT_NE(b, std::string::npos) << run.out;
    EXPECT_LT(a, programText) << run.out;
    EXPECT_LT(programText, b) << run.out;
}

TEST(RunControlPlay, WaitThatRunsOutAsksAndSaysWhatItAnswered)
{
    const std::string file = CommandFile("wait.dbr", "FILL C:0 100 0\nASM C:0 SJMP 0\nGO\nWFS 0\nHALT\n");
    const std::string question = "Target is still running.  Do you want to continue waiting? -- answered No\n";
    const PlayResult run = Play51(file);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, question);
}

}  // namespace
