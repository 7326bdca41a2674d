// Program files: LOAD and SAVE. Both read every argument before they touch a file or the target,
// so a command with a bad argument changes nothing (SAVE would otherwise truncate its file).
#include "debugger/app/commands/LoadSaveCommands.h"

#include <algorithm>
#include <climits>
#include <filesystem>

#include "debugger/app/commands/DCommandContext.h"
#include "debugger/app/commands/MemoryCommands.h"
#include "debugger/app/dialogs/DDialogMemory.h"
#include "debugger/app/dialogs/DebuggerFileDialogs.h"
#include "debugger/app/dialogs/DLoadFileDialogModel.h"
#include "debugger/app/dialogs/DMemoryRegionDialogModel.h"
#include "debugger/app/panes/DSourceLines.h"
#include "debugger/app/panes/DSourceViewModel.h"
#include "debugger/core/FrameUi.h"
#include "debugger/core/NativePath.h"
#include "debugger/loaders/HexWriters.h"
#include "debugger/loaders/DProgramFile.h"
#include "debugger/loaders/ProgramFiles.h"
#include "debugger/symbols/DSourceManager.h"
#include "debugger/target/DMemoryRegion.h"
#include "debugger/target/DModel.h"
#include "debugger/target/DTargetRegs.h"
#include "grlib/CLongOperation.h"
#include "grlib/GrErrors.h"
#include "grlib/GrParser.h"
#include "grlib/GrStrings.h"

namespace {

// Nothing but white space may follow the last option.
int CheckNoMoreText(DParser& parser)
{
    parser.EatWhite();
    return parser.IsEmpty() ? 0 : GrError::ExtraCharacters;
}

// After a load the source pane shows the new program at its execution address at once, not the
// old program's lines until the next stop: whether or not the file named a start address. The
// scope stays: a command file that loads inside its FILE ... ENDFILE goes on in that file.
void ShowLoadedProgram(DCommandContext& frame)
{
    if (!DModel::GoodModel())
        return;
    MappedAddress pc;
    DModel::Registers().GetExeAddress(pc);
    // Showing code makes its file the current one; the command file's own stays current.
    DSourceManager* sources = CurrentSourceManager();
    const int file = sources ? sources->CurrentFile() : -1;
    const int function = sources ? sources->CurrentFunction() : -1;
    frame.SourceText().Clear();
    frame.SourceView().ShowAddress(pc);
    frame.SourceView().PlaceCaretAt(pc);
    if (sources) {
        sources->SetCurrentFile(file);
        sources->SetCurrentFunction(function);
    }
    frame.UpdateViews(ViewNotice::Source(false));
}

// A command file that defines a program's symbols and line information and then loads its image
// leaves them beside whatever image the target held before when the load fails. That is said in the
// Data pane, of the innermost playing file that gave any (itself or through the files it played),
// and the file is no longer taken as the program loaded last, so that playing it again starts
// afresh. A file that gave none has nothing to be said of it. `givenBefore` is what had been given
// (SymbolAndLineDefinitions) when the load began: what the failed load defined itself is no file's.
int ReportLoadFailedInPlay(DCommandContext& frame, const std::string& name, int rc, uint64_t givenBefore)
{
    const GrCommandFileStack& files = frame.CommandFiles();
    if (rc == 0 || !files.Current())
        return rc;
    frame.ForgetLastFileLoaded();
    const GrCommandFileEntry* giver = nullptr;
    for (int level = files.Level(); level >= 0 && !giver; --level) {
        if (givenBefore > files.At(level)->StartMark())
            giver = files.At(level);
    }
    if (!giver)
        return rc;
    GrTextLines& data = frame.DataText();
    data.NewLine(-1);
    data.Print((name + " did not load: the program in the target is not the one whose symbols and line "
                "information " + giver->FileName() + " gave.").c_str());
    frame.UpdateViews(ViewNotice::Text(data, true));
    return rc;
}

// LOAD with a file name: the name as the command gave it goes to `name`.
int LoadNamedFile(DCommandContext& frame, std::string& name)
{
    DParser& parser = frame.CommandParser();
    FileHandle file;
    if (int rc = parser.OpenFile(file, "rb", name, frame); rc != 0)
        return rc;
    // Before the folder changes below, while a relative name still means what the user typed.
    frame.FileDialogs().Spec("LoadSpec").SetPathName(name);
    bool binary = IsBinaryFileName(name);
    MappedAddress offset(MappedAddress::DumbPage(), 0);
    parser.EatWhite();
    if (!parser.IsEmpty() || binary) {
        if (int rc = parser.GetRawMappedAddress(&offset); rc != 0)
            return rc;
        parser.EatWhite();
        if (parser.GetChar('B'))
            binary = true;
        if (int rc = CheckNoMoreText(parser); rc != 0)
            return rc;
    }
    if (!binary)
        frame.Ui().AddRecentFile(name);
    // Companion and source files are looked for beside the program file. A relative name with a
    // folder part would point elsewhere once that folder is current, so the loaders get it whole.
    std::error_code error;
    const std::filesystem::path whole = std::filesystem::absolute(NativePath(name), error);
    const std::filesystem::path folder = whole.parent_path();
    if (!error && !folder.empty())
        std::filesystem::current_path(folder, error);
    const bool hasFolderPart = NativePath(name).find('/') != std::string::npos;
    const std::string loadedName =
        !error && hasFolderPart && std::filesystem::path(NativePath(name)).is_relative() ? whole.string() : name;
    DProgramFile programFile(file.get(), loadedName);
    const int rc = LoadTargetFile(programFile, offset, binary, frame);
    if (rc == 0)
        ShowLoadedProgram(frame);
    return rc;
}

}  // namespace

int CmdLoad(DCommandContext& frame)
{
    DParser& parser = frame.CommandParser();
    parser.EatWhite();
    if (parser.IsEmpty() && frame.Ui().CanRunDialog(DialogId::LoadFile)) {
        DLoadFileDialogModel dialog(frame.FileDialogs().Spec("LoadSpec"), frame.DialogMemory().LoadOffsetText());
        if (frame.Ui().RunDialog(dialog)) {
            frame.Ui().RepaintNow();
            frame.InterpretCommand(StrId::Load, dialog.Arguments().c_str());
        }
        return 0;
    }
    if (parser.IsEmpty()) {
        const FrameUi::FileDialogRequest request{"LoadSpec", GrLoadString(StrId::Load), FrameUi::FileDialogKind::Open,
                                                 &frame.FileDialogs().Spec("LoadSpec")};
        std::string path;
        if (frame.Ui().AskFileName(request, path)) {
            frame.Ui().RepaintNow();
            frame.InterpretCommand(StrId::Load, GrQuoted(path).c_str());
        }
        return 0;
    }
    // A LOAD program, when one is configured, does the loading instead.
    const std::string arguments = parser.String();
    if (int rc = frame.RunExtension(0, arguments); rc != GrError::NoFileSpecified) {
        if (rc == 0) {
            GrParser named(arguments.c_str());
            const std::string loaded = named.GetQuotedToken();
            if (!loaded.empty())
                frame.Ui().AddRecentFile(loaded);
        }
        return rc;
    }
    std::string name;
    const uint64_t givenBefore = SymbolAndLineDefinitions();
    const int rc = LoadNamedFile(frame, name);
    return ReportLoadFailedInPlay(frame, name.empty() ? arguments : name, rc, givenBefore);
}

int CmdSave(DCommandContext& frame)
{
    DParser& parser = frame.CommandParser();
    parser.EatWhite();
    if (parser.IsEmpty())
        return RunMemoryRegionDialog(frame, DMemoryRegionDialogModel::Kind::Save);
    const std::string name = parser.GetQuotedToken();
    if (name.empty())
        return GrError::NoFileSpecified;
    MappedAddress address;
    unsigned size = 0;
    parser.EatWhite();
    const char* addressText = parser.String();
    if (int rc = parser.GetRawMappedAddress(&address); rc != 0)
        return rc;
    const char* sizeText = parser.String();
    if (int rc = parser.GetSize(&size, 16); rc != 0)
        return rc;
    // Refused with the region as written: "SAVE 0:F0 11 runs past the top of internal RAM, 0:FF".
    if (int rc = CheckNamedRegion(WrittenRegion(StrId::Save, addressText, sizeText, parser.String()), address, size,
                                  frame.MessageArgument());
        rc != 0)
        return rc;
    bool binary = IsBinaryFileName(name);
    bool intel = false;
    parser.EatWhite();
    if (parser.GetChar('B'))
        binary = true;
    parser.EatWhite();
    if (parser.GetChar('I'))
        intel = true;
    if (int rc = CheckNoMoreText(parser); rc != 0)
        return rc;
    if (!DModel::HasCommInterface())
        return GrError::CannotInitComms;

    FileHandle file(std::fopen(NativePath(name).c_str(), "wb"));
    if (!file) {
        frame.MessageArgument() = name;
        return GrError::CannotOpenFile;
    }
    const SaveFormat format = intel ? SaveFormat::Intel : binary ? SaveFormat::Binary : SaveFormat::Motorola;
    CLongOperation progress(StrId::Save, static_cast<int>(std::min<unsigned>(size, INT_MAX)));
    if (format != SaveFormat::Binary)
        frame.Ui().AddRecentFile(name);
    int rc = SaveMemoryRegion(file.get(), address, size, format, DModel::TargetComm(), progress);
    if (std::fclose(file.release()) != 0 && rc == 0)
        rc = GrError::WriteFailed;
    return rc;
}
