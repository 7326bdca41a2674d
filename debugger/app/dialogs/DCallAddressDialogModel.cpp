/*
 * Asks for an address where CALL can find or put its breakpoint instruction. The constructor
 * prepares the prompt and presets the field; Accept parses, checks and, if need be, places the
 * instruction, and can be repeated until it returns 0.
 */
#include "debugger/app/dialogs/DCallAddressDialogModel.h"

#include <algorithm>

#include "debugger/app/dialogs/DDialogMemory.h"
#include "debugger/app/frame/CMainFrame.h"
#include "debugger/core/DParser.h"
#include "debugger/target/DBreakTable.h"
#include "debugger/target/DModel.h"
#include "grlib/GrErrors.h"
#include "grlib/GrStrings.h"

DCallAddressDialogModel::DCallAddressDialogModel(CMainFrame& frame, const MappedAddress& callAddress)
    : DialogModel(DialogId::CallAddress), m_frame(frame), m_addressText(callAddress.String(false)), m_address(callAddress)
{
    const DTargetInfo& info = DModel::TargetInfo();
    // The limits keep at least one byte in the prompt and the loop within kMaxBreakLength. Bytes
    // are joined without blanks: 0x0A and 0x05 give "0A05".
    const int length = std::clamp(info.BreakLength(), 1, DTargetInfo::kMaxBreakLength);
    std::string instruction;
    for (int i = 0; i < length; ++i)
        instruction += GrFormat("%02X", {static_cast<unsigned>(info.BreakBytes()[i])});
    m_text = GrFormat(GrLoadString(StrId::CallNeedsBreakpoint), {instruction, length});
}

int DCallAddressDialogModel::Accept()
{
    m_errorText.clear();
    DParser parser(m_addressText.c_str());
    MappedAddress address;
    int rc = parser.GetMappedAddress(&address);
    if (rc >= 0) {
        rc = CheckBreakInstruction(address);
        // Zero means the instruction is already there. Any other result leads to an attempt to
        // place it, whose result then replaces the check's.
        if (rc != 0)
            rc = PlaceBreakInstruction(address);
    }
    if (rc < 0) {
        m_errorText = GrErrorMessage(rc, m_frame.MessageArgument());
        return rc;
    }
    // Reached only on success, so a refused entry changes neither the accepted address nor the
    // history.
    m_address = address;
    // The address field shares the history of every address field.
    m_frame.DialogMemory().Expressions().Add(m_addressText);
    return 0;
}
