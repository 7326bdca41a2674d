// Debrix51: the 8051 debugger with its main window, on the simulated 8051 unless the profile chose
// another interface. Run with DEBRIX_SCREENSHOTS=<folder> it tours its windows into PNG files and
// quits.
#include <QApplication>
#include <QDir>

#include <memory>
#include <string>
#include <vector>

#include "debugger/app/frame/DStartupSequence.h"
#include "debugger/app/ui/frame/DMainWindow.h"
#include "debugger/app/ui/frame/DQtStartupHost.h"
#include "front51/Debrix51App.h"
#include "front51/ui/Debrix51Icon.h"
#include "front51/ui/Debrix51Tour.h"
#include "grlib/ui/GrMessageBoxes.h"
#include "grlib/ui/GrPaneColors.h"
#include "grlib/ui/GrQSettingsStore.h"
#include "grlib/ui/GrScreenshotTour.h"
#include "grlib/ui/GrWindowFit.h"
#include "platform/Clock.h"

namespace {

// Returns the folder with exactly one '/' added where it lacks one: "/home/u" becomes "/home/u/",
// "/" stays as it is, and an empty folder becomes "/".
std::string WithSeparator(const QString& folder)
{
    std::string text = GrTextFromQt(folder);
    // The empty test has to come first, as back() on an empty string is undefined.
    if (text.empty() || text.back() != '/')
        text += '/';
    return text;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication qtApp(argc, argv);
    const std::string title = "Debrix51";
    QApplication::setApplicationName(QString::fromStdString(title));
    QApplication::setDesktopFileName(QStringLiteral("Debrix51"));
    InstallDebrix51Icon();
    GrKeepDialogsInsideWorkArea();

    GrQSettingsStore profile;
    profile.SetApplicationName(title);
    // The store lives on main's stack and is registered by address, so the pointer is cleared
    // again before main returns.
    GrProfileStore::SetCurrent(&profile);

    int status = 0;
    {
        CDebrix51App app;
        app.SetStartupFolder(WithSeparator(QDir::currentPath()));
        app.SetProgramFolder(WithSeparator(QApplication::applicationDirPath()));
        // The host and the sequence work on app, so they are declared after it and destroyed
        // before it.
        DQtStartupHost host(app, platform::TheSystemClock(), title);
        DStartupSequence sequence(app, host, title);
        std::vector<std::string> arguments;
        // mid(1) drops the program's name, since Start gets the full program path as its own
        // argument.
        for (const QString& argument : QApplication::arguments().mid(1))
            arguments.push_back(GrTextFromQt(argument));
        if (!sequence.Start(GrTextFromQt(QApplication::applicationFilePath()), arguments)) {
            // A second instance that handed over its file, or a start-up that ended: status 0 for
            // the second instance whose file the first took.
            const bool second = sequence.Trace().back() == "end: second instance" && !host.HandOverRefused();
            // The outcome is read from the trace and the host before the shutdown. A second
            // instance whose file was refused ends with status 1.
            sequence.Shutdown();
            GrProfileStore::SetCurrent(nullptr);
            return second ? 0 : 1;
        }
        std::unique_ptr<GrScreenshotTour> tour;
        const QString screenshots = GrScreenshotTour::RequestedFolder();
        if (!screenshots.isEmpty()) {
            const bool dark = GrScreenshotTour::DarkRequested();
            if (dark)
                QApplication::setPalette(GrDarkPalette());
            // The title becomes "Debrix51" or "Debrix51-dark", which keeps the light and the dark
            // run apart.
            tour = std::make_unique<GrScreenshotTour>(QString::fromStdString(title + (dark ? "-dark" : "")), screenshots);
            // The window is dereferenced here, which relies on Start having succeeded. The steps
            // are added before the tour starts.
            AddDebrix51Tour(*tour, *host.Window());
            tour->Start();
        }
        status = QApplication::exec();
        // The tour's steps hold a reference to the main window, so the tour goes before the window
        // is destroyed.
        tour.reset();
        sequence.Shutdown();
        host.DestroyWindow();
    }
    GrProfileStore::SetCurrent(nullptr);
    return status;
}
