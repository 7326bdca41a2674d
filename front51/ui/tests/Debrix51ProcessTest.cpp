// Debrix51 as a real process, offscreen: a start-up command file whose capture matches what the
// headless runner prints for the same session.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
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

}  // namespace
