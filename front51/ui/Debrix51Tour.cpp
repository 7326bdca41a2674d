#include "front51/ui/Debrix51Tour.h"

#include "debugger/app/ui/DMainWindow.h"
#include "debugger/app/ui/DebuggerWindows.h"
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
    for (debugger_windows::TourStep& step : debugger_windows::TourSteps()) {
        auto open = step.open;
        tour.AddStep({QString::fromStdString(step.name), QString::fromStdString(step.description),
                      [open, &window]() -> QWidget* { return open ? open(window) : nullptr; }, step.close});
    }
}
