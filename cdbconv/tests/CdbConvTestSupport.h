#pragma once
// Helpers of the tests that run CDB2DBR and sdcc as programs.
#include <filesystem>
#include <string>
#include <vector>

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

struct ProgramRun {
    int exitCode;   // -1 when the program did not end normally
    std::string out;
    std::string err;
};

// Runs a shell command line in folder, capturing standard output and standard error.
ProgramRun RunIn(const std::filesystem::path& folder, const std::string& commandLine);
std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::string& text);
// The built converter.
std::string ConverterPath();
// Quotes a path for the shell.
std::string Quoted(const std::filesystem::path& path);

// True when sdcc can be run (tests that build with it skip otherwise).
bool SdccInstalled();
// Compiles `sources` (copied from the test data folder) with `sdcc -mmcs51 --debug` and `flags`, links
// them into prog.ihx in `folder` and converts prog.cdb. Fails the test (fatally) when a step fails;
// wrap the call in ASSERT_NO_FATAL_FAILURE. `convert` gets the converter's run.
void BuildWithSdccAndConvert(const std::filesystem::path& folder, const std::vector<std::string>& sources,
                             const std::string& flags, ProgramRun& convert);
