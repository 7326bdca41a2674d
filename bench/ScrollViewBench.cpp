// The text pane's paint: a full view of 60 lines out of a 1,000-line store of 300 columns, and
// scrolling a 100,000-line store one line per step, each step repainting the whole view. A
// step must stay well within one frame (16 ms). Paints go into a QImage on the offscreen platform.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>

#include <cstring>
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
        view.show();  // lays the viewport out
        QCoreApplication::processEvents();
        view.UpdateView(nullptr);
        image = QImage(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    }
    void Paint(const QRect& clip)
    {
        QPainter painter(&image);
        view.PaintCells(painter, clip);
    }
    void Paint() { Paint(image.rect()); }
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

// One step down: the view moves its pixels up a line and paints the line that came into view
// (argument 0), or repaints the whole view (argument 1, the worst case: a jump).
void BM_ScrollLineByLine(benchmark::State& state)
{
    View pane(100000);
    const bool wholeView = state.range(0) != 0;
    const unsigned down = GrScrollModel::Code(GrScrollModel::kEndScroll, GrScrollModel::kLineForward);
    const unsigned top = GrScrollModel::Code(GrScrollModel::kEndScroll, GrScrollModel::kStart);
    const int lineHeight = pane.view.LineHeight();
    const QRect exposed(0, (pane.view.Model().VisibleLines() - 2) * lineHeight, pane.image.width(), 2 * lineHeight);
    for (auto _ : state) {
        if (!pane.view.ScrollBy(down))
            pane.view.ScrollBy(top);
        if (wholeView) {
            pane.Paint();
        } else {
            // What the window system's scroll does: move the pixels up one line.
            const qsizetype stride = pane.image.bytesPerLine();
            std::memmove(pane.image.bits(), pane.image.constBits() + stride * lineHeight,
                         static_cast<std::size_t>(stride * (pane.image.height() - lineHeight)));
            pane.Paint(exposed);
        }
    }
    state.counters["store_lines"] = pane.store.GetLineCount();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ScrollLineByLine)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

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
