/*
 * Keeps the load options consistent with each other and builds LOAD's arguments from them. Accept
 * checks the offset text and remembers it; CommandArguments uses the same text as it stands, so
 * Accept must have succeeded first.
 */
#include "debugger/app/dialogs/DLoadOptionsDialogModel.h"

#include "debugger/core/DParser.h"
#include "debugger/target/DModel.h"
#include "grlib/GrErrors.h"

DLoadOptionsDialogModel::DLoadOptionsDialogModel(std::string& rememberedOffset)
    : offsetText(rememberedOffset), m_rememberedOffset(rememberedOffset)
{
    if (DModel::GoodModel())
        s2Linear = DModel::DataInfo().MotorolaS2Format();
}

void DLoadOptionsDialogModel::FilterChanged(int filterIndex)
{
    // Choosing another filter also drops a typed offset, because SetBinary(false) clears it.
    SetBinary(filterIndex == kBinaryFilterIndex);
}

void DLoadOptionsDialogModel::SetBinary(bool on)
{
    binary = on;
    if (!binary)
        offsetText.clear();
    else if (offsetText.empty())
        offsetText.push_back('0');  // not = "0": g++ 12 warns (wrongly) on that assignment
}

int DLoadOptionsDialogModel::Accept()
{
    // The S2 choice is stored before the offset is checked, so it stays in force even when the
    // offset is refused.
    if (DModel::GoodModel())
        DModel::DataInfo().SetMotorolaS2Format(s2Linear);
    if (offsetText.empty()) {
        if (binary)
            return GrError::OperandMissing;
    } else {
        DParser parser(offsetText.c_str());
        MappedAddress offset;
        if (int rc = parser.GetRawMappedAddress(&offset); rc != 0)
            return rc;
        parser.EatWhite();
        if (!parser.IsEmpty())
            return GrError::ExtraCharacters;
    }
    m_rememberedOffset = offsetText;
    return 0;
}

std::string DLoadOptionsDialogModel::CommandArguments(const std::string& path) const
{
    // Path a.bin with offset 0 and binary set gives "a.bin" 0 B.
    std::string arguments = GrQuoted(path);
    if (!offsetText.empty()) {
        arguments += ' ';
        arguments += offsetText;
    }
    if (binary)
        arguments += " B";
    return arguments;
}
