// Debrix51 as a real process, offscreen: a start-up command file whose capture matches what the
// headless runner prints for the same session.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

const std::string kBin = DEBRIX_BIN_DIR;

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

class Debrix51Process : public ::testing::Test {
protected:
    void SetUp() override
    {
        work = fs::temp_directory_path() / ("debrix51-" + std::to_string(::getpid()));
        fs::create_directories(work / "config" / "Debrix" / "lab");
        fs::create_directories(work / "runtime");
        fs::permissions(work / "runtime", fs::perms::owner_all);
        // The interface was chosen before: no first-start dialogs.
        const std::string profile = "[Target]\nCommunicationsDLL=\nInterface=0\n";
        WriteFile(work / "config" / "Debrix" / "Debrix51.conf", profile);
        WriteFile(work / "config" / "Debrix" / "lab" / "Debrix51.conf", profile);
        environment = "cd '" + work.string() + "' && export XDG_CONFIG_HOME='" + (work / "config").string() +
                      "' XDG_RUNTIME_DIR='" + (work / "runtime").string() + "' QT_QPA_PLATFORM=offscreen; ";
    }
    void TearDown() override { fs::remove_all(work); }
    int Run(const std::string& command) { return std::system((environment + command).c_str()); }
    // Starts a command in `folder` as a child of the test; the shell becomes the program (exec).
    pid_t Start(const fs::path& folder, const std::string& command)
    {
        const std::string line = environment + "cd '" + folder.string() + "' && exec " + command;
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::execl("/bin/sh", "sh", "-c", line.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        return pid;
    }
    // The exit status of a child started with Start.
    static int Wait(pid_t pid)
    {
        int status = 0;
        if (::waitpid(pid, &status, 0) != pid)
            return -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    // Waits until `file` exists (the running program made it) or the program `pid` has ended;
    // true for the file. The bound only guards against a program that hangs.
    static bool WaitForFile(const fs::path& file, pid_t pid)
    {
        for (int i = 0; i < 3000; ++i) {
            if (fs::exists(file))
                return true;
            int status = 0;
            if (::waitpid(pid, &status, WNOHANG) == pid)
                return fs::exists(file);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    std::string Program() const { return "'" + kBin + "/Debrix51' >>'" + (work / "log.txt").string() + "' 2>&1"; }

    fs::path work;
    std::string environment;
};

const char* kSession = "ECHO hello\nVALUE 3+4\nDUMP 0 20\nREGISTER\n";

TEST_F(Debrix51Process, StartupFileCaptureHoldsWhatTheHeadlessRunnerPrints)
{
    WriteFile(work / "session.dbr", kSession);
    WriteFile(work / "Debrix51.DBR", "CAPTURE \"out.cap\"\nPLAY session.dbr\nCAPTURE\nQUIT\n");
    ASSERT_EQ(Run("timeout 60 '" + kBin + "/Debrix51' >/dev/null 2>&1"), 0);
    ASSERT_EQ(Run("'" + kBin + "/dbrplay' --front 8051 session.dbr > headless.txt 2>&1"), 0);
    const std::string captured = ReadFile(work / "out.cap");
    const std::string headless = ReadFile(work / "headless.txt");
    ASSERT_FALSE(captured.empty());
    // The headless runner also prints the start-up's own lines before the session.
    EXPECT_NE(headless.find(captured), std::string::npos) << "captured:\n" << captured << "\nheadless:\n" << headless;
}

// The first instance keeps its capture open and waits; a second one started elsewhere with a
// relative file name hands it over as an absolute path and ends with status 0; the first plays it.
TEST_F(Debrix51Process, SecondInstanceForwardsItsFileAndEndsWithStatusZero)
{
    WriteFile(work / "Debrix51.DBR", "CAPTURE \"first.cap\"\nDUMP 0 10\n");
    fs::create_directories(work / "elsewhere" / "sub");
    WriteFile(work / "elsewhere" / "sub" / "forward.dbr", "DUMP 20 10\nCAPTURE\nQUIT\n");
    const pid_t first = Start(work, Program());
    ASSERT_TRUE(WaitForFile(work / "first.cap", first)) << ReadFile(work / "log.txt");
    const pid_t second = Start(work / "elsewhere", Program() + " sub/forward.dbr");
    EXPECT_EQ(Wait(second), 0);
    EXPECT_EQ(Wait(first), 0);
    const std::string captured = ReadFile(work / "first.cap");
    EXPECT_NE(captured.find("C:0000"), std::string::npos) << captured;
    EXPECT_NE(captured.find("C:0020"), std::string::npos) << captured;
}

// Twenty connections to the first instance's socket that send nothing hold up neither its window
// nor a second instance, whose file's name holds a quote, brackets and a blank: the first plays
// exactly that file (and runs no command hidden in its name). That the window reads no connection
// by waiting for it is shown on a clock that stands still in GrInstanceMessagesQtTest; here the
// real program serves the second while the idle ones are still open.
TEST_F(Debrix51Process, IdleConnectionsHoldUpNothingAndANameWithQuotesOpensThatFile)
{
    WriteFile(work / "Debrix51.DBR", "CAPTURE \"first.cap\"\nDUMP 0 10\n");
    const std::string name = "we\"ird ][quit][(1).dbr";
    fs::create_directories(work / "elsewhere");
    WriteFile(work / "elsewhere" / name, "DUMP 20 10\nCAPTURE\nQUIT\n");
    const pid_t first = Start(work, Program());
    ASSERT_TRUE(WaitForFile(work / "first.cap", first)) << ReadFile(work / "log.txt");
    fs::path socketPath;
    for (const fs::directory_entry& entry : fs::directory_iterator(work / "runtime")) {
        if (entry.path().extension() == ".socket")
            socketPath = entry.path();
    }
    ASSERT_FALSE(socketPath.empty());
    std::vector<int> idle;
    for (int i = 0; i < 20; ++i) {
        const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
        ASSERT_EQ(::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        idle.push_back(socket);
    }
    const pid_t second = Start(work / "elsewhere", Program() + " '" + name + "'");
    EXPECT_EQ(Wait(second), 0);
    EXPECT_EQ(Wait(first), 0);
    for (const int socket : idle)
        ::close(socket);
    const std::string captured = ReadFile(work / "first.cap");
    EXPECT_NE(captured.find("C:0020"), std::string::npos) << captured << ReadFile(work / "log.txt");
}

// A second instance with another settings name is a first instance of its own: it plays its own
// start-up file and quits while the other keeps running.
TEST_F(Debrix51Process, ADifferentSettingsNameRunsApart)
{
    WriteFile(work / "Debrix51.DBR", "CAPTURE \"first.cap\"\n");
    fs::create_directories(work / "lab");
    WriteFile(work / "lab" / "Debrix51.DBR", "CAPTURE \"lab.cap\"\nDUMP 40 10\nCAPTURE\nQUIT\n");
    WriteFile(work / "quit.dbr", "QUIT\n");
    const pid_t first = Start(work, Program());
    ASSERT_TRUE(WaitForFile(work / "first.cap", first)) << ReadFile(work / "log.txt");
    EXPECT_EQ(Run("cd lab && " + Program() + " -settings=lab"), 0);
    EXPECT_NE(ReadFile(work / "lab" / "lab.cap").find("C:0040"), std::string::npos);
    // The first is still there, and the same settings name still reaches it.
    EXPECT_EQ(::kill(first, 0), 0);
    EXPECT_EQ(Run(Program() + " quit.dbr"), 0);
    EXPECT_EQ(Wait(first), 0);
}

// A killed first instance leaves its lock file behind; the next start is a first instance again.
TEST_F(Debrix51Process, StartsAsFirstInstanceAfterTheFirstWasKilled)
{
    WriteFile(work / "Debrix51.DBR", "CAPTURE \"first.cap\"\n");
    const pid_t first = Start(work, Program());
    ASSERT_TRUE(WaitForFile(work / "first.cap", first)) << ReadFile(work / "log.txt");
    ASSERT_EQ(::kill(first, SIGKILL), 0);
    EXPECT_EQ(Wait(first), 128 + SIGKILL);
    WriteFile(work / "Debrix51.DBR", "CAPTURE \"again.cap\"\nDUMP 60 10\nCAPTURE\nQUIT\n");
    EXPECT_EQ(Run(Program()), 0);
    EXPECT_NE(ReadFile(work / "again.cap").find("C:0060"), std::string::npos) << ReadFile(work / "log.txt");
}

// The desktop entry opens command files of any case through the MIME type it names.
TEST(Debrix51Desktop, CommandFilesOfAnyCaseAreOfTheTypeTheEntryOpens)
{
    const fs::path source = DEBRIX_SOURCE_DIR;
    const std::string entry = ReadFile(source / "front51/ui/desktop/Debrix51.desktop");
    EXPECT_NE(entry.find("\nExec=Debrix51 %f\n"), std::string::npos);
    EXPECT_NE(entry.find("\nMimeType=application/x-debrix-command;\n"), std::string::npos);
    EXPECT_TRUE(fs::exists(fs::path(kBin) / "Debrix51"));
    const fs::path data = fs::temp_directory_path() / ("debrix51-mime-" + std::to_string(::getpid()));
    fs::create_directories(data / "mime" / "packages");
    fs::copy_file(source / "front51/ui/desktop/debrix-command.xml", data / "mime/packages/debrix-command.xml");
    ASSERT_EQ(std::system(("update-mime-database '" + (data / "mime").string() + "'").c_str()), 0);
    const char* const names[] = {"blink.dbr", "BLINK.DBR", "Blink.Dbr"};
    for (const char* name : names) {
        WriteFile(data / name, "ECHO hi\n");
        const std::string command = "XDG_DATA_HOME='" + data.string() + "' gio info -a standard::content-type '" +
                                    (data / name).string() + "' > '" + (data / "type.txt").string() + "' 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << name;
        EXPECT_NE(ReadFile(data / "type.txt").find("application/x-debrix-command"), std::string::npos)
            << name << ": " << ReadFile(data / "type.txt");
    }
    WriteFile(data / "notes.txt", "text\n");
    std::system(("XDG_DATA_HOME='" + data.string() + "' gio info -a standard::content-type '" +
                 (data / "notes.txt").string() + "' > '" + (data / "type.txt").string() + "' 2>&1")
                    .c_str());
    EXPECT_EQ(ReadFile(data / "type.txt").find("application/x-debrix-command"), std::string::npos);
    fs::remove_all(data);
}

}  // namespace
