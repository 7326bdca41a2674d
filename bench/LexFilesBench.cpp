// Reading and writing the workbench's ini files at a size users reach: a lexer of 2,000 words
// with help texts (four sections of 500, spread over the letters as real keywords are), saved and
// loaded by Vardel and read by Quorbel, and a project of 2,000 files saved and loaded.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "syntaxdef/LexFile.h"
#include "syntaxdef/LexSettings.h"
#include "syntaxdef/SectionModel.h"
#include "workbench/IdeLexer.h"
#include "workbench/ProjectInfo.h"

namespace fs = std::filesystem;

namespace {

constexpr int kSectionCount = 4;
constexpr int kWordsPerSection = 500;
constexpr int kProjectFileCount = 2000;

// A folder of its own under the system's temporary folder, removed at the end of the run.
class ScratchFolder {
public:
    ScratchFolder()
    {
        m_path = fs::temp_directory_path() / ("lexfiles_bench_" + std::to_string(fs::hash_value(fs::current_path())) +
                                              "_" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        fs::create_directories(m_path);
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        fs::remove_all(m_path, ignored);
    }
    // An absolute path, which the location rule leaves as it is.
    std::string File(const std::string& name) const { return (m_path / name).string(); }

private:
    fs::path m_path;
};

const ScratchFolder& Scratch()
{
    static const ScratchFolder folder;
    return folder;
}

void MakeLexerDefinition()
{
    ClearSectionModel();
    StartNewLexDefinition();
    for (int s = 0; s < kSectionCount; ++s) {
        const std::string section = "section" + std::to_string(s + 1);
        AddSection(section, static_cast<std::uint8_t>(s + 1), s % 2, 1, 1);
        for (int w = 0; w < kWordsPerSection; ++w) {
            const int n = s * kWordsPerSection + w;
            const std::string word = std::string(1, static_cast<char>('A' + n % 26)) + "W" + std::to_string(n);
            AddWord(section, word, "help text of " + word + "|" + word + " A,Rn  " + word + " A,#data", 0);
        }
    }
}

// The file the load benchmarks read: the definition above as Vardel saves it.
const std::string& SavedLexer()
{
    static const std::string path = [] {
        const std::string file = Scratch().File("saved.ini");
        MakeLexerDefinition();
        SaveLexFile(file, 0, "MAIN");
        return file;
    }();
    return path;
}

void BM_VardelSaveLexer2000WordsNewFile(benchmark::State& state)
{
    MakeLexerDefinition();
    const std::string file = Scratch().File("new.ini");
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove(file);
        state.ResumeTiming();
        if (!SaveLexFile(file, 0, "MAIN"))
            state.SkipWithError("the save failed");
    }
}
BENCHMARK(BM_VardelSaveLexer2000WordsNewFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_VardelSaveLexer2000WordsOverItself(benchmark::State& state)
{
    const std::string file = SavedLexer();
    MakeLexerDefinition();
    for (auto _ : state)
        if (!SaveLexFile(file, 0, "MAIN"))
            state.SkipWithError("the save failed");
}
BENCHMARK(BM_VardelSaveLexer2000WordsOverItself)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_VardelLoadLexer2000Words(benchmark::State& state)
{
    const std::string file = SavedLexer();
    for (auto _ : state)
        if (!LoadLexFile(file, 0, "MAIN"))
            state.SkipWithError("the load failed");
}
BENCHMARK(BM_VardelLoadLexer2000Words)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_QuorbelReadLexer2000Words(benchmark::State& state)
{
    const std::string file = SavedLexer();
    for (auto _ : state) {
        ClearKeywords();
        if (!ReadLexerSections(file, 0, "MAIN"))
            state.SkipWithError("the read failed");
    }
}
BENCHMARK(BM_QuorbelReadLexer2000Words)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ProjectSaveAndLoad2000Files(benchmark::State& state)
{
    const std::string file = Scratch().File("p.ide");
    CProjectInfo project;
    for (int n = 0; n < kProjectFileCount; ++n)
        project.AddFile("/home/user/firmware/src/module" + std::to_string(n) + ".c");
    // A small lexer: the project's lexer is read at every load, and its words add up in Quorbel.
    const std::string lexer = Scratch().File("small.ini");
    ClearSectionModel();
    StartNewLexDefinition();
    AddSection("opcodes", 1, 0, 0, 1);
    AddWord("opcodes", "MOV", "", 0);
    SaveLexFile(lexer, 0, "MAIN");
    project.SetLexFile(lexer);
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove(file);
        state.ResumeTiming();
        CProjectInfo loaded;
        if (!project.SaveProject(file) || !loaded.LoadProject(file) || loaded.Files().size() != kProjectFileCount)
            state.SkipWithError("the save or the load failed");
    }
}
BENCHMARK(BM_ProjectSaveAndLoad2000Files)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
