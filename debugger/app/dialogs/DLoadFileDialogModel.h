#pragma once
#include <string>

#include "debugger/app/dialogs/DLoadOptionsDialogModel.h"
#include "debugger/core/DialogModel.h"

class GrFileDialogSpec;

// LOAD's file dialog with its options page: the file chosen from the LOAD dialog memory, and the
// page's offset, binary and S2 choices. On OK the window records the choice in the memory and
// leaves the path here; LOAD is then issued with Arguments().
class DLoadFileDialogModel : public DialogModel {
public:
    DLoadFileDialogModel(GrFileDialogSpec& spec, std::string& rememberedOffset)
        : DialogModel(DialogId::LoadFile), spec(spec), options(rememberedOffset)
    {
    }

    GrFileDialogSpec& spec;
    DLoadOptionsDialogModel options;
    std::string path;
    // The file in double quotes, the offset, " B".
    std::string Arguments() const { return options.CommandArguments(path); }
};
