// Quorbel's editor and output window as a user meets them with large texts, drawn offscreen:
// - opening a 100,000-line (about 5 MB) assembler file until its first screen is drawn coloured
//   (must stay under a second);
// - colouring it all the way to its end once (a jump to the last line);
// - typing a character at the end of it and drawing the recoloured line (must stay within one
//   frame, 16 ms);
// - a tool printing 10 MB shown in the output window (must stay under three seconds).
#include <benchmark/benchmark.h>

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <string>

#include "workbench/IdeLexer.h"
#include "workbench/IdeStartup.h"
#include "workbench/ToolRun.h"
#include "workbench/ui/OutputWindow.h"
#include "workbench/ui/QuorbelDocument.h"
#include "workbench/ui/QuorbelView.h"
#include "workbench/ui/ToolRunner.h"

namespace {

constexpr int kLineCount = 100000;
constexpr long kToolBytes = 10000000;

// An 8051 source as the colouring benchmark of the engine makes it: about 50 bytes a line.
QByteArray MakeSource()
{
    const char* patterns[] = {
        "loop%05d:\tmov\ta, #0FFh\t\t; load the mask and go on\r\n",
        "\tmovx\t@dptr, a\t\t\t; store it in external RAM\r\n",
        "\tdjnz\tr7, loop%05d\t\t; count down the inner loop\r\n",
        "\tcjne\ta, #'x', skip%05d\t; compare with the character\r\n",
        "\t.db\t\"text of line %05d\", 0x0D, 0x0A, 0\r\n",
        "/* block comment %05d starts here and goes on\r\n",
        "   still inside the block comment */ setb\tc\r\n",
        "\tanl\tP1, #0x0F\t\t\t; keep the low nibble of P1 x\r\n",
    };
    QByteArray source;
    source.reserve(kLineCount * 52);
    char line[128];
    for (int i = 0; i < kLineCount; ++i) {
        std::snprintf(line, sizeof line, patterns[i % 8], i);
        source += line;
    }
    return source;
}

// The source in a file of its own, made once.
const QString& SourcePath()
{
    static QTemporaryDir folder;
    static const QString path = [] {
        const QString file = folder.filePath(QStringLiteral("big.a51"));
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        out.write(MakeSource());
        return file;
    }();
    return path;
}

bool LoadLexer()
{
    ResetWorkbenchState();
    return ReadLexerSections(WORKBENCH_DEFAULT_LEXER, 0, "MAIN") == 1;
}

long EndStyled(QuorbelView& view)
{
    return view.SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED);
}

// The position after the last line shown.
long EndOfScreen(QuorbelView& view)
{
    const long lastShown = view.firstVisibleLine() + view.SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN);
    return view.SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(lastShown));
}

// Draws the view as the screen would show it.
void Draw(QWidget& view)
{
    view.grab();
}

void BM_OpenLargeFileColoured(benchmark::State& state)
{
    if (!LoadLexer()) {
        state.SkipWithError("the 8051 lexer did not load");
        return;
    }
    const QString& path = SourcePath();
    for (auto _ : state) {
        QuorbelDocument document(QStringLiteral("big"));
        if (!document.Load(path)) {
            state.SkipWithError("the source did not load");
            return;
        }
        QuorbelView view(&document);
        view.resize(1000, 800);
        view.show();
        Draw(view);
        if (EndStyled(view) < EndOfScreen(view)) {
            state.SkipWithError("the first screen was not coloured");
            return;
        }
        state.PauseTiming();
        view.hide();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * QFile(path).size());
}
BENCHMARK(BM_OpenLargeFileColoured)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ColourToTheEnd(benchmark::State& state)
{
    if (!LoadLexer()) {
        state.SkipWithError("the 8051 lexer did not load");
        return;
    }
    QuorbelDocument document(QStringLiteral("big"));
    document.Load(SourcePath());
    QuorbelView view(&document);
    view.resize(1000, 800);
    view.show();
    Draw(view);
    for (auto _ : state) {
        view.SendScintilla(QsciScintillaBase::SCI_STARTSTYLING, 0UL, 0L);
        view.SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
        Draw(view);
        if (EndStyled(view) < view.SendScintilla(QsciScintillaBase::SCI_GETLENGTH) - 2) {
            state.SkipWithError("the end was not coloured");
            return;
        }
        state.PauseTiming();
        view.SendScintilla(QsciScintillaBase::SCI_DOCUMENTSTART);
        Draw(view);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ColourToTheEnd)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_TypeAtTheEnd(benchmark::State& state)
{
    if (!LoadLexer()) {
        state.SkipWithError("the 8051 lexer did not load");
        return;
    }
    QuorbelDocument document(QStringLiteral("big"));
    document.Load(SourcePath());
    QuorbelView view(&document);
    view.resize(1000, 800);
    view.show();
    view.setFocus();
    view.SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
    Draw(view);
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QApplication::sendEvent(&view, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QApplication::sendEvent(&view, &release);
        Draw(view);
    }
    if (EndStyled(view) < view.SendScintilla(QsciScintillaBase::SCI_GETLENGTH))
        state.SkipWithError("the typed text was not coloured");
}
BENCHMARK(BM_TypeAtTheEnd)->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_ToolPrinting10MB(benchmark::State& state)
{
    OutputWindow output;
    output.resize(1000, 300);
    output.show();
    ToolLaunch launch;
    launch.commandLine = "yes 'Line12(main.a51): warning 110: conditional flow changed by optimizer' | head -c " +
                         std::to_string(kToolBytes);
    for (auto _ : state) {
        ToolRunner runner(launch, &output);
        runner.Run();
        output.repaint();
        const int characters = output.document()->characterCount();
        if (characters < kToolBytes) {
            state.SkipWithError("the output was not shown whole");
            return;
        }
    }
    state.SetBytesProcessed(state.iterations() * kToolBytes);
}
BENCHMARK(BM_ToolPrinting10MB)->Unit(benchmark::kMillisecond)->Iterations(3);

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
