#pragma once
#include <string>
#include <vector>

#include "debugger/core/DialogModel.h"

class DDialogContext;
class DTargetRegs;
class GrStringHistory;

// "Change Register": the registers offered for change and a value with the register-value history.
// OK issues REGISTER with the chosen name and the value text.
class DChangeRegisterDialogModel : public DialogModel {
public:
    // Starts at the first changeable register at or after `startIndex` (row 0 when there is none).
    DChangeRegisterDialogModel(DDialogContext& context, DTargetRegs& registers, GrStringHistory& history, int startIndex);

    // The names of the changeable registers, in register order: the list's rows.
    const std::vector<std::string>& Names() const { return m_names; }
    int SelectedRow() const { return m_row; }
    // Selects a row; the value becomes that register's value text.
    void SelectRow(int row);
    std::string& ValueText() { return m_value; }
    GrStringHistory& History() { return m_history; }
    // The register's value as the dialog presets it: "0x" in front while the leading-digit rule is on.
    std::string PresetValue(int row) const;
    // OK: the value goes to the history, REGISTER is issued; its result.
    int Accept();
    // The line Accept issues after the command word.
    std::string CommandArguments() const;

private:
    DDialogContext& m_context;
    DTargetRegs& m_registers;
    GrStringHistory& m_history;
    std::vector<std::string> m_names;
    std::vector<int> m_indexes;
    int m_row = 0;
    std::string m_value;
};
