/*
 * Supplies the board tests with scratch files, repeatable random bytes, shell commands and a log
 * of progress calls. An image reaches the library through LoadImage, which writes it to the
 * scratch folder and has read_file load it. RecordProgress is handed to the library as its
 * callback and appends to the one list that ProgressCalls owns; that list lasts for the whole
 * process, so it must be cleared between tests.
 */
#include "FerruleTestSupport.h"

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>

#include "board/ferrule.h"

namespace board::testing {

ScratchFolder::ScratchFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "ferrule-test-XXXXXX").string();
    // mkdtemp overwrites the six X in place, so pattern holds the real folder name afterwards.
    if (mkdtemp(pattern.data()) == nullptr)
        ADD_FAILURE() << "no scratch folder: " << pattern;
    m_path = pattern;
}

ScratchFolder::~ScratchFolder()
{
    // With an error code remove_all reports a failure there instead of throwing out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

void WriteBytes(const std::string& path, const Bytes& bytes)
{
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(file.good()) << path;
}

Bytes ReadBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

Bytes RandomBytes(std::size_t count, uint32_t seed)
{
    // The standard fixes the sequence of mt19937, so a seed gives the same bytes on every
    // platform.
    std::mt19937 generator(seed);
    Bytes bytes(count);
    for (uint8_t& byte : bytes)
        byte = static_cast<uint8_t>(generator());
    return bytes;
}

CommandResult RunCommand(const std::string& command)
{
    CommandResult result;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return result;
    char chunk[4096];
    std::size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0)
        result.output.append(chunk, got);
    const int status = pclose(pipe);
    // A command ended by a signal has no exit code and keeps the -1.
    if (status != -1 && WIFEXITED(status))
        result.exitStatus = WEXITSTATUS(status);
    return result;
}

bool HasProgram(const std::string& name)
{
    return RunCommand("command -v " + name + " >/dev/null 2>&1").exitStatus == 0;
}

std::vector<std::pair<unsigned, unsigned>>& ProgressCalls()
{
    static std::vector<std::pair<unsigned, unsigned>> calls;
    return calls;
}

void RecordProgress(unsigned short done, unsigned short total)
{
    ProgressCalls().emplace_back(done, total);
}

void OnSimulatedBoard::LoadImage(const Bytes& image)
{
    const std::string path = m_scratch.Path("image.bin");
    WriteBytes(path, image);
    ASSERT_EQ(read_file(path.c_str()), image.size()) << get_LastError();
}

}  // namespace board::testing
