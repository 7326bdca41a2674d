/*
 * Fills a screenshot tour with steps and checks that run later, once the caller starts it. A step
 * carries a name, a description, a function that brings up and returns the widget to show, and an
 * optional function that undoes it. The main window and the two boxes come first, then the
 * registered steps, then the contrast checks. The lambdas keep a reference to the window, so it
 * must outlive the tour.
 */
#include "front51/ui/Debrix51Tour.h"

#include <QPointer>
#include <QStringList>

#include <memory>

#include "debugger/app/frame/CDebrixApp.h"
#include "debugger/app/frame/CMainFrame.h"
#include "debugger/app/ui/dialogs/DAboutDialogs.h"
#include "debugger/app/ui/frame/DMainWindow.h"
#include "debugger/app/ui/frame/DebuggerWindows.h"
#include "debugger/app/ui/tour/DPaneContrast.h"
#include "grlib/ui/GrScreenshotTour.h"
#include "grlib/ui/GrViewMaster.h"

void AddDebrix51Tour(GrScreenshotTour& tour, DMainWindow& window)
{
    auto add = [&tour](GrScreenshotTour::Step step) { tour.AddStep(std::move(step)); };
    add({QStringLiteral("main-window"),
                  QStringLiteral("the main window after the start-up command file ran the demo to a breakpoint"),
                  [&window]() -> QWidget* {
                      window.SelectView(DMainWindow::DataTab, false);
                      return &window;
                  },
                  {}});
    // The closing function selects the Data tab again, so that the next step finds the window as
    // the first one left it.
    add({QStringLiteral("output-tab"), QStringLiteral("the main window with the Output tab selected"),
                  [&window]() -> QWidget* {
                      window.SelectView(DMainWindow::OutputTab, false);
                      return &window;
                  },
                  [&window] { window.SelectView(DMainWindow::DataTab, false); }});
    // The About and Welcome boxes, shown over the main window without waiting for them.
    static QPointer<QDialog> box;
    // Being static, box is reachable from the closing lambda without a capture. If the dialog is
    // already gone, the QPointer is null and the delete does nothing.
    add({QStringLiteral("about-box"), QStringLiteral("About Debrix: versions of the program, its libraries and the system"),
                  [&window]() -> QWidget* {
                      box = new DAboutDialog(window.Frame().App(), &window);
                      box->show();
                      return box;
                  },
                  [] { delete box.data(); }});
    add({QStringLiteral("welcome-box"), QStringLiteral("Welcome to Debrix: the setup notes of the first start"),
                  [&window]() -> QWidget* {
                      box = new DWelcomeDialog(window.Frame().App().ProgramFolder(), &window);
                      box->show();
                      return box;
                  },
                  [] { delete box.data(); }});
    for (debugger_windows::TourStep& step : debugger_windows::TourSteps()) {
        // Copied because the lambda runs long after this loop's step reference has ended.
        auto open = step.open;
        add({QString::fromStdString(step.name), QString::fromStdString(step.description),
                      [open, &window]() -> QWidget* { return open ? open(window) : nullptr; }, step.close});
    }
    // Every pane's text against its background, after the steps filled the panes.
    tour.AddCheck(QStringLiteral("pane-contrast"),
                  [&window] { return pane_contrast::Failures(window, window.Frame()); });
    // Every dialog's texts against their backgrounds, on the light and the dark palette alike.
    tour.AddWindowCheck(QStringLiteral("dialog-contrast"), [&window](QWidget& shown) {
        // The main window reports no failures here because the pane check above already covers it.
        return &shown == &window ? QStringList() : pane_contrast::WindowFailures(shown);
    });
}
