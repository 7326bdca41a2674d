// The watch pane over an opened array of 1,000 elements in external RAM of the simulated 8051:
// the refresh alone, and a whole ISTEP command, whose end of run refreshes the watches.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "debugger/app/frame/CMainFrame.h"
#include "debugger/app/panes/DWatchItem.h"
#include "debugger/app/panes/DWatchTree.h"
#include "debugger/app/panes/DWatchView.h"
#include "debugger/core/HeadlessFrameUi.h"
#include "front51/Debrix51App.h"
#include "grlib/GrProfileStore.h"
#include "platform/Clock.h"

namespace {

constexpr int kElements = 999;   // with the array's own entry: 1,000 items

// The 8051 front end on the simulated 8051 (its memory all zero: NOPs to step over) with a watch
// pane holding one opened array.
class Session {
public:
    Session() : m_ui([](const std::string&) {}, [](const std::string&) {})
    {
        GrProfileStore::SetCurrent(&m_profile);
        ok = m_app.BuildTargetModel() == 0 && m_app.CreateDefaultInterface() == 0;
        m_frame = std::make_unique<CMainFrame>(m_ui, m_app, platform::TheSystemClock());
        m_app.AttachFrame(*m_frame);
        ok = ok && m_app.OpenAndSynchronise(*m_frame, true) == 0;
        pane = &m_frame->Document().Watches();
        DMemoryWatchTree& tree = m_frame->Document().WatchTree();
        ok = ok && Run("DEFINE big d:100 %U16[" + std::to_string(kElements) + "]") == 0 && Run("WATCH big") == 0;
        if (ok) {
            DWatchItem* array = tree.EntryItem(tree.FirstChild(nullptr));
            ok = array && array->ExpandChildren(tree) == 0 && tree.EntryCount() == kElements + 1;
        }
    }
    ~Session()
    {
        pane = nullptr;
        m_app.Shutdown();
        m_frame.reset();
        GrProfileStore::SetCurrent(nullptr);
    }
    int Run(const std::string& line)
    {
        const int rc = m_frame->InterpretCommand(line.c_str());
        m_ui.PumpPosted();
        return rc;
    }

    bool ok = false;
    // The frame's document holds the watches.
    DWatchView* pane = nullptr;

private:
    GrMemoryProfileStore m_profile;
    HeadlessFrameUi m_ui;
    CDebrix51App m_app;
    std::unique_ptr<CMainFrame> m_frame;
};

void BM_WatchRefresh1000Items(benchmark::State& state)
{
    Session session;
    if (!session.ok) {
        state.SkipWithError("the session could not be set up");
        return;
    }
    for (auto _ : state)
        session.pane->RefreshAll();
    state.SetItemsProcessed(state.iterations() * (kElements + 1));
}
BENCHMARK(BM_WatchRefresh1000Items)->Unit(benchmark::kMillisecond);

void BM_StepWithWatchRefresh1000Items(benchmark::State& state)
{
    Session session;
    if (!session.ok) {
        state.SkipWithError("the session could not be set up");
        return;
    }
    for (auto _ : state) {
        if (session.Run("ISTEP") != 0) {
            state.SkipWithError("ISTEP failed");
            return;
        }
    }
}
BENCHMARK(BM_StepWithWatchRefresh1000Items)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
