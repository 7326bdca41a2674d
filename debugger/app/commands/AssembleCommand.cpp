// ASSEMBLE: one instruction, a file of them, or the assemble dialog, at the remembered address.
#include <cstring>

#include "debugger/app/commands/BuiltInCommands.h"
#include "debugger/app/commands/DCommandContext.h"
#include "debugger/app/dialogs/DMemoryAssembleDialogModel.h"
#include "debugger/core/FrameUi.h"
#include "debugger/target/DAssembler.h"
#include "grlib/GrErrors.h"
#include "grlib/GrStrings.h"

namespace {

// Reads one line of any length without its line end; false at the end of the file.
bool ReadLine(std::FILE* file, std::string& line)
{
    line.clear();
    int c = 0;
    while ((c = std::fgetc(file)) != EOF && c != '\n')
        line += static_cast<char>(c);
    if (c == EOF && line.empty())
        return false;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

// One line at `address` with the front end's assembler: the byte count written, or an error.
int AssembleLine(const std::string& line, const MappedAddress& address)
{
    DAssembler* assembler = CurrentAssembler();
    if (assembler == nullptr)
        return GrError::NotSupported;
    return assembler->Assemble(line.c_str(), address);
}

// Assembles each line of the file; the first failing line shows its own box and ends the file.
void AssembleFile(DCommandContext& frame, std::FILE* file)
{
    MappedAddress& address = frame.AssembleAddress();
    std::string line;
    for (int lineNumber = 1; ReadLine(file, line); ++lineNumber) {
        const int rc = AssembleLine(line, address);
        if (rc < 0) {
            const std::string context = GrFormat(GrLoadString(StrId::LineColonText), {lineNumber, line});
            frame.ErrorBox(rc, context.c_str());
            return;
        }
        address += rc;
    }
}

}  // namespace

int CmdAssemble(DCommandContext& frame)
{
    DParser& parser = frame.CommandParser();
    MappedAddress& address = frame.AssembleAddress();
    // The address is optional before "@file".
    if (!parser.IsEmpty() && parser.PeekChar() != '@') {
        MappedAddress at;
        if (int rc = parser.GetMappedAddress(&at); rc < 0)
            return rc;
        address = at;
    }
    if (parser.IsEmpty()) {
        DMemoryAssembleDialogModel dialog(frame, address);
        if (frame.Ui().RunDialog(dialog))
            address = dialog.GetAddress();
        return 0;
    }
    if (parser.GetChar('@')) {
        FileHandle file;
        std::string name;
        if (int rc = parser.OpenFile(file, "r", name, frame); rc < 0)
            return rc;
        AssembleFile(frame, file.get());
        return 0;
    }
    const int rc = AssembleLine(parser.String(), address);
    if (rc < 0)
        return rc;
    address += rc;
    return 0;
}
