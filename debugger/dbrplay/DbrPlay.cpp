// dbrplay: plays a command file with no window. What the commands write to the Data and Output panes
// goes to standard output (colour bytes dropped), each error box's full text to standard error.
// Exit status: 0 the file ran to its end, 1 a line failed (or the file could not be played), 2 usage.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "debugger/app/CDebrixApp.h"
#include "debugger/app/CMainFrame.h"
#include "debugger/app/DWatchTree.h"
#include "debugger/app/DWatchView.h"
#include "debugger/core/HeadlessFrameUi.h"
#include "debugger/app/CDebrixApp.h"
#include "debugger/target/DCommBinding.h"
#include "debugger/core/DDataInfo.h"
#include "debugger/target/DModel.h"
#include "debugger/core/DTargetInfo.h"
#include "debugger/target/DTargetRegs.h"
#include "front51/Debrix51App.h"
#include "grlib/GrErrors.h"
#include "grlib/GrProfileStore.h"
#include "grlib/GrStrings.h"
#include "platform/Clock.h"

namespace {

constexpr int kExitRan = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;


void Usage()
{
    std::fputs("usage: dbrplay [--front 8051] [--interface DLL[:INDEX]] [--setting SECTION\\KEY=VALUE]... FILE "
               "[PARAMETERS...]\n",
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

// A parameter holding a blank travels quoted, so the command file sees it as one.
std::string QuotedIfNeeded(const std::string& text)
{
    if (!text.empty() && text.find_first_of(" \t") == std::string::npos)
        return text;
    return "\"" + text + "\"";
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    size_t next = 0;
    bool front8051 = false;
    GrMemoryProfileStore profile;
    GrProfileStore::SetCurrent(&profile);
    // Options, each with one value, in any order before the file.
    for (; next < args.size() && args[next].rfind("--", 0) == 0; next += 2) {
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

    int errorBoxes = 0;
    HeadlessFrameUi ui(
        [](const std::string& text) { std::fwrite(text.data(), 1, text.size(), stdout); },
        [&errorBoxes](const std::string& text) {
            // Each box's text arrives ended by a line break.
            ++errorBoxes;
            std::fwrite(text.data(), 1, text.size(), stderr);
        });

    // The 8051 front end brings its target model and the simulated 8051 as the default interface.
    std::unique_ptr<CDebrixApp> application;
    if (front8051)
        application = std::make_unique<CDebrix51App>();
    else
        application = std::make_unique<CLibraryApp>();
    CDebrixApp& app = *application;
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
        CMainFrame frame(ui, app, platform::TheSystemClock());
        ui.WatchStore(frame.DataText());
        ui.WatchStore(frame.OutputText());
        app.AttachFrame(frame);
        // The in-memory watch pane: whenever it shows something new its lines go to standard output,
        // after the pane text written so far, so a watched value can be read without a window.
        DMemoryWatchTree watchTree;
        DWatchView watchPane(frame, watchTree);
        watchPane.SetShown([&ui, &watchTree] {
            ui.UpdateViews(1, nullptr);
            for (const std::string& line : watchTree.Lines())
                std::printf("%s\n", line.c_str());
        });
        if (int rc = app.OpenAndSynchronise(frame, true); rc != 0) {
            frame.ErrorBox(rc, nullptr);
        } else {
            std::string playText = QuotedIfNeeded(args[next]);
            for (size_t i = next + 1; i < args.size(); ++i)
                playText += " " + QuotedIfNeeded(args[i]);
            frame.InterpretCommand(StrId::Play, playText.c_str());
            ui.PumpPosted();
        }
        ui.FlushPanes();
        std::fflush(stdout);
        if (errorBoxes > 0)
            status = kExitFailed;
        app.Shutdown();
    }
    GrProfileStore::SetCurrent(nullptr);
    return status;
}
