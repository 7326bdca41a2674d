#pragma once
#include <string>

#include "debugger/core/DialogModel.h"
#include "debugger/core/MappedAddress.h"

class DDialogContext;

// The engine side of "CALL Needs a Breakpoint Address": CALL returns into the debugger through a
// breakpoint instruction at the call address, and this dialog asks where one is, or where RAM can
// take one. The window shows Text() and the address field, and on OK calls Accept.
class DCallAddressDialogModel : public DialogModel {
public:
    DCallAddressDialogModel(DDialogContext& context, const MappedAddress& callAddress);

    // String 1515 with the breakpoint instruction in hex and its length.
    const std::string& Text() const { return m_text; }
    std::string& AddressText() { return m_addressText; }

    // OK: the address is parsed, then it must hold the breakpoint instruction or take it. On failure
    // the error's text is in ErrorText() (the window shows it and keeps the focus on the address);
    // returns 0 or the code.
    int Accept();
    const std::string& ErrorText() const { return m_errorText; }
    // The accepted address.
    const MappedAddress& GetAddress() const { return m_address; }

private:
    DDialogContext& m_context;
    std::string m_text;
    std::string m_addressText;
    std::string m_errorText;
    MappedAddress m_address;
};
