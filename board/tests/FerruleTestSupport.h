#pragma once
// Shared by the board tests: a fresh library on a simulated board, a scratch folder, file and process helpers.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "board/FerruleTesting.h"
#include "board/SimulatedBoard.h"

namespace board::testing {

using Bytes = std::vector<uint8_t>;

// A folder of its own for each test, removed afterwards.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    std::string Path(const std::string& name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

void WriteBytes(const std::string& path, const Bytes& bytes);
Bytes ReadBytes(const std::string& path);
Bytes RandomBytes(std::size_t count, uint32_t seed);

// Runs a shell command; its standard output and exit status (-1 when it did not end normally).
struct CommandResult {
    std::string output;
    int exitStatus = -1;
};
CommandResult RunCommand(const std::string& command);
bool HasProgram(const std::string& name);

// Every progress call of the library, in order.
std::vector<std::pair<unsigned, unsigned>>& ProgressCalls();
void RecordProgress(unsigned short done, unsigned short total);

// The library started afresh on a simulated board for each test.
class OnSimulatedBoard : public ::testing::Test {
protected:
    void SetUp() override
    {
        RestartLibrary(&m_board);
        ProgressCalls().clear();
    }
    void TearDown() override { RestartLibrary(nullptr); }

    // Puts bytes into the library's buffer the way a user does: through a file.
    void LoadImage(const Bytes& image);

    board::SimulatedBoard m_board;
    ScratchFolder m_scratch;
};

}  // namespace board::testing
