/*
 * Carries load options from a dialog to a command's argument text. A new object starts from the
 * last accepted offset, shared across the process, and from the model's S2 setting when there is a
 * good model. Accept checks the fields and stores them back for the next load.
 */
#include "debugger/app/LoadOptions.h"

#include "debugger/app/DParser.h"
#include "debugger/target/DModel.h"
#include "grlib/GrErrors.h"

namespace {
// Empty at start; kept for the run of the program.
std::string s_loadOffsetText;
}  // namespace

const std::string& DLoadOptions::RememberedOffset()
{
    return s_loadOffsetText;
}

void DLoadOptions::SetRememberedOffset(const std::string& text)
{
    s_loadOffsetText = text;
}

DLoadOptions::DLoadOptions() : offsetText(s_loadOffsetText)
{
    if (DModel::GoodModel())
        s2Linear = DModel::DataInfo().MotorolaS2Format();
}

void DLoadOptions::FilterChanged(int filterIndex)
{
    SetBinary(filterIndex == kBinaryFilterIndex);
}

void DLoadOptions::SetBinary(bool on)
{
    binary = on;
    // Leaving binary drops the offset; entering it fills in "0" only when the field is empty, so
    // an offset already typed survives.
    if (!binary)
        offsetText.clear();
    else if (offsetText.empty())
        offsetText.push_back('0');  // not = "0": g++ 12 warns (wrongly) on that assignment
}

int DLoadOptions::Accept()
{
    if (DModel::GoodModel())
        DModel::DataInfo().SetMotorolaS2Format(s2Linear);
    if (offsetText.empty()) {
        if (binary)
            return GrError::OperandMissing;
    } else {
        // Parsing only validates here: the resulting address is dropped and the text itself is
        // remembered, to be parsed again with the command.
        DParser parser(offsetText.c_str());
        MappedAddress offset;
        if (int rc = parser.GetRawMappedAddress(&offset); rc != 0)
            return rc;
        parser.EatWhite();
        if (!parser.IsEmpty())
            return GrError::ExtraCharacters;
    }
    s_loadOffsetText = offsetText;
    return 0;
}

std::string DLoadOptions::CommandArguments(const std::string& path) const
{
    std::string arguments(1, '"');
    arguments += path;
    arguments += '"';
    if (!offsetText.empty()) {
        arguments += ' ';
        arguments += offsetText;
    }
    if (binary)
        arguments += " B";
    return arguments;
}
