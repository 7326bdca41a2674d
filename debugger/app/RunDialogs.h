#pragma once

class CMainFrame;
class DCallAddressDialogModel;

// The dialogs that breakpoint and run commands open when given without arguments. The windows layer
// installs its implementation; without one (a headless run) every dialog counts as cancelled.
class RunDialogs {
public:
    virtual ~RunDialogs() = default;
    // The modal Breakpoints dialog (DBreakpointDialogModel).
    virtual void BreakpointList(CMainFrame& frame) = 0;
    // The address dialog titled with string `titleId`; on OK it issues command `commandId` with the
    // entered text. True on OK.
    virtual bool AddressDialog(CMainFrame& frame, int titleId, int commandId) = 0;
    // "Output to Port": issues OUT with the entered port and value. True on OK.
    virtual bool OutputToPortDialog(CMainFrame& frame) = 0;
    // "CALL Needs a Breakpoint Address" over the model; true when the model accepted an address.
    virtual bool CallAddressDialog(CMainFrame& frame, DCallAddressDialogModel& model) = 0;
};

// Null while no windows layer is installed. Not owned.
RunDialogs* CurrentRunDialogs();
void SetCurrentRunDialogs(RunDialogs* dialogs);
