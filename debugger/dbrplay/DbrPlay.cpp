// dbrplay: plays a command file with no window. What the commands write to the Data and Output panes
// goes to standard output (colour bytes dropped), each error box's full text to standard error.
// Exit status: 0 the file ran to its end, 1 a line failed (or the file could not be played), 2 usage.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "debugger/app/CDebrixApp.h"
#include "debugger/app/CMainFrame.h"
#include "debugger/app/HeadlessFrameUi.h"
#include "debugger/app/ModelAppServices.h"
#include "debugger/target/DDataInfo.h"
#include "debugger/target/DModel.h"
#include "debugger/target/DTargetInfo.h"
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

// The library's own target model: the suite's processor type with no register set of a front end,
// so that memory commands run on the dummy target.
class LibraryApp : public CDebrixApp {
public:
    int MakeTargetModel() override
    {
        auto targetInfo = std::make_unique<DTargetInfo>();
        targetInfo->SetProcessorType(kProcessor8051);
        auto registers = std::make_unique<DTargetRegs>(0);
        if (int rc = registers->Initialize(); rc != 0)
            return rc;
        DModel::Build(std::move(targetInfo), std::make_unique<DDataInfo>(false, "SP", false), std::move(registers));
        return 0;
    }
};

void Usage()
{
    std::fputs("usage: dbrplay [--front 8051] FILE [PARAMETERS...]\n", stderr);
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
    if (next < args.size() && args[next] == "--front") {
        if (next + 1 >= args.size()) {
            Usage();
            return kExitUsage;
        }
        // Only the 8051 front end exists; another name is refused rather than silently playing on
        // the dummy target.
        if (args[next + 1] != "8051") {
            std::fprintf(stderr, "dbrplay: front end \"%s\" is not available; without --front the dummy target is used\n",
                         args[next + 1].c_str());
            return kExitUsage;
        }
        front8051 = true;
        next += 2;
    }
    if (next >= args.size() || args[next].empty() || args[next][0] == '-') {
        Usage();
        return kExitUsage;
    }

    GrMemoryProfileStore profile;
    GrProfileStore::SetCurrent(&profile);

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
        application = std::make_unique<LibraryApp>();
    CDebrixApp& app = *application;
    if (int rc = app.BuildTargetModel(); rc != 0) {
        std::fprintf(stderr, "%s\n", GrErrorMessage(rc, "").c_str());
        return kExitFailed;
    }
    if (int rc = app.CreateDefaultInterface(); rc != 0) {
        std::fprintf(stderr, "%s\n", GrErrorMessage(rc, "").c_str());
        return kExitFailed;
    }

    int status = kExitRan;
    {
        ModelAppServices services;
        CMainFrame frame(ui, services, platform::TheSystemClock());
        ui.WatchStore(frame.DataText());
        ui.WatchStore(frame.OutputText());
        app.AttachFrame(frame);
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
