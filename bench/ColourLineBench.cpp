// Colouring a whole assembler file line by line, as the editor does when it draws every line of a
// 100,000-line (about 5 MB) source with the 8051 lexer that ships for new users.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "workbench/IdeLexer.h"
#include "workbench/IdeStartup.h"
#include "workbench/SyntaxColouring.h"

namespace {

constexpr int kLineCount = 100000;

// Lines as an 8051 source holds them: instructions with operands and comments, labels, data,
// a block comment now and then; about 50 bytes each.
std::vector<std::string> MakeSource()
{
    const char* patterns[] = {
        "loop%05d:\tmov\ta, #0FFh\t\t; load the mask and go on",
        "\tmovx\t@dptr, a\t\t\t; store it in external RAM",
        "\tdjnz\tr7, loop%05d\t\t; count down the inner loop",
        "\tcjne\ta, #'x', skip%05d\t; compare with the character",
        "\t.db\t\"text of line %05d\", 0x0D, 0x0A, 0",
        "/* block comment %05d starts here and goes on",
        "   still inside the block comment */ setb\tc",
        "\tanl\tP1, #0x0F\t\t\t; keep the low nibble of P1 x",
    };
    std::vector<std::string> lines;
    lines.reserve(kLineCount);
    char buffer[128];
    for (int i = 0; i < kLineCount; ++i) {
        std::snprintf(buffer, sizeof buffer, patterns[i % 8], i);
        lines.emplace_back(buffer);
    }
    return lines;
}

void BM_ColourLineWholeFile(benchmark::State& state)
{
    ResetWorkbenchState();
    if (!ReadLexerSections(WORKBENCH_DEFAULT_LEXER, 0, "MAIN")) {
        state.SkipWithError("the 8051 lexer did not load");
        return;
    }
    const std::vector<std::string> lines = MakeSource();
    std::size_t bytes = 0;
    for (const std::string& line : lines)
        bytes += line.size() + 1;
    std::vector<TextBlock> blocks;
    for (auto _ : state) {
        unsigned lineState = 0;
        std::size_t blockCount = 0;
        for (const std::string& line : lines) {
            blocks.clear();
            lineState = ColourLine(lineState, line, &blocks);
            blockCount += blocks.size();
        }
        benchmark::DoNotOptimize(blockCount);
    }
    state.SetItemsProcessed(state.iterations() * kLineCount);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
    state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_ColourLineWholeFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
