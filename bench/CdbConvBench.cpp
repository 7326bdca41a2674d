// Converts a generated debug file of 200,000 records (modules, functions, structures, symbols and
// their link and line records) and reports records per second: in memory, and as the CDB2DBR program
// beside awk splitting the same file into its fields. Both programs are timed by the CPU time of
// their own process.
#include "ChildProcess.h"
#include "cdbconv/CdbReader.h"
#include "cdbconv/CommandFileWriter.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Returns the file text; recordCount receives the number of records written.
std::string MakeCdb(int targetRecords, int& recordCount)
{
    std::string text;
    recordCount = 0;
    auto add = [&](const std::string& record) {
        text += record;
        text += '\n';
        ++recordCount;
    };
    int module = 0;
    unsigned address = 0x100;
    while (recordCount < targetRecords) {
        const std::string m = "mod" + std::to_string(module++);
        add("M:" + m);
        add("T:F" + m + "$rec[({0}S:S$next$0_0$0({3}DG,STrec:S),Z,0,0)({3}S:S$v$0_0$0({2}SI:U),Z,0,0)"
            "({5}S:S$f$0_0$0({1}SB0$3:U),Z,0,0)]");
        for (int f = 0; f < 10 && recordCount < targetRecords; ++f) {
            const std::string fn = "f" + std::to_string(f);
            add("F:G$" + m + fn + "$0_0$0({2}DF,SI:S),C,0,0,0,0,0");
            for (int l = 0; l < 5; ++l)
                add("S:L" + m + "." + m + fn + "$v" + std::to_string(l) + "$1_0$1({2}SI:S),E,0,0");
            for (int g = 0; g < 5; ++g)
                add("S:G$" + m + fn + "g" + std::to_string(g) + "$0_0$0({6}STrec:S),F,0,0");
        }
        for (int f = 0; f < 10; ++f) {
            const std::string fn = m + "f" + std::to_string(f);
            char hex[16];
            std::snprintf(hex, sizeof hex, "%X", address);
            add("L:G$" + fn + "$0$0:" + hex);
            for (int l = 0; l < 5; ++l)
                add("L:L" + m + "." + fn + "$v" + std::to_string(l) + "$1_0$1:" + std::to_string(30 + l));
            for (int g = 0; g < 5; ++g)
                add("L:G$" + fn + "g" + std::to_string(g) + "$0_0$0:" + hex);
            add("L:C$" + m + ".c$" + std::to_string(10 + f) + "$1_0$1:" + hex);
            address += 0x20;
            std::snprintf(hex, sizeof hex, "%X", address - 1);
            add("L:XG$" + fn + "$0$0:" + hex);
        }
    }
    return text;
}

void BM_ConvertCdb(benchmark::State& state)
{
    int recordCount = 0;
    const std::string cdb = MakeCdb(static_cast<int>(state.range(0)), recordCount);
    for (auto _ : state) {
        std::ostringstream out, messages;
        CommandFileWriter writer(messages);
        writer.Attach(out);
        std::istringstream in(cdb);
        bool ok = ReadCdbRecords(in, writer) && writer.WriteSections();
        writer.WriteLine("LOAD bench.ihx");
        writer.Close();
        if (!ok) {
            state.SkipWithError("conversion failed");
            break;
        }
        benchmark::DoNotOptimize(out.str().size());
    }
    state.SetItemsProcessed(state.iterations() * recordCount);
    state.counters["records_per_second"] =
        benchmark::Counter(static_cast<double>(recordCount), benchmark::Counter::kIsIterationInvariantRate);
}

constexpr int kFileRecords = 200000;

// Each iteration runs awk over the file, then CDB2DBR on it; the converter's CPU time is the
// iteration's time. Alternating the two lets both see the same load on a shared machine.
void BM_Cdb2DbrProgramBesideAwk(benchmark::State& state)
{
    if (!ProgramInPath("awk")) {
        state.SkipWithError("awk is not installed");
        return;
    }
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("cdbconv-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string cdbPath = (folder / "bench.cdb").string();
    int recordCount = 0;
    {
        std::ofstream out(cdbPath, std::ios::binary | std::ios::trunc);
        out << MakeCdb(kFileRecords, recordCount);
    }
    // awk reads every record and splits it at the debug file's delimiters.
    const std::vector<std::string> awk = {"awk", "-F[$:(){},]", "{ n += NF } END { print n }", cdbPath};
    const std::vector<std::string> converter = {std::string(DEBRIX_BIN_DIR) + "/CDB2DBR", cdbPath};
    double awkSeconds = 0, converterSeconds = 0;
    for (auto _ : state) {
        const ChildRun awkRun = RunChild(awk);
        const ChildRun converterRun = RunChild(converter);
        if (!awkRun.ok || !converterRun.ok) {
            state.SkipWithError(awkRun.ok ? "CDB2DBR failed" : "awk failed");
            break;
        }
        state.SetIterationTime(converterRun.cpuSeconds);
        awkSeconds += awkRun.cpuSeconds;
        converterSeconds += converterRun.cpuSeconds;
    }
    const double iterations = static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * recordCount);
    if (iterations > 0 && awkSeconds > 0) {
        state.counters["awk_cpu_ms"] = 1000 * awkSeconds / iterations;
        state.counters["converter_cpu_ms"] = 1000 * converterSeconds / iterations;
        state.counters["converter_to_awk"] = converterSeconds / awkSeconds;
    }
    std::filesystem::remove_all(folder);
}

} // namespace

BENCHMARK(BM_ConvertCdb)->Arg(kFileRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cdb2DbrProgramBesideAwk)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_MAIN();
