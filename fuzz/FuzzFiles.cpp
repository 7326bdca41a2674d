/*
 * Turns fuzz input into real files in one temporary folder per process, made on first use, and
 * aborts the process when a checked property fails.
 */
#include "FuzzFiles.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "workbench/WorkbenchPaths.h"

namespace fs = std::filesystem;

namespace {

struct ScratchFolder {
    ScratchFolder()
    {
        path = (fs::temp_directory_path() / ("debrix-fuzz-" + std::to_string(std::random_device{}()))).string() + "/";
        fs::create_directories(path + "ini");
        SetStartDirectory(path);
    }
    ~ScratchFolder()
    {
        // With an error code remove_all reports a failure without throwing out of the destructor.
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    std::string path;
};

}  // namespace

const std::string& FuzzFolder()
{
    // Built by the first call and destroyed at normal exit.
    static const ScratchFolder folder;
    return folder.path;
}

std::string WriteFuzzFile(const std::string& name, const std::uint8_t* data, std::size_t size)
{
    const std::string path = FuzzFolder() + "ini/" + name;
    // Truncating keeps the tail of a longer earlier input out of the file.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}

void FuzzFailure(const std::string& text)
{
    std::fprintf(stderr, "fuzz property failed: %s\n", text.c_str());
    std::abort();
}
