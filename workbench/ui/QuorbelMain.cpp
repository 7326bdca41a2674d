// Quorbel: the source editor with projects and tools. Run with DEBRIX_SCREENSHOTS=<folder> it
// tours its windows into PNG files and quits.
#include <QApplication>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "workbench/ui/QuorbelApp.h"
#include "workbench/ui/QuorbelIcons.h"
#include "workbench/ui/QuorbelInstance.h"
#include "workbench/ui/QuorbelMainWindow.h"
#include "workbench/ui/QuorbelPrompts.h"
#include "workbench/ui/QuorbelText.h"
#include "workbench/ui/QuorbelTour.h"
#include "grlib/ui/GrQSettingsStore.h"
#include "grlib/ui/GrScreenshotTour.h"
#include "grlib/ui/GrWindowFit.h"
#include "platform/ProgramFolder.h"
#include "workbench/QuorbelStartup.h"
#include "workbench/WorkbenchPaths.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorbel"));
    // No display name: the desktop would add it to every title ("quorbel - main.c — quorbel"); the
    // windows and boxes name the program themselves.
    QApplication::setDesktopFileName(QStringLiteral("Quorbel"));
    QApplication::setWindowIcon(MakeQuorbelIcon(QuorbelIcon::Program));
    GrKeepDialogsInsideWorkArea();

    const QString screenshots = GrScreenshotTour::RequestedFolder();
    // A tour never waits on a modal box: its prompts answer at once.
    QtQuorbelPrompts boxes;
    std::unique_ptr<QuorbelPrompts> tourPrompts = screenshots.isEmpty() ? nullptr : MakeTourPrompts();
    SetCurrentPrompts(tourPrompts ? tourPrompts.get() : &boxes);

    // Names are taken as bytes, from the arguments QApplication left (it takes its own options
    // out) and from the system: Qt's texts would read a name that is not UTF-8 as another.
    const std::vector<std::string> arguments(argv + std::min(argc, 1), argv + argc);
    const std::string currentFolder = platform::CurrentFolder();
    const std::vector<ShellRequest> requests = CommandLineRequests(arguments, currentFolder);
    // A Quorbel started with files while another runs hands them over; a tour runs on its own.
    QuorbelInstance instance;
    if (screenshots.isEmpty()) {
        switch (instance.Begin(requests)) {
        case QuorbelInstance::Start::HandedOver:
            return 0;
        case QuorbelInstance::Start::Refused: {
            const QString text = QStringLiteral("The running Quorbel did not take the %1 file(s) given to it; "
                                                "open them from its File menu.")
                                     .arg(requests.size());
            std::fprintf(stderr, "Quorbel: %s\n", text.toLocal8Bit().constData());
            CurrentPrompts()->ShowMessage(TextFromQt(text), "", WorkbenchUi::Icon::Error);
            return 1;
        }
        case QuorbelInstance::Start::Run:
            break;
        }
    }

    const QString programName = QFileInfo(QApplication::applicationFilePath()).completeBaseName();
    // Started where no ini/ folder is (from the desktop), the shipped files beside the program serve.
    SetProgramFolder(platform::ProgramFolder());
    InitialiseWorkbench(currentFolder, PathFromQt(programName));

    // The window's placement and the recent files live in the desktop's settings store.
    GrQSettingsStore profile;
    profile.SetRegistryKey(kProfileKey);
    profile.SetApplicationName(kProfileApplication);
    GrProfileStore::SetCurrent(&profile);

    QuorbelMainWindow window;
    boxes.SetParent(&window);
    instance.SetWindow(&window);
    const bool onlyPrints = !requests.empty() && std::all_of(requests.begin(), requests.end(), [](const ShellRequest& r) {
        return r.verb == ShellVerb::Print;
    });
    if (onlyPrints) {
        // The print form of the command line prints and ends, as the desktop's print command expects.
        CarryOutRequests(window, requests);
        GrProfileStore::SetCurrent(nullptr);
        SetCurrentPrompts(nullptr);
        return 0;
    }
    window.RestorePlacement();
    window.show();

    OpenStartDocuments(window, CommandLineFiles(arguments, currentFolder));
    for (const ShellRequest& request : requests)
        if (request.verb == ShellVerb::Print)
            CarryOutRequests(window, {request});

    std::unique_ptr<GrScreenshotTour> tour;
    if (!screenshots.isEmpty()) {
        tour = std::make_unique<GrScreenshotTour>(QStringLiteral("Quorbel"), screenshots);
        AddQuorbelTour(*tour, window);
        tour->Start();
    }
    const int result = QApplication::exec();
    SetCurrentPrompts(nullptr);
    GrProfileStore::SetCurrent(nullptr);
    return result;
}
