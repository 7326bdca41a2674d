// The memory window while the simulated 8051 runs flat out: an sdcc-built CRC-32 program (it spins
// in finish() when done) runs through the whole debugger, first with no window, then with a memory
// window on internal RAM, "Update after run" on and the timed refresh every second, while a key
// press is posted to the window every 20 ms. Counters:
//   base_ips, window_ips  simulated instructions per second without and with the window;
//   speed_ratio           window_ips / base_ips (at least 0.90 wanted);
//   key_max_ms, key_p99_ms  how long a posted key waited before the window handled it (under 50 wanted);
//   tick_max_ms           the longest timed refresh (read and repaint) on the user-interface thread.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "debugger/app/frame/CMainFrame.h"
#include "debugger/app/ui/panes/DMemView.h"
#include "debugger/app/ui/frame/DebuggerWindows.h"
#include "debugger/core/HeadlessFrameUi.h"
#include "debugger/target/DModel.h"
#include "front51/DSim51Comm.h"
#include "front51/Debrix51App.h"
#include "grlib/GrProfileStore.h"
#include "platform/Clock.h"

namespace {

constexpr int kRunMs = 4000;
constexpr int kKeyEveryMs = 20;
constexpr int kRefreshEveryMs = 1000;

class BenchWindow : public DebuggerWindow {
public:
    explicit BenchWindow(CMainFrame& frame) : m_frame(frame) {}
    CMainFrame& Frame() override { return m_frame; }
    QWidget* Widget() override { return nullptr; }
    int IssueCommand(const std::string& line, bool) override { return m_frame.InterpretCommand(line.c_str()); }
    void ForwardKeyToCommandBar(QKeyEvent*) override {}

private:
    CMainFrame& m_frame;
};

// The debugger on the simulated 8051 with the benchmark program loaded.
struct Session {
    GrMemoryProfileStore profile;
    HeadlessFrameUi ui{[](const std::string&) {}, [](const std::string&) {}};
    CDebrix51App app;
    std::unique_ptr<CMainFrame> frame;
    bool ok = false;

    Session()
    {
        GrProfileStore::SetCurrent(&profile);
        ok = std::filesystem::exists(MEMWINDOW_BENCH_PROGRAM) && app.BuildTargetModel() == 0 &&
             app.CreateDefaultInterface() == 0;
        frame = std::make_unique<CMainFrame>(ui, app, platform::TheSystemClock());
        app.AttachFrame(*frame);
        ok = ok && app.OpenAndSynchronise(*frame, true) == 0;
        ok = ok && Run(std::string("LOAD ") + MEMWINDOW_BENCH_PROGRAM) == 0;
    }
    ~Session()
    {
        app.Shutdown();
        frame.reset();
        GrProfileStore::SetCurrent(nullptr);
    }
    int Run(const std::string& line)
    {
        const int rc = frame->InterpretCommand(line.c_str());
        ui.PumpPosted();
        return rc;
    }
    uint64_t Instructions()
    {
        DSim51Simulator& simulator = static_cast<DSim51Comm&>(DModel::TargetComm()).Simulator();
        return simulator.Core().WithLock([&] { return simulator.Cpu().Instructions(); });
    }
    // Runs the program for kRunMs with the event loop turning; instructions per second.
    double RunFlatOut(const std::function<void()>& during)
    {
        if (Run("GO") != 0)
            return 0;
        QElapsedTimer clock;
        const uint64_t start = Instructions();
        clock.start();
        during();
        QEventLoop loop;
        QTimer::singleShot(kRunMs, &loop, &QEventLoop::quit);
        loop.exec();
        const uint64_t done = Instructions() - start;
        const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
        Run("HALT");
        return static_cast<double>(done) / seconds;
    }
};

// Records when each posted key reaches the data area.
class KeyClock : public QObject {
public:
    std::vector<double> waitsMs;
    QElapsedTimer posted;
    bool pending = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && pending) {
            waitsMs.push_back(static_cast<double>(posted.nsecsElapsed()) / 1e6);
            pending = false;
        }
        return false;
    }
};

void BM_MemoryWindowWhileSimulatorRunsFlatOut(benchmark::State& state)
{
    Session session;
    if (!session.ok) {
        state.SkipWithError("no benchmark program or no simulated 8051 (sdcc was not found at configure time)");
        return;
    }
    double base = 0;
    double withWindow = 0;
    double tickMaxMs = 0;
    KeyClock keys;
    for (auto _ : state) {
        base = session.RunFlatOut([] {});

        BenchWindow window(*session.frame);
        DMemView view(window);
        view.resize(900, 600);
        view.show();
        view.UpdateAfterRunBox()->setChecked(true);
        session.Run("MEM 0:0");
        view.RefreshNow();
        view.DataArea()->setFocus();
        view.DataArea()->installEventFilter(&keys);
        QTimer refresh;
        QObject::connect(&refresh, &QTimer::timeout, [&] {
            QElapsedTimer tick;
            tick.start();
            view.TimerTick();
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            tickMaxMs = std::max(tickMaxMs, static_cast<double>(tick.nsecsElapsed()) / 1e6);
        });
        QTimer typing;
        QObject::connect(&typing, &QTimer::timeout, [&] {
            if (keys.pending)
                return;
            keys.pending = true;
            keys.posted.start();
            QCoreApplication::postEvent(view.DataArea(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier));
        });
        withWindow = session.RunFlatOut([&] {
            refresh.start(kRefreshEveryMs);
            typing.start(kKeyEveryMs);
        });
        refresh.stop();
        typing.stop();
        // The stop rereads ("Update after run").
        view.UpdatePane(ViewNotice::Everything());
        state.SetIterationTime(2.0 * kRunMs / 1000.0);
    }
    std::vector<double> waits = keys.waitsMs;
    std::sort(waits.begin(), waits.end());
    state.counters["base_ips"] = base;
    state.counters["window_ips"] = withWindow;
    state.counters["speed_ratio"] = base > 0 ? withWindow / base : 0;
    state.counters["keys"] = static_cast<double>(waits.size());
    state.counters["key_max_ms"] = waits.empty() ? 0 : waits.back();
    state.counters["key_p99_ms"] = waits.empty() ? 0 : waits[waits.size() * 99 / 100];
    state.counters["tick_max_ms"] = tickMaxMs;
}
BENCHMARK(BM_MemoryWindowWhileSimulatorRunsFlatOut)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
