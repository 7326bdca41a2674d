// The text pane's paint: a full view of 60 lines out of a 1,000-line store of 300 columns, and
// scrolling a 100,000-line store one line per step, each step repainting the whole view. A
// step must stay well within one frame (16 ms). Paints go into a QImage on the offscreen platform.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>

#include <string>

#include "grlib/GrTextLines.h"
#include "grlib/ui/GrScrollView.h"

namespace {

constexpr int kVisibleLines = 60;

// Lines of 300 columns in the three colours, with tabs, as a mixed source and disassembly pane.
void FillStore(GrTextLines& store, int lineCount)
{
    for (int i = 0; i < lineCount; ++i) {
        if (i > 0)
            store.NewLine(-1);
        std::string line = i % 3 == 0 ? "\x02" : "\x01";
        line += "C:" + std::to_string(1000 + i) + "\t";
        while (line.size() < 200)
            line += "MOV A,#0FFh ";
        line += "\x03";
        while (line.size() < 302)
            line += "; comment ";
        store.Append(line.substr(0, 302));
    }
}

struct View {
    explicit View(int lineCount)
    {
        FillStore(store, lineCount);
        view.SetTextLines(&store);
        view.SetFollowEnd(false);
        view.resize(1000, kVisibleLines * view.LineHeight() + view.horizontalScrollBar()->sizeHint().height());
        view.UpdateView(nullptr);
        image = QImage(view.viewport()->size(), QImage::Format_RGB32);
    }
    void Paint()
    {
        QPainter painter(&image);
        view.PaintCells(painter, image.rect());
    }
    GrTextLines store;
    GrScrollView view;
    QImage image;
};

void BM_PaintFullView(benchmark::State& state)
{
    View pane(1000);
    pane.view.ScrollBy(GrScrollModel::Code(GrScrollModel::kEndScroll, GrScrollModel::kThumbTrack), 500);
    for (auto _ : state)
        pane.Paint();
    state.counters["visible_lines"] = pane.view.Model().VisibleLines();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PaintFullView)->Unit(benchmark::kMillisecond);

void BM_ScrollLineByLine(benchmark::State& state)
{
    View pane(100000);
    const unsigned down = GrScrollModel::Code(GrScrollModel::kEndScroll, GrScrollModel::kLineForward);
    const unsigned top = GrScrollModel::Code(GrScrollModel::kEndScroll, GrScrollModel::kStart);
    for (auto _ : state) {
        if (!pane.view.ScrollBy(down))
            pane.view.ScrollBy(top);
        pane.Paint();
    }
    state.counters["store_lines"] = pane.store.GetLineCount();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ScrollLineByLine)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
