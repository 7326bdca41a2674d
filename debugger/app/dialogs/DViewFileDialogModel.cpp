/*
 * Builds the argument text for VIEW: with both boxes set, a.txt becomes "a.txt" V X, each suffix
 * bringing its own leading space.
 */
#include "debugger/app/dialogs/DViewFileDialogModel.h"

#include "grlib/GrParser.h"
#include "grlib/GrStrings.h"

std::string DViewFileDialogModel::Title() const
{
    return GrLoadString(StrId::View);
}

std::string DViewFileDialogModel::CommandArguments() const
{
    std::string arguments = GrQuoted(path);
    if (viewPane)
        arguments += " V";
    if (hexadecimal)
        arguments += " X";
    return arguments;
}
