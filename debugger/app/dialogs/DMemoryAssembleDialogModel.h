#pragma once
#include <string>

#include "debugger/core/DialogModel.h"
#include "debugger/core/MappedAddress.h"

class DDialogContext;

// The engine side of the "Assemble Into Memory" dialog: the address and instruction fields, the
// history of assembled lines and what the Assemble and Close buttons do. The window only shows the
// fields and moves the focus where the model says.
class DMemoryAssembleDialogModel : public DialogModel {
public:
    enum class Focus { Address, Instruction };
    enum class Outcome {
        Assembled,   // one line assembled; the dialog stays open
        Failed,      // an error box was shown; the focus goes to Focus()
        Closed,      // the dialog ends with OK
    };

    DMemoryAssembleDialogModel(DDialogContext& context, const MappedAddress& start);

    std::string& AddressText() { return m_addressText; }
    std::string& InstructionText() { return m_instructionText; }
    // Lines "address  BYTES\tinstruction\r\n", oldest first.
    const std::string& History() const { return m_history; }
    Focus FocusField() const { return m_focus; }

    // Assemble is enabled, and the default button, only with an instruction and a usable interface;
    // otherwise Close is the default.
    bool CanAssemble() const;
    // The Assemble button and Enter: an empty instruction closes the dialog.
    Outcome Assemble();
    // The address after the last assembled instruction (the start when none was).
    const MappedAddress& GetAddress() const { return m_address; }

private:
    DDialogContext& m_context;
    MappedAddress m_address;
    std::string m_addressText;
    std::string m_instructionText;
    std::string m_history;
    Focus m_focus = Focus::Instruction;
};
