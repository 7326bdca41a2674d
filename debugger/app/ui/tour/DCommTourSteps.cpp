// The Target Communications dialog and the traffic window in the Debrix51 screenshot tour.
#include <QPointer>

#include <memory>

#include "debugger/app/frame/CDebrixApp.h"
#include "debugger/app/frame/CMainFrame.h"
#include "debugger/app/frame/DTargetCommunications.h"
#include "debugger/app/ui/frame/DShowCommWindow.h"
#include "debugger/app/ui/dialogs/DTargetCommDialog.h"
#include "debugger/app/ui/frame/DebuggerWindows.h"
#include "debugger/target/DShowCommDialogModel.h"

namespace {

// Adds three steps to the screenshot tour, each pairing a function that opens a window and returns
// it with one that closes it. The dialog, its model and the traffic log live in file-level
// variables because the close functions take no arguments. Each open must be followed by its close
// before the same variables are filled again, since assigning a new model destroys the old one at
// once.
std::unique_ptr<DTargetCommDialogModel> s_commModel;
QPointer<DTargetCommDialog> s_commDialog;
std::unique_ptr<DShowCommDialogModel> s_traffic;

QWidget* OpenTargetComm(DebuggerWindow& window, const DCommChoice& choice)
{
    CDebrixApp& app = window.Frame().App();
    s_commModel = MakeTargetCommDialog(app, choice);
    // The dialog works on the model by reference, so the model must outlive it.
    s_commDialog = new DTargetCommDialog(*s_commModel, window.Widget());
    // Shown with show(), not exec(), so control returns to the caller while the dialog is up.
    s_commDialog->show();
    return s_commDialog;
}

void CloseTargetComm()
{
    if (s_commDialog)
        s_commDialog->reject();
    // The dialog goes before its model. If it is already gone, the QPointer is null and the delete
    // does nothing.
    delete s_commDialog;
    s_commModel.reset();
}

// A read of 16 bytes at 0x0030 and its reply, as the serial monitor's frames show them.
QWidget* OpenTraffic(DebuggerWindow& window)
{
    s_traffic = std::make_unique<DShowCommDialogModel>();
    auto* shown = new DShowCommWindow(*s_traffic, window.Widget());
    const unsigned char request[] = {0x02, 0x05, 0x00, 0x00, 0x30, 0x10, 0x47};
    s_traffic->ShowText("\r\nTx: ");
    for (unsigned char byte : request)
        s_traffic->ShowHex(byte);
    s_traffic->ShowText("\r\nRx: ");
    // Thirty made-up bytes in steps of 7, from 0x20 to 0x20 + 29 * 7 = 0xEB, so the cast loses
    // nothing.
    for (int i = 0; i < 30; ++i)
        s_traffic->ShowHex(static_cast<unsigned char>(0x20 + i * 7));
    s_traffic->ShowText("\r\nTarget Stop ");
    shown->show();
    return shown;
}

void CloseTraffic()
{
    s_traffic.reset();  // the window closes with its log
}

// The comma expression drops the call's result and yields true, so initialising this constant
// performs the registration.
const bool registered = (debugger_windows::RegisterTourSteps([](std::vector<debugger_windows::TourStep>& steps) {
                             steps.push_back({"target-communications",
                                              "Target Communications: the interfaces and the chosen one's settings page",
                                              [](DebuggerWindow& window) {
                                                  // The current choice is read when the step opens,
                                                  // not at registration.
                                                  return OpenTargetComm(window, window.Frame().App().CurrentChoice());
                                              },
                                              &CloseTargetComm});
                             // The serial plug-in beside the program, chosen in the list: its page.
                             steps.push_back({"target-communications-serial",
                                              "Target Communications with the serial interface: its settings page",
                                              [](DebuggerWindow& window) {
                                                  return OpenTargetComm(window, DCommChoice{"DComSerial.so", 0});
                                              },
                                              &CloseTargetComm});
                             steps.push_back({"traffic-window", "Show Target Communications: the traffic window",
                                              &OpenTraffic, &CloseTraffic});
                         }),
                         true);

}  // namespace
