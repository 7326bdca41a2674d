// A DUMP of the whole 64 KB code memory of the simulated 8051 (4096 lines into the Data pane):
// - typed into Debrix51's command box and dispatched with Enter, offscreen, the Data tab in front;
// - the same DUMP in a command file played by dbrplay (the program's whole run, start-up included).
// The window may take at most twice dbrplay's time: the Data pane repaints once per frame, not
// once per line.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "../ChildProcess.h"
#include "debugger/app/frame/DStartupSequence.h"
#include "debugger/app/frame/CMainFrame.h"
#include "debugger/app/ui/frame/DCommandBar.h"
#include "debugger/app/ui/frame/DMainWindow.h"
#include "debugger/app/ui/frame/DQtStartupHost.h"
#include "front51/Debrix51App.h"
#include "grlib/GrProfileStore.h"
#include "grlib/GrTextLines.h"
#include "platform/Clock.h"

namespace {

namespace fs = std::filesystem;

constexpr char kDump[] = "DUMP 0 10000";

fs::path WorkFolder()
{
    static const fs::path folder = [] {
        fs::path path = fs::temp_directory_path() / ("dumpwindow-bench-" + std::to_string(::getpid()));
        fs::create_directories(path / "config");
        fs::create_directories(path / "runtime");
        fs::permissions(path / "runtime", fs::perms::owner_all);
        std::ofstream(path / "Debrix51.DBR") << "";
        std::ofstream(path / "dump.dbr") << kDump << "\n";
        return path;
    }();
    return folder;
}

void BM_DumpTypedInTheWindow(benchmark::State& state)
{
    GrMemoryProfileStore profile;
    profile.WriteString("Target", "CommunicationsDLL", "");
    profile.WriteInteger("Target", "Interface", 0);
    GrProfileStore::SetCurrent(&profile);
    {
        CDebrix51App app;
        app.SetStartupFolder(WorkFolder().string() + "/");
        app.SetProgramFolder(std::string(DEBRIX_BIN_DIR) + "/");
        DQtStartupHost host(app, platform::TheSystemClock(), "Debrix51");
        DStartupSequence sequence(app, host, "Debrix51");
        if (!sequence.Start(std::string(DEBRIX_BIN_DIR) + "/Debrix51", {})) {
            state.SkipWithError("start-up ended");
            GrProfileStore::SetCurrent(nullptr);
            return;
        }
        DMainWindow& window = *host.Window();
        window.resize(1000, 700);
        window.show();
        QApplication::processEvents();
        QLineEdit* box = window.CommandBar().Box()->lineEdit();
        for (auto _ : state) {
            QTest::keyClicks(box, QString::fromLatin1(kDump));
            QTest::keyClick(box, Qt::Key_Return);
            // What is left to paint belongs to the command's time.
            QApplication::processEvents();
        }
        // The Data store keeps its last 1000 lines: a DUMP that ran fills it.
        if (window.Frame().DataText().GetLineCount() < 1000)
            state.SkipWithError("the DUMP did not run");
        sequence.Shutdown();
        host.DestroyWindow();
    }
    GrProfileStore::SetCurrent(nullptr);
}
BENCHMARK(BM_DumpTypedInTheWindow)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_DumpPlayedByDbrplay(benchmark::State& state)
{
    const std::string file = (WorkFolder() / "dump.dbr").string();
    for (auto _ : state) {
        const ChildRun run = RunChild({std::string(DEBRIX_BIN_DIR) + "/dbrplay", "--front", "8051", file});
        if (!run.ok) {
            state.SkipWithError("dbrplay failed");
            return;
        }
        state.SetIterationTime(run.wallSeconds);
    }
}
BENCHMARK(BM_DumpPlayedByDbrplay)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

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
