/*
 * Runs the dialog's command with the text exactly as entered and returns the interpreter's result.
 */
#include "debugger/app/DAddressDialogModel.h"

#include "debugger/app/CMainFrame.h"

int DAddressDialogModel::Accept()
{
    return m_frame.InterpretCommand(m_commandId, m_addressText.c_str());
}
