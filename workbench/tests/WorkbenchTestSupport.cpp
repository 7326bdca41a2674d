/*
 * Gives workbench tests a recording user interface and a private folder on disk, plus helpers that
 * read and write whole files byte for byte. SetUp resets the process-wide state before it points
 * the start directory at the new folder and installs the recorder. TearDown takes these away
 * again, so nothing set by one test reaches the next.
 */
#include "WorkbenchTestSupport.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "platform/FileSave.h"
#include "workbench/IdeStartup.h"
#include "workbench/IniFile.h"
#include "workbench/WorkbenchPaths.h"

namespace fs = std::filesystem;

void RecordingWorkbenchUi::ShowMessage(const std::string& text, const std::string& title, Icon icon)
{
    messages.push_back({text, title, icon});
}

std::string RecordingWorkbenchUi::AskFileName(const FileDialogRequest& request)
{
    dialogs.push_back(request);
    if (dialogAnswers.empty())
        return "";
    // Answers leave in the order they were queued: with two queued, the third dialog gets "".
    std::string answer = dialogAnswers.front();
    dialogAnswers.pop_front();
    return answer;
}

std::vector<std::string> RecordingWorkbenchUi::MessageTexts() const
{
    std::vector<std::string> texts;
    for (const Message& message : messages)
        texts.push_back(message.text);
    return texts;
}

void WorkbenchTest::SetUp()
{
    ResetWorkbenchState();
    std::random_device random;
    // Two random numbers in the name keep test processes running at the same time apart.
    const fs::path folder = fs::temp_directory_path() /
                            ("workbench-test-" + std::to_string(random()) + "-" + std::to_string(random()));
    fs::create_directories(folder / "ini");
    m_folder = folder.string() + "/";
    SetStartDirectory(folder.string());
    SetWorkbenchUi(&ui);
}

void WorkbenchTest::TearDown()
{
    // The recorder is a member of the fixture, so the pointer to it must go before the fixture
    // does.
    SetWorkbenchUi(nullptr);
    platform::SetFileCommitHook({});
    ResetWorkbenchState();
    // With an error code remove_all does not throw, so a file that cannot be deleted does not fail
    // the test.
    std::error_code ignored;
    fs::remove_all(m_folder, ignored);
}

std::string WorkbenchTest::IniPath(const std::string& name) const
{
    return m_folder + "ini/" + name;
}

void WriteTextFile(const std::string& path, const std::string& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed ASSERT leaves only this function; the calling test goes on.
    ASSERT_TRUE(file.good()) << path;
}

std::string ReadTextFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

bool PathExists(const std::string& path)
{
    std::error_code ignored;
    return fs::exists(path, ignored);
}

std::string ShippedIniPath(const std::string& name)
{
    return std::string(DEBRIX_BIN_DIR) + "/ini/" + name;
}
