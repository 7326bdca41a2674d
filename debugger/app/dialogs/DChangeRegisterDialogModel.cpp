/*
 * Offers the changeable registers as rows and turns the chosen row and value into a REGISTER
 * command. m_names and m_indexes run in parallel: a row gives the name for the command and the
 * register index for reading the value. The constructor fills both once, and SelectRow keeps m_row
 * within them.
 */
#include "debugger/app/dialogs/DChangeRegisterDialogModel.h"

#include "debugger/app/dialogs/DDialogContext.h"
#include "debugger/target/DModel.h"
#include "debugger/target/DTargetRegs.h"
#include "grlib/GrStringHistory.h"
#include "grlib/GrStrings.h"

DChangeRegisterDialogModel::DChangeRegisterDialogModel(DDialogContext& context, DTargetRegs& registers,
                                                       GrStringHistory& history, int startIndex)
    : DialogModel(DialogId::ChangeRegister), m_context(context), m_registers(registers), m_history(history)
{
    std::string remembered;
    for (int index = 0; const DTargetRegister* reg = registers.GetRegister(index); ++index) {
        if (!reg->IsChangeable())
            continue;
        // Takes the first changeable register from startIndex on. With 0, 2 and 5 changeable and
        // startIndex 3, that is register 5, which the search below finds in row 2.
        if (remembered.empty() && index >= startIndex)
            remembered = reg->Name();
        m_names.push_back(reg->Name());
        m_indexes.push_back(index);
    }
    for (size_t row = 0; row < m_names.size(); ++row) {
        if (m_names[row] == remembered) {
            m_row = static_cast<int>(row);
            break;
        }
    }
    // Run even for row 0 to load its value; with no changeable register SelectRow returns at once
    // and the value stays empty.
    SelectRow(m_row);
}

std::string DChangeRegisterDialogModel::PresetValue(int row) const
{
    if (row < 0 || row >= static_cast<int>(m_indexes.size()))
        return "";
    std::string text;
    m_registers.GetValueString(m_indexes[static_cast<size_t>(row)], text);
    if (DModel::GoodModel() && DModel::DataInfo().LeadingDigitRequired())
        text = "0x" + text;
    return text;
}

void DChangeRegisterDialogModel::SelectRow(int row)
{
    if (row < 0 || row >= static_cast<int>(m_names.size()))
        return;
    // Replaces whatever was typed for the row selected before.
    m_row = row;
    m_value = PresetValue(row);
}

std::string DChangeRegisterDialogModel::CommandArguments() const
{
    // Without rows m_row is still 0, which would index an empty list.
    if (m_names.empty())
        return "";
    return m_names[static_cast<size_t>(m_row)] + " " + m_value;
}

int DChangeRegisterDialogModel::Accept()
{
    // Done before the command and whatever its result, so a value that REGISTER refuses is handed
    // to the history too.
    m_history.Exchange(true, m_value);
    return m_context.InterpretCommand(StrId::Register, CommandArguments().c_str());
}
