// The source pane over the 8051 model: a 100,000-line C file whose every line has code (a NOP a
// line in the dummy target), opened in the pane and scrolled a line per step with a repaint each
// time; and the refresh after a source-line step: the program counter moves to the next line, the
// pane is brought to it (RefreshSourceView) and repainted with its markers. Each must stay well
// within a frame (16 ms); the step refresh within 20 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "debugger/app/frame/CDebrixApp.h"
#include "debugger/app/frame/CMainFrame.h"
#include "debugger/app/panes/DSourceViewModel.h"
#include "debugger/app/ui/panes/DSourceView.h"
#include "debugger/app/ui/frame/DebuggerWindows.h"
#include "debugger/core/HeadlessFrameUi.h"
#include "debugger/symbols/DSourceManager.h"
#include "debugger/target/DFakeComm.h"
#include "debugger/target/DModel.h"
#include "debugger/target/DTargetRegs.h"
#include "front51/Debrix51App.h"
#include "grlib/GrProfileStore.h"
#include "platform/Clock.h"

namespace {

// Sizes the generated file and also bounds the program counter in the step benchmark, so changing
// it moves both.
constexpr int kLines = 100000;

// Stands in for a main window so the pane can be built without one: commands go straight to the
// frame's interpreter, there is no widget to offer, and forwarded keys are dropped. It keeps only
// a reference, so the frame must outlive any use of it.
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

// One 8051 model, a 100,000-line file with a line record every 2 bytes, and the pane.
struct Setup {
    GrMemoryProfileStore profile;
    HeadlessFrameUi ui{[](const std::string&) {}, [](const std::string&) {}};
    CDebrix51App app;
    // Owned here; the model is handed only the raw pointer, so this object has to stay alive until
    // DModel::Kill() has run.
    std::unique_ptr<DFakeComm> comm;
    std::unique_ptr<CLibraryApp> services;
    std::unique_ptr<CMainFrame> frame;
    std::unique_ptr<BenchWindow> window;
    std::unique_ptr<DSourceView> view;
    std::filesystem::path file;

    Setup()
    {
        // Set before the model and frame are built, so that settings they look up come from this
        // in-memory store.
        GrProfileStore::SetCurrent(&profile);
        app.MakeTargetModel();
        comm = std::make_unique<DFakeComm>(DModel::Model().ProcessorType());
        comm->Open(ui);
        DModel::SetCommInterface(comm.get());
        services = std::make_unique<CLibraryApp>();
        frame = std::make_unique<CMainFrame>(ui, *services, platform::TheSystemClock());
        app.AddTargetCommands(frame->CommandTable());
        file = std::filesystem::temp_directory_path() / "debrix-sourcepane-bench.c";
        {
            std::ofstream out(file);
            for (int i = 1; i <= kLines; ++i)
                out << "\tcounter = counter + " << i << ";\t/* line " << i << " */\n";
        }
        DSourceManager& sources = DModel::SourceManager();
        sources.BeginFile(file.string().c_str(), true, MappedAddress(0, 0));
        sources.BeginFunction("main", true, true, MappedAddress(0, 0));
        for (int i = 1; i <= kLines / 2; ++i)
            sources.AddLine(i, MappedAddress(0, static_cast<uint32_t>(2 * (i - 1))));
        sources.EndFunction(true, MappedAddress(0, 0xFFFF));
        window = std::make_unique<BenchWindow>(*frame);
        view = std::make_unique<DSourceView>(*window);
        view->resize(800, 600);
    }
    ~Setup()
    {
        // Teardown runs from user to used: the pane goes before the frame it reaches through the
        // window, and the model before the comm it points to. The store is unset last among these
        // because the profile member dies after this body.
        view.reset();
        frame.reset();
        DModel::Kill();
        comm.reset();
        GrProfileStore::SetCurrent(nullptr);
        std::filesystem::remove(file);
    }
    // Renders synchronously into the caller's image, so the painting cost falls inside the timed
    // loop without the pane being shown on a screen.
    void Paint(QImage& image)
    {
        QPainter painter(&image);
        view->viewport()->render(&painter);
    }
};

void BM_OpenLargeSourceFile(benchmark::State& state)
{
    Setup setup;
    QImage image(800, 600, QImage::Format_RGB32);
    for (auto _ : state) {
        // Empties the text left by the previous iteration, so each pass fills the pane again.
        setup.frame->SourceText().Clear();
        setup.frame->SourceView().ShowFile(0);
        setup.view->UpdatePane(ViewNotice::Source(false));
        setup.Paint(image);
    }
}
BENCHMARK(BM_OpenLargeSourceFile)->Unit(benchmark::kMillisecond);

void BM_ScrollLargeSourceFileLineByLine(benchmark::State& state)
{
    Setup setup;
    setup.frame->SourceView().ShowFile(0);
    setup.view->UpdatePane(ViewNotice::Source(false));
    QImage image(800, 600, QImage::Format_RGB32);
    for (auto _ : state) {
        // When the pane reports that it did not scroll forward, it jumps back to the start, so the
        // loop can run for any number of iterations and still has a move to paint.
        if (!setup.view->ScrollBy(GrScrollModel::Code(GrScrollModel::kEndScroll, GrScrollModel::kLineForward)))
            setup.view->ScrollBy(GrScrollModel::Code(GrScrollModel::kEndScroll, GrScrollModel::kStart));
        setup.Paint(image);
    }
}
BENCHMARK(BM_ScrollLargeSourceFileLineByLine)->Unit(benchmark::kMicrosecond);

void BM_StepRefreshOfTheSourcePane(benchmark::State& state)
{
    Setup setup;
    setup.frame->SourceView().ShowFile(0);
    QImage image(800, 600, QImage::Format_RGB32);
    setup.frame->InterpretCommand("BREAKPOINT 10");
    uint32_t pc = 0;
    for (auto _ : state) {
        pc = (pc + 2) % static_cast<uint32_t>(kLines);
        DModel::Registers().SetExeAddress(MappedAddress(0, pc));
        // The register must already hold the new address here, since the refresh takes no argument
        // and brings the pane to the current program counter.
        setup.frame->RefreshSourceView();
        setup.view->UpdatePane(ViewNotice::Everything());
        setup.Paint(image);
    }
}
BENCHMARK(BM_StepRefreshOfTheSourcePane)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    // Qt reads this variable while QApplication is constructed, so it has to be set first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
