// Debrix51: the 8051 debugger with its main window, on the simulated 8051 unless the profile chose
// another interface. Run with DEBRIX_SCREENSHOTS=<folder> it tours its windows into PNG files and
// quits.
#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include <memory>
#include <string>

#include "debugger/app/CMainFrame.h"
#include "debugger/app/ui/DMainWindow.h"
#include "front51/Debrix51App.h"
#include "front51/ui/Debrix51Tour.h"
#include "grlib/GrErrors.h"
#include "grlib/ui/GrMessageBoxes.h"
#include "grlib/ui/GrQSettingsStore.h"
#include "grlib/ui/GrScreenshotTour.h"
#include "platform/Clock.h"

namespace {

std::string WithSeparator(const QString& folder)
{
    std::string text = GrTextFromQt(QDir::toNativeSeparators(folder));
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

    GrQSettingsStore profile;
    profile.SetRegistryKey("Debrix");
    profile.SetApplicationName(title);
    GrProfileStore::SetCurrent(&profile);

    CDebrix51App app;
    app.SetStartupFolder(WithSeparator(QDir::currentPath()));
    app.SetProgramFolder(WithSeparator(QApplication::applicationDirPath()));
    if (app.BuildTargetModel() != 0)
        return 1;
    GrMessageBoxes boxes;
    app.CreateChosenInterface([&boxes](const std::string& text) { boxes.ErrorMessage(text); });

    int status = 0;
    {
        DMainWindow window(app, platform::TheSystemClock(), title);
        boxes.SetParent(&window);
        CMainFrame& frame = window.Frame();
        app.AttachFrame(frame);
        window.ActivateFrame();
        window.repaint();
        const int opened = app.OpenAndSynchronise(frame, false);
        frame.Play((title + ".DBR").c_str(), true);
        const QStringList arguments = QApplication::arguments().mid(1);
        if (opened == 0 && !arguments.isEmpty())
            app.OpenFile(frame, GrTextFromQt(QFileInfo(arguments.front()).absoluteFilePath()));

        std::unique_ptr<GrScreenshotTour> tour;
        const QString screenshots = GrScreenshotTour::RequestedFolder();
        if (!screenshots.isEmpty()) {
            tour = std::make_unique<GrScreenshotTour>(QString::fromStdString(title), screenshots);
            AddDebrix51Tour(*tour, window);
            tour->Start();
        }
        status = QApplication::exec();
        app.Shutdown();
    }
    GrProfileStore::SetCurrent(nullptr);
    return status;
}
