#include "CdbConvTestSupport.h"

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <sys/wait.h>

TempFolder::TempFolder()
{
    std::random_device random;
    for (;;) {
        m_path = std::filesystem::temp_directory_path() / ("cdbconv-" + std::to_string(random()));
        if (std::filesystem::create_directory(m_path))
            break;
    }
}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

std::string Quoted(const std::filesystem::path& path)
{
    std::string quoted = "'";
    for (char c : path.string()) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

ProgramRun RunIn(const std::filesystem::path& folder, const std::string& commandLine)
{
    const std::filesystem::path outFile = folder / ".run.out";
    const std::filesystem::path errFile = folder / ".run.err";
    std::string shell = "cd " + Quoted(folder) + " && " + commandLine + " >" + Quoted(outFile) + " 2>"
                        + Quoted(errFile);
    int status = std::system(shell.c_str());
    ProgramRun run;
    run.exitCode = (status != -1 && WIFEXITED(status)) ? WEXITSTATUS(status) : -1;
    run.out = ReadFile(outFile);
    run.err = ReadFile(errFile);
    std::filesystem::remove(outFile);
    std::filesystem::remove(errFile);
    return run;
}

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

std::string ConverterPath()
{
    return std::string(DEBRIX_BIN_DIR) + "/CDB2DBR";
}
