// Debrix51's start-up and its command bar, offscreen on the simulated 8051 with a profile whose
// interface was chosen before (no first-start dialogs):
// - the program as a process, from exec to the end of its start-up command file (which quits): an
//   empty one, one that works the target, one that loads and runs an sdcc program;
// - in this process, the start-up sequence from its first step to a shown main window (this
//   includes the simulator's start pause of DSimComm::kStartPauseMs);
// - a line typed into the command box and dispatched with Enter while the simulated 8051 runs
//   flat out (the target must stay under 10 ms per line);
// - a 64 KB DUMP typed into the command box, against the same DUMP on the headless frame dbrplay
//   plays on and against dbrplay playing it as a process (the window may take at most twice as
//   long as dbrplay: it repaints per frame, not per line).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "../ChildProcess.h"
#include "debugger/app/frame/CMainFrame.h"
#include "debugger/app/frame/DStartupSequence.h"
#include "debugger/app/ui/frame/DCommandBar.h"
#include "debugger/app/ui/frame/DMainWindow.h"
#include "debugger/app/ui/frame/DQtStartupHost.h"
#include "debugger/core/HeadlessFrameUi.h"
#include "debugger/target/DComm.h"
#include "debugger/target/DModel.h"
#include "front51/Debrix51App.h"
#include "grlib/GrProfileStore.h"
#include "platform/Clock.h"

namespace {

namespace fs = std::filesystem;

const std::string kProgram = std::string(DEBRIX_BIN_DIR) + "/Debrix51";

fs::path WorkFolder()
{
    static const fs::path folder = [] {
        fs::path path = fs::temp_directory_path() / ("debrix51-bench-" + std::to_string(::getpid()));
        fs::create_directories(path / "config" / "Debrix");
        fs::create_directories(path / "runtime");
        fs::permissions(path / "runtime", fs::perms::owner_all);
        std::ofstream(path / "config" / "Debrix" / "Debrix51.conf") << "[Target]\nCommunicationsDLL=\nInterface=0\n";
        return path;
    }();
    return folder;
}

void WriteStartupFile(const std::string& text) { std::ofstream(WorkFolder() / "Debrix51.DBR") << text; }

void RunProcess(benchmark::State& state, const std::string& startupFile)
{
    WriteStartupFile(startupFile);
    for (auto _ : state) {
        const ChildRun run = RunChild({kProgram});
        if (!run.ok) {
            state.SkipWithError("Debrix51 failed");
            return;
        }
        state.SetIterationTime(run.wallSeconds);
    }
}

// From exec to a ready window whose start-up file just quits.
void BM_ProcessToReadyWindow(benchmark::State& state) { RunProcess(state, "QUIT\n"); }
BENCHMARK(BM_ProcessToReadyWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// From exec to the end of a start-up file that works the target: memory, registers, expressions,
// a fill and a checksum of the code memory, a step.
void BM_ProcessToEndOfStartupFile(benchmark::State& state)
{
    RunProcess(state,
               "FILL 0 FFFF 0\nDUMP 0 400\nREGISTER\nVALUE 3+4*2\nCHECKSUM 0 FFFF\nISTEP\nISTEP\nREGISTER\n"
               "DUMP 0 100\nQUIT\n");
}
BENCHMARK(BM_ProcessToEndOfStartupFile)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// From exec to the end of a start-up file that loads an sdcc program with its debug information
// (made by sdcc and CDB2DBR, as a user does) and runs it to a breakpoint at its end.
void BM_ProcessToEndOfProgramLoad(benchmark::State& state)
{
    const fs::path work = WorkFolder();
    const fs::path data = fs::path(DEBRIX_SOURCE_DIR) / "front51/tests/data";
    fs::copy_file(data / "records.c", work / "records.c", fs::copy_options::overwrite_existing);
    fs::copy_file(data / "console.h", work / "console.h", fs::copy_options::overwrite_existing);
    if (!ProgramInPath("sdcc") || !RunChild({"sdcc", "-mmcs51", "--debug", "records.c"}).ok ||
        !RunChild({std::string(DEBRIX_BIN_DIR) + "/CDB2DBR", "records.cdb"}).ok) {
        state.SkipWithError("sdcc or CDB2DBR missing");
        return;
    }
    RunProcess(state, "PLAY records.dbr\nBREAKPOINT finish\nGO\nWAITFORSTOP 60\nVALUE PC\nQUIT\n");
}
BENCHMARK(BM_ProcessToEndOfProgramLoad)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// A started Debrix51 in this process.
struct Session {
    GrMemoryProfileStore profile;
    std::unique_ptr<CDebrix51App> app;
    std::unique_ptr<DQtStartupHost> host;
    std::unique_ptr<DStartupSequence> sequence;
    bool started = false;

    Session()
    {
        profile.WriteString("Target", "CommunicationsDLL", "");
        profile.WriteInteger("Target", "Interface", 0);
        GrProfileStore::SetCurrent(&profile);
        app = std::make_unique<CDebrix51App>();
        app->SetStartupFolder(WorkFolder().string() + "/");
        app->SetProgramFolder(std::string(DEBRIX_BIN_DIR) + "/");
        host = std::make_unique<DQtStartupHost>(*app, platform::TheSystemClock(), "Debrix51");
        sequence = std::make_unique<DStartupSequence>(*app, *host, "Debrix51");
    }
    bool Start()
    {
        started = sequence->Start(kProgram, {});
        if (started) {
            host->Window()->show();
            QApplication::processEvents();
        }
        return started;
    }
    ~Session()
    {
        sequence->Shutdown();
        host->DestroyWindow();
        sequence.reset();
        host.reset();
        app.reset();
        GrProfileStore::SetCurrent(nullptr);
    }
};

void BM_StartupSequenceToShownWindow(benchmark::State& state)
{
    WriteStartupFile("");
    for (auto _ : state) {
        auto session = std::make_unique<Session>();
        if (!session->Start()) {
            state.SkipWithError("start-up ended");
            return;
        }
        // Shutting down is not part of the figure.
        state.PauseTiming();
        session.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartupSequenceToShownWindow)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_TypeAndDispatchWhileRunning(benchmark::State& state)
{
    WriteStartupFile("");
    Session session;
    if (!session.Start()) {
        state.SkipWithError("start-up ended");
        return;
    }
    DMainWindow& window = *session.host->Window();
    // The code memory is all NOP: the 8051 runs through it and round again, flat out.
    window.IssueCommand("FILL 0 FFFF 0", false);
    window.IssueCommand("GO 0", false);
    if (!DModel::TargetComm().IsRunning()) {
        state.SkipWithError("the target does not run");
        return;
    }
    QLineEdit* box = window.CommandBar().Box()->lineEdit();
    for (auto _ : state) {
        QTest::keyClicks(box, QStringLiteral("VALUE 1234+5678"));
        QTest::keyClick(box, Qt::Key_Return);
    }
    if (!DModel::TargetComm().IsRunning())
        state.SkipWithError("the target stopped");
    window.IssueCommand("HALT", false);
}

// 64 KB of code memory: 4096 lines of DUMP.
const char* const kDumpLine = "DUMP 0 FFFF";
constexpr int kDumpLineCount = 0x10000 / 16;

void BM_DumpTypedInCommandBox(benchmark::State& state)
{
    WriteStartupFile("");
    Session session;
    if (!session.Start()) {
        state.SkipWithError("start-up ended");
        return;
    }
    DMainWindow& window = *session.host->Window();
    QLineEdit* box = window.CommandBar().Box()->lineEdit();
    for (auto _ : state) {
        QTest::keyClicks(box, QString::fromLatin1(kDumpLine));
        QTest::keyClick(box, Qt::Key_Return);
        // The last frame's repaint belongs to the command.
        QApplication::processEvents();
    }
    if (window.Frame().DataText().GetLine(window.Frame().DataText().CurrentLine()).find("C:0FFF0  ") == std::string::npos)
        state.SkipWithError("the dump did not reach its end");
    state.counters["lines/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kDumpLineCount,
                                                   benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DumpTypedInCommandBox)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same DUMP as dbrplay --front 8051 plays it: the simulated 8051, the headless frame, the text
// of the Data pane to a file as dbrplay writes it to standard output.
void BM_DumpOnTheHeadlessFrame(benchmark::State& state)
{
    GrMemoryProfileStore profile;
    GrProfileStore::SetCurrent(&profile);
    std::FILE* out = std::fopen("/dev/null", "w");
    int errorBoxes = 0;
    {
        HeadlessFrameUi ui([out](const std::string& text) { std::fwrite(text.data(), 1, text.size(), out); },
                           [&errorBoxes](const std::string&) { ++errorBoxes; }, [out] { std::fflush(out); });
        CDebrix51App app;
        if (app.BuildTargetModel() != 0 || app.CreateChosenInterface([](const std::string&) {}) != 0) {
            state.SkipWithError("no simulated 8051");
        } else {
            CMainFrame frame(ui, app, platform::TheSystemClock());
            ui.WatchStore(frame.DataText());
            app.AttachFrame(frame);
            if (app.OpenAndSynchronise(frame, true) != 0)
                state.SkipWithError("the simulated 8051 did not open");
            for (auto _ : state) {
                frame.InterpretCommand(kDumpLine);
                ui.FlushPanes();
            }
            app.Shutdown();
        }
    }
    std::fclose(out);
    GrProfileStore::SetCurrent(nullptr);
    if (errorBoxes != 0)
        state.SkipWithError("the dump failed");
    state.counters["lines/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kDumpLineCount,
                                                   benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DumpOnTheHeadlessFrame)->Unit(benchmark::kMillisecond);

// dbrplay --front 8051 playing a file of that one DUMP, from exec to exit (start-up and the
// simulator's start pause included): the time a user compares the window with.
void BM_DumpInDbrplayProcess(benchmark::State& state)
{
    const fs::path file = WorkFolder() / "dump.dbr";
    std::ofstream(file) << kDumpLine << "\n";
    for (auto _ : state) {
        const ChildRun run = RunChild({std::string(DEBRIX_BIN_DIR) + "/dbrplay", "--front", "8051", file.string()});
        if (!run.ok) {
            state.SkipWithError("dbrplay failed");
            return;
        }
        state.SetIterationTime(run.wallSeconds);
    }
}
BENCHMARK(BM_DumpInDbrplayProcess)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK(BM_TypeAndDispatchWhileRunning)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const fs::path work = WorkFolder();
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString((work / "config").string()));
    qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString((work / "runtime").string()));
    fs::current_path(work);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::remove_all(work);
    return 0;
}
