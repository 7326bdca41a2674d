/*
 * Runs the converter and sdcc as real programs in temporary folders, so that tests can check exit
 * codes and output. RunIn does the central work: it has the shell send both output streams to
 * files and reads them back with ReadFile. BuildWithSdccAndConvert chains such runs to compile,
 * link and convert.
 */
#include "CdbConvTestSupport.h"

#include <gtest/gtest.h>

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
        // Answers false when the folder already exists, so a clash draws a new number instead of
        // sharing a folder.
        if (std::filesystem::create_directory(m_path))
            break;
    }
}

TempFolder::~TempFolder()
{
    // With an error code remove_all reports failure without throwing, which a destructor must not
    // do.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

std::string Quoted(const std::filesystem::path& path)
{
    std::string quoted = "'";
    for (char c : path.string()) {
        // A single quote cannot occur inside single quotes, so it closes them, adds an escaped
        // quote and reopens them: it's becomes 'it'\''s'.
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
    // commandLine goes to the shell as it is, so callers quote its paths themselves.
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

bool SdccInstalled()
{
    return std::system("command -v sdcc >/dev/null 2>&1") == 0;
}

void BuildWithSdccAndConvert(const std::filesystem::path& folder, const std::vector<std::string>& sources,
                             const std::string& flags, ProgramRun& convert)
{
    namespace fs = std::filesystem;
    std::string rels;
    for (const std::string& source : sources) {
        fs::copy_file(fs::path(DEBRIX_TEST_DATA_DIR) / source, folder / source);
        ProgramRun compile = RunIn(folder, "sdcc -mmcs51 --debug " + flags + " -c " + source);
        // A failed ASSERT leaves just this function; the caller runs on, with convert not filled
        // in.
        ASSERT_EQ(compile.exitCode, 0) << compile.out << compile.err;
        rels += " " + fs::path(source).replace_extension(".rel").string();
    }
    ProgramRun link = RunIn(folder, "sdcc -mmcs51 --debug " + flags + rels + " -o prog.ihx");
    ASSERT_EQ(link.exitCode, 0) << link.out << link.err;
    convert = RunIn(folder, Quoted(ConverterPath()) + " prog.cdb");
    ASSERT_EQ(convert.exitCode, 0) << convert.out;
}
