#include "front51/ui/Debrix51Tour.h"

#include <QPointer>

#include "debugger/app/frame/CDebrixApp.h"
#include "debugger/app/frame/CMainFrame.h"
#include "debugger/app/ui/dialogs/DAboutDialogs.h"
#include "debugger/app/ui/frame/DMainWindow.h"
#include "debugger/app/ui/frame/DebuggerWindows.h"
#include "grlib/ui/GrScreenshotTour.h"
#include "grlib/ui/GrViewMaster.h"

void AddDebrix51Tour(GrScreenshotTour& tour, DMainWindow& window)
{
    tour.AddStep({QStringLiteral("main-window"),
                  QStringLiteral("the main window after the start-up command file ran the demo to a breakpoint"),
                  [&window]() -> QWidget* {
                      window.SelectView(DMainWindow::DataTab, false);
                      return &window;
                  },
                  {}});
    tour.AddStep({QStringLiteral("output-tab"), QStringLiteral("the main window with the Output tab selected"),
                  [&window]() -> QWidget* {
                      window.SelectView(DMainWindow::OutputTab, false);
                      return &window;
                  },
                  [&window] { window.SelectView(DMainWindow::DataTab, false); }});
    // The About and Welcome boxes, shown over the main window without waiting for them.
    static QPointer<QDialog> box;
    tour.AddStep({QStringLiteral("about-box"), QStringLiteral("About Debrix: versions of the program, its libraries and the system"),
                  [&window]() -> QWidget* {
                      box = new DAboutDialog(window.Frame().App(), &window);
                      box->show();
                      return box;
                  },
                  [] { delete box.data(); }});
    tour.AddStep({QStringLiteral("welcome-box"), QStringLiteral("Welcome to Debrix: the setup notes of the first start"),
                  [&window]() -> QWidget* {
                      box = new DWelcomeDialog(window.Frame().App().ProgramFolder(), &window);
                      box->show();
                      return box;
                  },
                  [] { delete box.data(); }});
    for (debugger_windows::TourStep& step : debugger_windows::TourSteps()) {
        auto open = step.open;
        tour.AddStep({QString::fromStdString(step.name), QString::fromStdString(step.description),
                      [open, &window]() -> QWidget* { return open ? open(window) : nullptr; }, step.close});
    }
}
