#pragma once
#include <string>

#include "debugger/core/DialogModel.h"

class CMainFrame;

// The address dialog that completes a command given without arguments (CALL, FCALL, IN, and Add in
// the Breakpoints dialog): titled with string `titleId`; on OK it issues command `commandId` with the
// entered text.
class DAddressDialogModel : public DialogModel {
public:
    DAddressDialogModel(CMainFrame& frame, int titleId, int commandId)
        : DialogModel(DialogId::Address), m_frame(frame), m_titleId(titleId), m_commandId(commandId)
    {
    }

    int TitleId() const { return m_titleId; }
    int CommandId() const { return m_commandId; }
    std::string& AddressText() { return m_addressText; }
    // OK: the command with the entered text; its result.
    int Accept();

private:
    CMainFrame& m_frame;
    int m_titleId;
    int m_commandId;
    std::string m_addressText;
};
