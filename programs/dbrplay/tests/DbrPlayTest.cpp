#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>
#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return "<missing>";
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct RunResult {
    int status;
    std::string out;
    std::string err;
};

// Runs dbrplay with the arguments (already quoted as the shell needs them).
RunResult RunDbrplay(const std::string& arguments)
{
    // One folder per test process: CTest runs the tests of this file side by side.
    const fs::path folder = fs::temp_directory_path() / ("dbrplay_test_" + std::to_string(getpid()));
    fs::create_directories(folder);
    const fs::path out = folder / "stdout.txt";
    const fs::path err = folder / "stderr.txt";
    const std::string command = "\"" DEBRIX_BIN_DIR "/dbrplay\" " + arguments + " >\"" + out.string() + "\" 2>\"" +
                                err.string() + "\"";
    const int raw = std::system(command.c_str());
    const int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return {status, ReadFile(out), ReadFile(err)};
}

std::string DataFile(const char* name)
{
    return std::string(DEBRIX_TEST_DATA_DIR) + "/" + name;
}

// A command file of this test process with the given lines.
std::string WriteCommandFile(const char* name, const std::string& text)
{
    const fs::path folder = fs::temp_directory_path() / ("dbrplay_test_" + std::to_string(getpid()));
    fs::create_directories(folder);
    const fs::path path = folder / name;
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
}

TEST(DbrPlay, PlaysAFileOnTheDummyTargetWithPanesOnStandardOutput)
{
    const fs::path capture = fs::temp_directory_path() / ("dbrplay_test_capture_" + std::to_string(getpid()) + ".txt");
    fs::remove(capture);
    const RunResult run = RunDbrplay("\"" + DataFile("memory.dbr") + "\" \"" + capture.string() + "\"");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, ReadFile(DataFile("memory.stdout")));
    EXPECT_EQ(ReadFile(capture), ReadFile(DataFile("memory.capture")));
    fs::remove(capture);
}

TEST(DbrPlay, FailingLineShowsItsBoxOnStandardErrorAndEndsTheFile)
{
    const RunResult run = RunDbrplay("\"" + DataFile("failing.dbr") + "\"");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "Operand missing\r\n\r\nLine 2  in " + DataFile("failing.dbr") +
                           "\r\n\r\nCommand was:\r\nFILL 1000\n");
}

TEST(DbrPlay, MissingFileIsAFailureNamingTheFile)
{
    const RunResult run = RunDbrplay("/nonexistent/none.dbr");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("/nonexistent/none.dbr"), std::string::npos);
}

TEST(DbrPlay, EachArgumentAfterTheFileIsOneParameter)
{
    const std::string file = WriteCommandFile("params.dbr", "ECHO [%1%] [%2%] [%3%]\n");
    const RunResult run = RunDbrplay("\"" + file + "\" \"a b\" c '' ");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "[a b] [c] []\n");
}

TEST(DbrPlay, PaneTextIsUtf8AndTheCaptureFileKeepsTheBytes)
{
    const std::string capture = WriteCommandFile("latin1.capture", "");
    const std::string file = WriteCommandFile(
        "latin1.dbr", "FILL 100 2 E9\nCAPTURE \"" + capture + "\"\nDUMP 100 2\nCAPTURE\nECHO caf\xE9\n");
    const RunResult run = RunDbrplay("\"" + file + "\"");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "\n0100  E9 E9" + std::string(44, ' ') + "\xC3\xA9\xC3\xA9" + std::string(14, ' ') + "\ncaf\xC3\xA9\n");
    EXPECT_EQ(ReadFile(capture), "\n\n0100  E9 E9" + std::string(44, ' ') + "\xE9\xE9" + std::string(14, ' ') + "\n");
}

TEST(DbrPlay, QuestionsAndTheirAnswersGoToStandardError)
{
    const std::string file = WriteCommandFile("question.dbr", "DEF kept 1234\nCLEARSYMBOLS\nVALUE kept\n");
    const std::string question = "Are you sure that you want to delete all symbols?";
    const RunResult no = RunDbrplay("\"" + file + "\"");
    EXPECT_EQ(no.status, 0);
    EXPECT_EQ(no.err, question + " -- answered No\n");
    EXPECT_NE(no.out.find("Value of kept is"), std::string::npos) << no.out;

    const RunResult yes = RunDbrplay("--yes \"" + file + "\"");
    EXPECT_EQ(yes.status, 1);  // the symbol is gone
    EXPECT_EQ(yes.err.rfind(question + " -- answered Yes\nNo such symbol", 0), 0u) << yes.err;
}

TEST(DbrPlay, UsageErrorsEndWithStatusTwo)
{
    struct Case {
        const char* name;
        const char* arguments;
        const char* errorText;
    };
    const Case cases[] = {
        {"no file", "", "usage: dbrplay"},
        {"front end without a name", "--front", "usage: dbrplay"},
        {"front end that does not exist", "--front 6502 x.dbr", "front end \"6502\" is not available"},
        {"unknown option", "-x x.dbr", "usage: dbrplay"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RunResult run = RunDbrplay(c.arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find(c.errorText), std::string::npos) << run.err;
    }
}

// The output's lines, without their line ends.
std::vector<std::string> LinesOf(const std::string& output)
{
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The in-memory watch pane prints its lines whenever it shows something new, in order with the
// Data and Output panes' lines.
TEST(DbrPlay, MemPrintsWhatTheMemoryWindowShows)
{
    // Two rows of 'A' filled, then the memory window at that address: a header and eight rows of
    // sixteen bytes, the changed ones as they are now.
    const std::string file = WriteCommandFile("mem.dbr", "FILL 1000 20 41\nMEM 1000\n");
    const RunResult run = RunDbrplay("\"" + file + "\"");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    const std::vector<std::string> lines = LinesOf(run.out);
    ASSERT_EQ(lines.size(), 9u) << run.out;
    EXPECT_NE(lines[0].find("0  1  2  3   4  5  6  7   8  9  A  B   C  D  E  F"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[1], "1000   41 41 41 41  41 41 41 41  41 41 41 41  41 41 41 41    AAAAAAAAAAAAAAAA");
    EXPECT_EQ(lines[2].substr(0, 4), "1010");
    EXPECT_EQ(lines[3], "1020   00 00 00 00  00 00 00 00  00 00 00 00  00 00 00 00    ................");
    EXPECT_EQ(lines[8].substr(0, 4), "1070");
}

// Text reaches the terminal as the panes show it: UTF-8 as it stands, a byte that is no UTF-8 as its
// Latin-1 character.
TEST(DbrPlay, PaneTextReachesTheTerminalAsThePanesReadIt)
{
    const std::string file =
        WriteCommandFile("echo8.dbr", "ECHO Gr\xC3\xB6\xC3\x9F" "e \xE2\x82\xAC\nECHO caf\xE9\n");
    const RunResult run = RunDbrplay("\"" + file + "\"");
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("Gr\xC3\xB6\xC3\x9F" "e \xE2\x82\xAC"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("caf\xC3\xA9"), std::string::npos) << run.out;
}

// The memory window's lines never continue an unfinished Data line, and its characters reach the
// terminal as UTF-8 like the panes' text.
TEST(DbrPlay, MemLinesStandOnTheirOwnInUtf8)
{
    const std::string file = WriteCommandFile("memafterdump.dbr", "FILL 1000 20 41\nFILL 1010 1 E9\nDUMP 1000 1\nMEM 1010\n");
    const RunResult run = RunDbrplay("\"" + file + "\"");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    const std::vector<std::string> lines = LinesOf(run.out);
    // The DUMP line, then the header and eight rows, each on a line of its own.
    const auto dump = std::find_if(lines.begin(), lines.end(), [](const std::string& line) { return line.rfind("1000 ", 0) == 0; });
    ASSERT_NE(dump, lines.end()) << run.out;
    ASSERT_EQ(lines.end() - dump, 10) << run.out;
    EXPECT_EQ(dump->find("0  1  2  3"), std::string::npos) << *dump;
    EXPECT_NE(dump[1].find("0  1  2  3   4  5  6  7"), std::string::npos) << dump[1];
    EXPECT_EQ(dump[2].substr(0, 7), "1010   ") << dump[2];
    EXPECT_NE(dump[2].find("\xC3\xA9" "AAAAAAAAAAAAAAA"), std::string::npos) << dump[2];
}

TEST(DbrPlay, WatchesPrintTheirValues)
{
    const RunResult run = RunDbrplay("\"" + DataFile("watch.dbr") + "\"");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    // Adding p shows the whole pane, g not yet re-read; the refresh re-reads both.
    EXPECT_EQ(run.out, "g = 0x0\n"
                       "g = 0x0\n"
                       "p = pt\n"
                       "g = 0x4141\n"
                       "p = pt\n")
        << run.out;
}

}  // namespace

namespace {

TEST(DbrPlay, VersionPrintsTheProgramsVersionListing)
{
    const std::string file = WriteCommandFile("version.dbr", "VERSION\n");
    const RunResult run = RunDbrplay("\"" + file + "\"");
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string version = DEBRIX_SUITE_VERSION ".0";
    EXPECT_EQ(run.out.rfind("dbrplay version " + version + " product version " + version + "\n", 0), 0u) << run.out;
    EXPECT_NE(run.out.find("Dummy Target (memory simulation only)"), std::string::npos) << run.out;
}

// Pane text that another runner line follows: a watch line is a line of its own.
TEST(DbrPlay, AWatchLineNeverContinuesAnUnfinishedDataLine)
{
    const std::string file =
        WriteCommandFile("echo-watch.dbr", "DEFINE g 1000 %U16\nECHO before\nWATCH g\nECHO after\nFILL 1000 2 1\nWATCH\n");
    const RunResult run = RunDbrplay("\"" + file + "\"");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "before\ng = 0x0\nafter\ng = 0x101\n");
}

// The application's options come from --setting as from the profile: the LOAD program (which
// runs while the runner waits, and sees all output written before) and the automatic locals.
TEST(DbrPlay, ReadsTheApplicationsOptionsAndWritesOutBeforeItWaitsForAProgram)
{
    const std::string seen = WriteCommandFile("seen.txt", "");
    const std::string output = fs::path(seen).parent_path() / "stdout.txt";
    const std::string script = WriteCommandFile("load.sh", "#!/bin/sh\ncp \"" + output + "\" \"" + seen +
                                                               "\"\necho \"[$1]\" >> \"" + seen + "\"\n");
    fs::permissions(script, fs::perms::owner_all);
    const std::string file = WriteCommandFile("options.dbr", "ECHO first\nECHO second\nLOAD \"my prog.hex\"\n");
    const RunResult run =
        RunDbrplay("--setting 'Extensions\\Run For LOAD=" + script + " %1%' \"" + file + "\"");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "first\nsecond\n");
    EXPECT_EQ(ReadFile(seen), "first\nsecond[my prog.hex]\n");
}

TEST(DbrPlay, AutowatchOfLocalsIsAnOptionOfTheProfile)
{
    const std::string file = WriteCommandFile(
        "locals.dbr", "FILE m.c\nFUNCTION f 100\nENDFUNCTION 120\nENDFILE\nDEFSCOPED m#f#loc 40 %U08\n"
                      "DEFINE glob 30 %U08\nSCOPE m#f\nWATCH glob\nWATCH\n");
    const RunResult off = RunDbrplay("\"" + file + "\"");
    EXPECT_EQ(off.status, 0) << off.err;
    EXPECT_EQ(off.out, "glob = 0x0\nglob = 0x0\n");
    // The refresh adds the locals of the function in scope.
    const RunResult on = RunDbrplay("--setting 'Extensions\\Autowatch Local Variables=1' \"" + file + "\"");
    EXPECT_EQ(on.status, 0) << on.err;
    EXPECT_EQ(on.out, "glob = 0x0\nglob = 0x0\nLOC = 0x0\n");
}

TEST(DbrPlay, SizesThatWouldWrapEndThePlayWithTheirError)
{
    const std::string negative = "The specified value is negative.";
    const std::string tooLarge = "The specified value is too large";
    const std::string saved = WriteCommandFile("wrapped.bin", "");
    fs::remove(saved);
    const std::string cases[][2] = {
        {"CHECKSUM 0 100000001", tooLarge}, {"CHECKSUM 0 -FFFF", negative},       {"CHECKSUM 0 -1", negative},
        {"CHECKSUM 0 0-1", negative},       {"DUMP 0 -1", negative},
        {"FILL 0 100000001 0", tooLarge},   {"SAVE \"" + saved + "\" 0 -1 B", negative},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        const std::string file = WriteCommandFile("wrap.dbr", c[0] + "\nECHO not reached\n");
        const RunResult run = RunDbrplay("\"" + file + "\"");
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err.rfind(c[1], 0), 0u) << run.err;
        EXPECT_EQ(run.out.find("not reached"), std::string::npos) << run.out;
    }
    EXPECT_FALSE(fs::exists(saved));
}

// Numbers past what their argument holds, and regions past the top of memory, end the play with
// their message instead of running as the small number or the region at the bottom they wrapped to.
TEST(DbrPlay, NumbersAndRegionsThatWouldWrapEndThePlayWithTheirMessage)
{
    const std::string tooLarge = "The specified value is too large";
    const std::string missing = "Operand missing";
    const std::string saved = WriteCommandFile("twelve.bin", "");
    fs::remove(saved);
    const std::string cases[][2] = {
        {"DEFINE xs 100\nWATCH xs %U08[4294967297]", tooLarge},
        {"DEFINE xs 100\nWATCH xs %U08[3][4294967296]", tooLarge},
        {"DEFINE xs 100\nWATCH xs %U08:4294967297@0", tooLarge},
        {"DELAY 4294967297", tooLarge},
        {"RADIX 4294967306", tooLarge},
        {"FILL D:FFFF 2 55", "FILL D:FFFF 2 runs past the top of memory, FFFF"},
        {"CHECKSUM D:FFFF 2", "CHECKSUM D:FFFF 2 runs past the top of memory, FFFF"},
        {"SAVE \"" + saved + "\" 0 1+ B", missing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        const std::string file = WriteCommandFile("wrap.dbr", c[0] + "\nECHO not reached\n");
        const RunResult run = RunDbrplay("\"" + file + "\"");
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err.rfind(c[1], 0), 0u) << run.err;
        EXPECT_EQ(run.out.find("not reached"), std::string::npos) << run.out;
    }
    EXPECT_FALSE(fs::exists(saved));
    // On the simulated 8051 a memory ends where the chip's does: internal RAM at FF.
    const std::string ram = WriteCommandFile("ram.dbr", "FILL 0:F0 10 55\nFILL 0:FF 2 55\nECHO not reached\n");
    const RunResult onChip = RunDbrplay("--front 8051 \"" + ram + "\"");
    EXPECT_EQ(onChip.status, 1);
    EXPECT_EQ(onChip.err.rfind("FILL 0:FF 2 runs past the top of internal RAM, 0:FF", 0), 0u) << onChip.err;
    EXPECT_EQ(onChip.out.find("not reached"), std::string::npos) << onChip.out;
    // A size below zero only on the way is worked out whole.
    const std::string file = WriteCommandFile("sum.dbr", "FILL 0 3 1\nCHECKSUM 0 1-2+3\n");
    const RunResult run = RunDbrplay("\"" + file + "\"");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("Checksum on 0 1-2+3 is 0002"), std::string::npos) << run.out;
}

// A program started with its standard output in a file or a pipe, its command file loading a FIFO the
// test writes.
class PlayerUnderSignal {
public:
    // `options` go before the command file. The program starts with SIGUSR1 and `alsoBlocked`
    // blocked and SIGPIPE and `alsoIgnored` ignored, as a parent may leave them, which the programs
    // it starts must not inherit.
    PlayerUnderSignal(const std::string& commandFile, bool outputToPipe, const std::string& outputFile,
                      const std::vector<std::string>& options = {}, const std::vector<int>& alsoBlocked = {},
                      const std::vector<int>& alsoIgnored = {})
    {
        int pipeEnds[2] = {-1, -1};
        if (outputToPipe && ::pipe(pipeEnds) != 0)
            return;
        std::vector<std::string> words{"dbrplay"};
        words.insert(words.end(), options.begin(), options.end());
        words.push_back(commandFile);
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        m_pid = ::fork();
        if (m_pid == 0) {
            if (outputToPipe)
                ::close(pipeEnds[0]);
            const int out = outputToPipe ? pipeEnds[1] : ::open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int err = ::open("/dev/null", O_WRONLY);
            ::dup2(out, 1);
            ::dup2(err, 2);
            sigset_t blocked;
            sigemptyset(&blocked);
            sigaddset(&blocked, SIGUSR1);
            for (const int signalNumber : alsoBlocked)
                sigaddset(&blocked, signalNumber);
            ::sigprocmask(SIG_SETMASK, &blocked, nullptr);
            ::signal(SIGPIPE, SIG_IGN);
            for (const int signalNumber : alsoIgnored)
                ::signal(signalNumber, SIG_IGN);
            ::execv(DEBRIX_BIN_DIR "/dbrplay", argv.data());
            ::_exit(127);
        }
        if (outputToPipe) {
            ::close(pipeEnds[1]);
            m_output = pipeEnds[0];
        }
    }
    ~PlayerUnderSignal()
    {
        if (m_output >= 0)
            ::close(m_output);
    }
    pid_t Pid() const { return m_pid; }
    // True once the program has ended; its wait status in `status`.
    bool Ended(int& status)
    {
        if (m_ended)
            return status = m_status, true;
        if (::waitpid(m_pid, &m_status, WNOHANG) != m_pid)
            return false;
        m_ended = true;
        status = m_status;
        return true;
    }
    // Ends it (SIGKILL) and waits for it, unless it has ended.
    void Kill()
    {
        int status = 0;
        if (Ended(status))
            return;
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, &m_status, 0);
        m_ended = true;
    }
    // True once the pipe holds all it can take: a program writing on is blocked in its write.
    bool PipeIsFull() const
    {
        int held = 0;
        const int capacity = ::fcntl(m_output, F_GETPIPE_SZ);
        return capacity > 0 && ::ioctl(m_output, FIONREAD, &held) == 0 && held >= capacity;
    }
    // What it wrote into its pipe, to the end.
    std::string PipeOutput()
    {
        std::string text;
        char buffer[4096];
        for (ssize_t got; (got = ::read(m_output, buffer, sizeof buffer)) > 0;)
            text.append(buffer, static_cast<size_t>(got));
        return text;
    }

private:
    pid_t m_pid = -1;
    int m_output = -1;
    bool m_ended = false;
    int m_status = 0;
};

// Ended from outside in a long stretch without a wait (a LOAD that reads on and on), the runner
// writes out what it buffered and ends as the signal asks.
TEST(DbrPlay, EndedFromOutsideItWritesOutWhatItHoldsAndEndsAsSignalled)
{
    struct Case {
        const char* name;
        int signalNumber;
        bool outputToPipe;
    };
    const Case cases[] = {
        {"Ctrl+C, output in a pipe", SIGINT, true},
        {"SIGTERM, output in a file", SIGTERM, false},
        {"hang-up, output in a file", SIGHUP, false},
    };
    // Only hang guards: each step goes on as soon as the program has done its part.
    const auto deadline = [] { return std::chrono::steady_clock::now() + std::chrono::seconds(60); };
    ::signal(SIGPIPE, SIG_IGN);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string image = WriteCommandFile("image.fifo", "");
        fs::remove(image);
        ASSERT_EQ(::mkfifo(image.c_str(), 0600), 0);
        const std::string output = WriteCommandFile("signalled.out", "");
        const std::string file = WriteCommandFile(
            "signalled.dbr", "ECHO first\nECHO second\nLOAD \"" + image + "\" 0 B\nECHO not reached\n");
        PlayerUnderSignal player(file, c.outputToPipe, output);
        ASSERT_GT(player.Pid(), 0);
        // The FIFO opens once the LOAD reads it: the lines before it have run.
        int status = 0;
        int fifo = -1;
        for (const auto until = deadline(); fifo < 0 && std::chrono::steady_clock::now() < until;) {
            fifo = ::open(image.c_str(), O_WRONLY | O_NONBLOCK);
            if (fifo < 0 && !player.Ended(status))
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_GE(fifo, 0) << "the LOAD never opened its file";
        ASSERT_EQ(::kill(player.Pid(), c.signalNumber), 0);
        // More of the image until the program is gone: it reads on until it sees the request.
        const std::vector<char> zeros(4096, 0);
        bool ended = false;
        for (const auto until = deadline(); !ended && std::chrono::steady_clock::now() < until;) {
            if (::write(fifo, zeros.data(), zeros.size()) < 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            ended = player.Ended(status);
        }
        ::close(fifo);
        if (!ended) {
            ::kill(player.Pid(), SIGKILL);
            ::waitpid(player.Pid(), &status, 0);
            FAIL() << "the program did not end";
        }
        const std::string written = c.outputToPipe ? player.PipeOutput() : ReadFile(output);
        EXPECT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WIFSIGNALED(status) ? WTERMSIG(status) : 0, c.signalNumber);
        // The lines before the LOAD, then at most what the stopped LOAD says; never the line after it.
        EXPECT_EQ(written.rfind("first\nsecond\n", 0), 0u) << written;
        EXPECT_EQ(written.find("not reached"), std::string::npos) << written;
        fs::remove(image);
    }
}

// True once the process `pid` has ended: gone, or a zombie that nothing runs in any more.
bool ProcessHasEnded(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    if (!std::getline(stat, text))
        return true;
    const size_t close = text.rfind(')');
    return close != std::string::npos && close + 2 < text.size() && (text[close + 2] == 'Z' || text[close + 2] == 'X');
}

// A program the runner waits for (EX2, EX1) starts with no signal blocked or ignored, whatever the
// runner got from its own parent; asked to end while it waits, the runner ends the program and
// itself, and what it wrote before the wait is out.
TEST(DbrPlay, AProgramItWaitsForStartsWithDefaultSignalsAndEndsWhenTheRunnerIsAsked)
{
    const auto deadline = [] { return std::chrono::steady_clock::now() + std::chrono::seconds(60); };
    ::signal(SIGPIPE, SIG_IGN);
    const std::string pidFile = WriteCommandFile("ex1.pid", "");
    fs::remove(pidFile);
    // EX2 shows its own signals on the output; EX1 writes its id, then sleeps long.
    const std::string script = WriteCommandFile("ex1.sh", "#!/bin/sh\necho $$ > \"" + pidFile + ".tmp\"\nmv \"" +
                                                              pidFile + ".tmp\" \"" + pidFile + "\"\nexec sleep 100\n");
    fs::permissions(script, fs::perms::owner_all);
    const std::string file = WriteCommandFile("ex1.dbr", "ECHO before\nEX2\nEX1\nECHO not reached\n");
    PlayerUnderSignal player(file, true, "",
                             {"--setting", "Extensions\\Run For EX1=" + script, "--setting",
                              "Extensions\\Run For EX2=grep -E ^Sig(Blk|Ign) /proc/self/status"});
    ASSERT_GT(player.Pid(), 0);
    int status = 0;
    bool started = false;
    for (const auto until = deadline(); !started && !player.Ended(status) && std::chrono::steady_clock::now() < until;) {
        started = fs::exists(pidFile);
        if (!started)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (!started) {
        player.Kill();
        FAIL() << "the program never started";
    }
    const pid_t program = static_cast<pid_t>(std::stol(ReadFile(pidFile)));

    ASSERT_EQ(::kill(player.Pid(), SIGTERM), 0);
    bool ended = false;
    for (const auto until = deadline(); !ended && std::chrono::steady_clock::now() < until;) {
        ended = player.Ended(status);
        if (!ended)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const bool programEnded = ProcessHasEnded(program);
    if (!ended || !programEnded) {
        player.Kill();
        ::kill(program, SIGKILL);
    }
    ASSERT_TRUE(ended) << "the runner did not end";
    EXPECT_TRUE(programEnded) << "the program it waited for runs on";
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WIFSIGNALED(status) ? WTERMSIG(status) : 0, SIGTERM);
    // The pane line written before each wait, then EX2's lines; never the line after EX1.
    const std::string output = player.PipeOutput();
    EXPECT_EQ(output.rfind("before", 0), 0u) << output;
    EXPECT_NE(output.find("SigBlk:\t0000000000000000\nSigIgn:\t0000000000000000\n"), std::string::npos) << output;
    EXPECT_EQ(output.find("not reached"), std::string::npos) << output;
}

// With its output in a pipe nobody reads, the runner is blocked in a write; asked to end, it ends
// all the same, as the signal asks.
TEST(DbrPlay, EndsWhenAskedWhileItsOutputPipeIsFull)
{
    const auto deadline = [] { return std::chrono::steady_clock::now() + std::chrono::seconds(60); };
    std::string lines;
    for (int i = 0; i < 5000; ++i)
        lines += "ECHO " + std::string(200, 'x') + "\n";
    const std::string file = WriteCommandFile("full.dbr", lines);
    for (int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signalNumber);
        PlayerUnderSignal player(file, true, "");
        ASSERT_GT(player.Pid(), 0);
        int status = 0;
        bool full = false;
        for (const auto until = deadline(); !full && !player.Ended(status) && std::chrono::steady_clock::now() < until;) {
            full = player.PipeIsFull();
            if (!full)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (!full) {
            player.Kill();
            FAIL() << "the pipe never filled";
        }
        ASSERT_EQ(::kill(player.Pid(), signalNumber), 0);
        bool ended = false;
        for (const auto until = deadline(); !ended && std::chrono::steady_clock::now() < until;) {
            ended = player.Ended(status);
            if (!ended)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (!ended) {
            player.Kill();
            FAIL() << "the runner did not end";
        }
        EXPECT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WIFSIGNALED(status) ? WTERMSIG(status) : 0, signalNumber);
    }
}

// A script run as an extension program that leaves a child of its own running in the background
// and waits for it; the runner is then asked to end by `signalNumber`.
struct ScriptedExtensionEnd {
    bool runnerEnded = false;
    int runnerStatus = 0;
    pid_t script = -1;
    pid_t background = -1;
    bool scriptEnded = false;
    bool backgroundEnded = false;
    std::vector<int> leftInGroup;       // processes of the script's group still running
    std::string runnerSignalMasks;      // the runner's SigBlk and SigIgn lines while it waited
};

// The processes of the group `groupId` that still run (zombies left out), read from /proc.
std::vector<int> RunningInGroup(pid_t groupId)
{
    std::vector<int> members;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream file(entry.path() / "stat");
        std::string stat;
        if (!std::getline(file, stat))
            continue;
        const size_t close = stat.rfind(')');
        char state = 0;
        int parent = 0;
        int group = 0;
        if (close != std::string::npos && std::sscanf(stat.c_str() + close + 1, " %c %d %d", &state, &parent, &group) == 3 &&
            group == groupId && state != 'Z' && state != 'X')
            members.push_back(std::stoi(name));
    }
    return members;
}

ScriptedExtensionEnd EndRunnerDuringScript(int signalNumber, const std::vector<int>& blocked,
                                           const std::vector<int>& ignored)
{
    ScriptedExtensionEnd result;
    const auto deadline = [] { return std::chrono::steady_clock::now() + std::chrono::seconds(60); };
    ::signal(SIGPIPE, SIG_IGN);
    const std::string pidFile = WriteCommandFile("group.pid", "");
    fs::remove(pidFile);
    const std::string script = WriteCommandFile(
        "group.sh", "#!/bin/sh\nsleep 41.5 &\necho \"$$ $!\" > \"" + pidFile + ".tmp\"\nmv \"" + pidFile + ".tmp\" \"" +
                        pidFile + "\"\nwait\n");
    fs::permissions(script, fs::perms::owner_all);
    const std::string file = WriteCommandFile("group.dbr", "ECHO before\nEX1\nECHO not reached\n");
    PlayerUnderSignal player(file, true, "", {"--setting", "Extensions\\Run For EX1=" + script}, blocked, ignored);
    if (player.Pid() <= 0)
        return result;
    bool started = false;
    for (const auto until = deadline();
         !started && !player.Ended(result.runnerStatus) && std::chrono::steady_clock::now() < until;) {
        started = fs::exists(pidFile);
        if (!started)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (!started) {
        player.Kill();
        return result;
    }
    std::istringstream(ReadFile(pidFile)) >> result.script >> result.background;
    {
        std::ifstream status("/proc/" + std::to_string(player.Pid()) + "/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("SigBlk:", 0) == 0 || line.rfind("SigIgn:", 0) == 0)
                result.runnerSignalMasks += line + "\n";
    }
    ::kill(player.Pid(), signalNumber);
    for (const auto until = deadline(); !result.runnerEnded && std::chrono::steady_clock::now() < until;) {
        result.runnerEnded = player.Ended(result.runnerStatus);
        if (!result.runnerEnded)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    result.scriptEnded = ProcessHasEnded(result.script);
    result.backgroundEnded = ProcessHasEnded(result.background);
    result.leftInGroup = RunningInGroup(result.script);
    // Nothing of the test outlives it, whatever the runner did.
    player.Kill();
    if (result.script > 1 && !result.scriptEnded)
        ::kill(result.script, SIGKILL);
    if (result.background > 1 && !result.backgroundEnded)
        ::kill(result.background, SIGKILL);
    return result;
}

// Asked to end while it waits for an extension program that is a script, the runner ends all the
// script started too: nothing is left running with no one to end it.
TEST(DbrPlay, EndedWhileAScriptRunsItEndsWhatTheScriptStarted)
{
    for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signalNumber);
        const ScriptedExtensionEnd run = EndRunnerDuringScript(signalNumber, {}, {});
        ASSERT_GT(run.background, 0) << "the script never started";
        ASSERT_TRUE(run.runnerEnded) << "the runner did not end";
        EXPECT_EQ(WIFSIGNALED(run.runnerStatus) ? WTERMSIG(run.runnerStatus) : 0, signalNumber);
        EXPECT_TRUE(run.scriptEnded) << "the script runs on";
        EXPECT_TRUE(run.backgroundEnded) << "the script's background sleep runs on";
        EXPECT_TRUE(run.leftInGroup.empty()) << run.leftInGroup.size() << " left in the script's group";
    }
}

// Started with the end signals blocked, as a parent may leave them, the runner takes them all the
// same; an ignored one stays ignored.
TEST(DbrPlay, StartedWithTheEndSignalsBlockedItStillEndsWhenAsked)
{
    struct Case {
        const char* name;
        int signalNumber;
        std::vector<int> blocked;
        std::vector<int> ignored;
    };
    const Case cases[] = {
        {"TERM blocked", SIGTERM, {SIGTERM}, {}},
        {"INT, TERM and HUP blocked, INT sent", SIGINT, {SIGINT, SIGTERM, SIGHUP}, {}},
        {"INT, TERM and HUP blocked, HUP sent", SIGHUP, {SIGINT, SIGTERM, SIGHUP}, {}},
        {"TERM blocked, HUP ignored", SIGTERM, {SIGTERM, SIGHUP}, {SIGHUP}},
    };
    const auto bit = [](int signalNumber) { return 1ull << (signalNumber - 1); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScriptedExtensionEnd run = EndRunnerDuringScript(c.signalNumber, c.blocked, c.ignored);
        ASSERT_GT(run.background, 0) << "the script never started";
        EXPECT_TRUE(run.runnerEnded) << "the runner did not end";
        EXPECT_EQ(WIFSIGNALED(run.runnerStatus) ? WTERMSIG(run.runnerStatus) : 0, c.signalNumber);
        // The main thread's masks while the script ran: the signals it takes unblocked, the ignored
        // one still ignored.
        unsigned long long blockedMask = 0;
        unsigned long long ignoredMask = 0;
        const std::string masks = run.runnerSignalMasks;
        ASSERT_EQ(std::sscanf(masks.c_str(), "SigBlk: %llx SigIgn: %llx", &blockedMask, &ignoredMask), 2) << masks;
        for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
            const bool ignored = std::find(c.ignored.begin(), c.ignored.end(), signalNumber) != c.ignored.end();
            EXPECT_EQ((ignoredMask & bit(signalNumber)) != 0, ignored) << signalNumber;
            if (!ignored) {
                EXPECT_EQ(blockedMask & bit(signalNumber), 0u) << signalNumber << " is still blocked";
            }
        }
    }
}

}  // namespace
