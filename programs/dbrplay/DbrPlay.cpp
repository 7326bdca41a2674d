// dbrplay: plays a command file with no window. What the commands write to the Data and Output panes
// goes to standard output (colour bytes dropped, as UTF-8), each error box's full text to standard error,
// and each question it answers (No, or Yes with --yes) with its answer to standard error too.
// Exit status: 0 the file ran to its end, 1 a line failed (or the file could not be played), 2 usage.
// Standard output is written through at the end of each command only on a terminal; to a file or a
// pipe it is buffered, and written out before every wait (a delay, a wait for the target, a question,
// an extension program) and at the end, so a reader that follows it sees everything up to the wait.
// Ended from outside (Ctrl+C, SIGTERM, SIGHUP; also when it was started with them blocked), it stops
// the play at its next line or progress step (an extension program it waits for is ended too, with
// everything the program started), writes out what it holds and then ends as the
// signal asks. A second such signal ends it at once, and so does a write that its reader has not
// taken a second after the request (a reader that stopped reading): what is not written then is
// lost.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "debugger/app/frame/CDebrixApp.h"
#include "debugger/app/frame/CMainFrame.h"
#include "debugger/app/panes/DMemViewModel.h"
#include "debugger/app/panes/DWatchTree.h"
#include "debugger/app/panes/DWatchView.h"
#include "debugger/core/HeadlessFrameUi.h"
#include "debugger/target/DCommBinding.h"
#include "debugger/core/DDataInfo.h"
#include "debugger/target/DModel.h"
#include "debugger/core/DTargetInfo.h"
#include "debugger/target/DTargetRegs.h"
#include "front51/Debrix51App.h"
#include "grlib/CLongOperation.h"
#include "grlib/GrErrors.h"
#include "grlib/GrProfileStore.h"
#include "grlib/GrStrings.h"
#include "grlib/GrUtf8.h"
#include "platform/Clock.h"
#include "platform/EndRequests.h"
#include "platform/SystemInfo.h"

namespace {

constexpr int kExitRan = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;
// Rows of memory a MEM prints.
constexpr int kMemoryRows = 8;


// How long a write to standard output or error may stand still, once the end is requested, before
// the program ends without it.
constexpr auto kStalledWrite = std::chrono::seconds(1);

// The write to standard output or error under way: its number, 0 while none. Set by the main
// thread around each write, read by the thread that ends the program when a write stands still.
std::atomic<uint64_t> g_writeUnderWay{0};

// Runs `write` (of standard output or error) marked as the write under way.
template <typename Write>
void MarkedWrite(Write&& write)
{
    static uint64_t s_writes = 0;
    const uint64_t outer = g_writeUnderWay.load();
    g_writeUnderWay.store(++s_writes);
    std::forward<Write>(write)();
    g_writeUnderWay.store(outer);
}

void WriteOut(const std::string& text, FILE* stream)
{
    MarkedWrite([&] { std::fwrite(text.data(), 1, text.size(), stream); });
}

void FlushOut()
{
    MarkedWrite([] { std::fflush(stdout); });
}

// After a request to end: the play stops at its next step and writes out what it holds, unless a
// write stands still, its reader taking nothing; then the program ends as `signalNumber` asks. Waits
// for no lock, so a thread blocked in a write holding one cannot stop it.
[[noreturn]] void EndWhenAWriteStandsStill(int signalNumber)
{
    uint64_t watched = 0;
    auto since = std::chrono::steady_clock::now();
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const uint64_t write = g_writeUnderWay.load();
        const auto now = std::chrono::steady_clock::now();
        if (write == 0 || write != watched) {
            watched = write;
            since = now;
        } else if (now - since >= kStalledWrite) {
            platform::EndAsSignalled(signalNumber);
        }
    }
}

void Usage()
{
    std::fputs("usage: dbrplay [--front 8051] [--interface DLL[:INDEX]] [--setting SECTION\\KEY=VALUE]... [--yes] "
               "FILE [PARAMETERS...]\n",
               stderr);
}

// "--setting Target\DComSerial\Port=/dev/ttyUSB0": a profile value, stored as text (a text holding a
// whole number reads as that number). False when the text has no section, key or "=".
bool StoreSetting(GrProfileStore& profile, const std::string& text)
{
    const size_t equals = text.find('=');
    const size_t keyStart = text.find_last_of("\\/", equals);
    if (equals == std::string::npos || keyStart == std::string::npos || keyStart == 0 || keyStart + 1 >= equals)
        return false;
    profile.WriteString(text.substr(0, keyStart), text.substr(keyStart + 1, equals - keyStart - 1),
                        text.substr(equals + 1));
    return true;
}

// "--interface DComSerial.so:0": the plug-in interface chosen in the profile, as the Target
// Communications dialog stores it. An empty library name chooses the default interface.
bool StoreInterfaceChoice(const std::string& text)
{
    DCommChoice choice;
    const size_t colon = text.rfind(':');
    choice.dllName = text.substr(0, colon);
    if (colon != std::string::npos) {
        const std::string index = text.substr(colon + 1);
        if (index.empty() || index.find_first_not_of("0123456789") != std::string::npos || index.size() > 3)
            return false;
        choice.index = std::stoi(index);
    }
    WriteDCommChoice(choice);
    return true;
}

// A file name holding a blank, quoted as the command line of an error box shows it.
std::string QuotedIfNeeded(const std::string& text)
{
    if (!text.empty() && text.find_first_of(" \t") == std::string::npos)
        return text;
    return "\"" + text + "\"";
}

// The headless frame of the runner: the pane text goes out before it waits, and a request to end
// the program stops the play.
class PlayerFrameUi : public HeadlessFrameUi {
public:
    using HeadlessFrameUi::HeadlessFrameUi;

    // Writes out all text so far: pane lines in part, and what the stream buffers.
    void WriteOutBeforeWait()
    {
        WritePending();
        FlushOut();
    }
    bool WaitForMessage(uint32_t maxMs) override
    {
        WriteOutBeforeWait();
        return HeadlessFrameUi::WaitForMessage(maxMs);
    }
    bool AskYesNo(const std::string& question) override
    {
        WriteOutBeforeWait();
        return HeadlessFrameUi::AskYesNo(question);
    }
    void BeginExternalWait(const std::string& text) override
    {
        WriteOutBeforeWait();
        HeadlessFrameUi::BeginExternalWait(text);
    }
    // The player and every long command pump here between two steps: once the end is requested each
    // pump cancels, so the play and the command running stop there.
    void PumpMessages() override
    {
        HeadlessFrameUi::PumpMessages();
        if (EndSignal() != 0)
            CLongOperation::RequestCancel();
    }

    // From any thread: the end of the program was requested by `signalNumber`. A wait for a message or
    // a sleep ends at once. The two locks it takes are held by the other threads only to change a
    // value or a queue, never across a wait or a write, so it never waits long for them.
    void RequestEnd(int signalNumber)
    {
        {
            std::lock_guard<std::mutex> lock(m_endLock);
            m_endSignal = signalNumber;
        }
        m_endRequested.notify_all();
        PostMessage([] {});
    }
    // The signal that asked the program to end; 0 while none did.
    int EndSignal()
    {
        std::lock_guard<std::mutex> lock(m_endLock);
        return m_endSignal;
    }
    // Sleeps `delayMs`, or less when the end is requested.
    void SleepUnlessEnding(uint32_t delayMs)
    {
        std::unique_lock<std::mutex> lock(m_endLock);
        m_endRequested.wait_for(lock, std::chrono::milliseconds(delayMs), [this] { return m_endSignal != 0; });
    }

private:
    std::mutex m_endLock;
    std::condition_variable m_endRequested;
    // Guarded by m_endLock.
    int m_endSignal = 0;
};

// The system clock, whose sleeps (DELAY between lines, WAIT, a step's delay) write the output out
// first, and end early when the program is asked to end.
class FlushingClock : public platform::Clock {
public:
    explicit FlushingClock(PlayerFrameUi& ui) : m_ui(ui) {}
    uint64_t TickMs() override { return platform::TheSystemClock().TickMs(); }
    void SleepMs(uint32_t delayMs) override
    {
        m_ui.WriteOutBeforeWait();
        m_ui.SleepUnlessEnding(delayMs);
    }

private:
    PlayerFrameUi& m_ui;
};

}  // namespace

int main(int argc, char** argv)
{
    // A parent may have left the end signals blocked: they end the play all the same (an ignored one
    // stays ignored). Before any thread is made, so every thread takes the mask.
    platform::UnblockEndSignals();
    std::vector<std::string> args(argv + 1, argv + argc);
    size_t next = 0;
    bool front8051 = false;
    GrMemoryProfileStore profile;
    GrProfileStore::SetCurrent(&profile);
    bool answerYes = false;
    // Options, in any order before the file; all but --yes take one value.
    for (; next < args.size() && args[next].rfind("--", 0) == 0; next += 2) {
        if (args[next] == "--yes") {
            answerYes = true;
            --next;
            continue;
        }
        if (next + 1 >= args.size()) {
            Usage();
            return kExitUsage;
        }
        const std::string& value = args[next + 1];
        if (args[next] == "--front") {
            // Only the 8051 front end exists; another name is refused rather than silently playing on
            // the dummy target.
            if (value != "8051") {
                std::fprintf(stderr,
                             "dbrplay: front end \"%s\" is not available; without --front the dummy target is used\n",
                             value.c_str());
                return kExitUsage;
            }
            front8051 = true;
        } else if (!(args[next] == "--interface" && StoreInterfaceChoice(value)) &&
                   !(args[next] == "--setting" && StoreSetting(profile, value))) {
            Usage();
            return kExitUsage;
        }
    }
    if (next >= args.size() || args[next].empty() || args[next][0] == '-') {
        Usage();
        return kExitUsage;
    }

    // To a file or a pipe, one write per full buffer rather than one per command.
    const bool toTerminal = platform::IsTerminal(stdout);
    if (!toTerminal)
        std::setvbuf(stdout, nullptr, _IOFBF, 64 * 1024);

    int errorBoxes = 0;
    PlayerFrameUi ui(
        [](const std::string& text) {
            const bool isAscii = std::none_of(text.begin(), text.end(), [](char c) { return (c & 0x80) != 0; });
            if (isAscii) {
                WriteOut(text, stdout);
                return;
            }
            // Read as the panes read it: valid UTF-8 as it stands, any other byte as its Latin-1 character.
            WriteOut(GrToUtf8(text), stdout);
        },
        [&errorBoxes](const std::string& text) {
            // Each box's text arrives ended by a line break.
            ++errorBoxes;
            FlushOut();
            WriteOut(text, stderr);
        },
        [toTerminal] {
            if (toTerminal)
                FlushOut();
        });
    // The watching thread never waits for the output streams: the main thread may hold their locks
    // in a write its reader does not take.
    std::atomic<bool> endRequested{false};
    platform::EndRequestWatcher endWatcher([&ui, &endRequested](int signalNumber) {
        if (endRequested.exchange(true))
            platform::EndAsSignalled(signalNumber);  // asked again: at once
        ui.RequestEnd(signalNumber);
        std::thread(EndWhenAWriteStandsStill, signalNumber).detach();
    });
    ui.SetAnswerYes(answerYes);
    ui.SetQuestionSink([](const std::string& text) {
        FlushOut();
        WriteOut(text, stderr);
    });

    // The 8051 front end brings its target model and the simulated 8051 as the default interface.
    std::unique_ptr<CDebrixApp> application;
    if (front8051)
        application = std::make_unique<CDebrix51App>();
    else
        application = std::make_unique<CLibraryApp>();
    CDebrixApp& app = *application;
    // The application's options (sections "Settings" and "Extensions"), as --setting gave them.
    app.RegistryData(false);
    if (int rc = app.BuildTargetModel(); rc != 0) {
        std::fprintf(stderr, "%s\n", GrErrorMessage(rc, "").c_str());
        return kExitFailed;
    }
    // The interface chosen in the profile (--interface), else the default one; a plug-in that cannot
    // serve shows its message box and the default takes its place.
    if (int rc = app.CreateChosenInterface([&ui](const std::string& text) { ui.ErrorMessage(text); }); rc != 0) {
        std::fprintf(stderr, "%s\n", GrErrorMessage(rc, "").c_str());
        return kExitFailed;
    }

    int status = kExitRan;
    {
        FlushingClock clock(ui);
        CMainFrame frame(ui, app, clock);
        ui.WatchStore(frame.DataText());
        ui.WatchStore(frame.OutputText());
        app.AttachFrame(frame);
        // The document's watches: whenever they show something new their lines go to standard
        // output, after the pane text written so far and on lines of their own, so a watched value
        // can be read without a window.
        DMemoryWatchTree& watchTree = frame.Document().WatchTree();
        frame.Document().Watches().SetShown([&ui, &watchTree] {
            std::string lines;
            for (const std::string& line : watchTree.Lines())
                lines += line + "\n";
            ui.WriteOwnLines(lines);
        });
        // The memory window's model, as large as a window at its widest (16 bytes a row), eight rows:
        // what MEM shows goes to standard output the same way.
        DMemViewModel& memory = frame.Document().MemoryView();
        memory.SetAreaCells(DMemViewModel::AddressWidth() + 4 + 4 * DMemViewModel::kMaxBytesPerRow, kMemoryRows);
        memory.SetShown([&ui, &memory] {
            ui.UpdateViews(ViewNotice::Everything());
            memory.Refresh();
            // Through the pane text's own way out: on lines of their own, characters as UTF-8.
            std::string lines = std::string(static_cast<size_t>(memory.HexStart()), ' ') + memory.HeaderText() + "\n";
            for (int row = 0; row < memory.Rows(); ++row)
                lines += memory.RowText(row) + "\n";
            ui.WriteOwnLines(lines);
        });
        if (int rc = app.OpenAndSynchronise(frame, true); rc != 0) {
            frame.ErrorBox(rc, nullptr);
        } else {
            // Each argument after the file is one parameter, blanks and all.
            const std::vector<std::string> parameters(args.begin() + static_cast<long>(next) + 1, args.end());
            if (int rc = frame.PlayFile(args[next], parameters, false); rc != 0) {
                const std::string command = GrLoadString(StrId::Play) + " " + QuotedIfNeeded(args[next]);
                frame.ErrorBox(rc, command.c_str());
            }
            ui.PumpPosted();
        }
        ui.FlushPanes();
        FlushOut();
        if (errorBoxes > 0)
            status = kExitFailed;
        app.Shutdown();
    }
    GrProfileStore::SetCurrent(nullptr);
    if (const int signalNumber = ui.EndSignal(); signalNumber != 0)
        platform::EndAsSignalled(signalNumber);
    return status;
}
