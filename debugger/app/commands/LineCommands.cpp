// Line information: FILE, ENDFILE, FUNCTION, STATICFUNCTION, ENDFUNCTION, LINE, SCOPE, CLEARLINEINFO.
// Debug-file converters write them and RECORD writes them back; they fill the model's source manager.
// Addresses are read in radix 16. Every handler reads all of its arguments before it changes the line
// information, so a line that fails changed nothing.
#include "debugger/app/commands/LineCommands.h"
#include "debugger/app/commands/ModelTableCommand.h"

#include <algorithm>
#include <string>

#include "debugger/app/dialogs/DScopeListModel.h"
#include "debugger/app/commands/DCommandContext.h"
#include "debugger/app/panes/DSourceLines.h"
#include "debugger/app/panes/DSourceViewModel.h"
#include "debugger/core/DParser.h"
#include "debugger/core/FrameUi.h"
#include "debugger/symbols/DSourceManager.h"
#include "debugger/target/DModel.h"
#include "grlib/GrErrors.h"
#include "grlib/GrStrings.h"

namespace {

// FILE, FUNCTION and SCOPE without arguments: "Set File and Function Scope".
void RunScopeDialog(DCommandContext& frame)
{
    DScopeListModel scope;
    frame.Ui().RunDialog(scope);
}

// True when only white space (line ends included) is left.
bool NothingLeft(const DParser& parser)
{
    GrParser rest(parser.String());
    rest.EatWhite();
    return rest.IsEmpty();
}

// An optional address after the other arguments.
int ReadOptionalAddress(DParser& parser, bool& hasAddress, MappedAddress& address)
{
    hasAddress = !NothingLeft(parser);
    if (!hasAddress)
        return 0;
    parser.SetRadix(16);
    return parser.GetRawMappedAddress(&address);
}

// FUNCTION and STATICFUNCTION: a name and an optional address; nothing opens the scope dialog.
int BeginFunction(DCommandContext& frame, DSourceManager* manager, bool global)
{
    DParser& parser = frame.CommandParser();
    if (NothingLeft(parser)) {
        RunScopeDialog(frame);
        return 0;
    }
    std::string name;
    if (int rc = parser.GetValidSymbolName(name); rc < 0)
        return rc;
    bool hasAddress = false;
    MappedAddress address;
    if (int rc = ReadOptionalAddress(parser, hasAddress, address); rc < 0)
        return rc;
    return manager->BeginFunction(name.c_str(), global, hasAddress, address);
}

// LINE n: the file pane scrolls to line n when it is active, else the source pane goes to source
// line n.
int GotoLine(DCommandContext& frame, int lineNumber)
{
    if (frame.Ui().IsFilePaneActive()) {
        frame.Ui().ScrollFilePane(std::max(lineNumber - 1, 0));
        return 0;
    }
    if (int rc = frame.SourceView().GotoLine(lineNumber); rc < 0)
        return rc;
    frame.UpdateViews(ViewNotice::Source(false));
    return 0;
}

}  // namespace

static int File(DCommandContext& frame, DSourceManager* manager)
{
    DParser& parser = frame.CommandParser();
    if (NothingLeft(parser)) {
        RunScopeDialog(frame);
        return 0;
    }
    const std::string path = parser.GetQuotedToken();
    bool hasAddress = false;
    MappedAddress address;
    if (int rc = ReadOptionalAddress(parser, hasAddress, address); rc < 0)
        return rc;
    return manager->BeginFile(path.c_str(), hasAddress, address);
}

static int EndFile(DCommandContext& frame, DSourceManager* manager)
{
    bool hasAddress = false;
    MappedAddress address;
    if (int rc = ReadOptionalAddress(frame.CommandParser(), hasAddress, address); rc < 0)
        return rc;
    return manager->EndFile(hasAddress, address);
}

static int Function(DCommandContext& frame, DSourceManager* manager)
{
    return BeginFunction(frame, manager, true);
}

static int StaticFunction(DCommandContext& frame, DSourceManager* manager)
{
    return BeginFunction(frame, manager, false);
}

static int EndFunction(DCommandContext& frame, DSourceManager* manager)
{
    bool hasAddress = false;
    MappedAddress address;
    if (int rc = ReadOptionalAddress(frame.CommandParser(), hasAddress, address); rc < 0)
        return rc;
    return manager->EndFunction(hasAddress, address);
}

static int Line(DCommandContext& frame, DSourceManager* manager)
{
    DParser& parser = frame.CommandParser();
    if (NothingLeft(parser))
        return manager->WriteLineInfo(frame);
    int lineNumber = 0;
    if (int rc = parser.GetInteger(&lineNumber, 10); rc < 0)
        return rc;
    if (NothingLeft(parser))
        return GotoLine(frame, lineNumber);
    parser.SetRadix(16);
    MappedAddress address;
    if (int rc = parser.GetMappedAddress(&address); rc < 0)
        return rc;
    // Line addresses count from the file's base; an address written without a page takes the base's.
    const MappedAddress base = manager->FileBaseAddress();
    address += static_cast<int>(base.Address());
    if (DModel::GoodModel() && address.Page() == DModel::Model().DefaultPage())
        address.SetPage(base.Page());
    address.Normalize();
    return manager->AddLine(lineNumber, address);
}

static int Scope(DCommandContext& frame, DSourceManager* manager)
{
    DParser& parser = frame.CommandParser();
    if (NothingLeft(parser)) {
        RunScopeDialog(frame);
        return 0;
    }
    std::string filePart = parser.GetToken(" \t\r\n#");
    std::string functionPart;
    const bool hasHash = parser.GetChar('#');
    if (hasHash)
        functionPart = parser.GetToken();

    int file = manager->CurrentFile();
    int function = manager->CurrentFunction();
    if (!filePart.empty() && !functionPart.empty()) {
        file = manager->FindFile(filePart.c_str());
        if (file < 0)
            return GrError::NoSuchFile;
        function = manager->FindFunction(functionPart.c_str(), file);
        if (function < 0)
            return GrError::UnknownFunction;
    } else if (filePart.empty() && functionPart.empty()) {
        // A lone '#' is the global scope; nothing at all keeps the scope.
        if (hasHash) {
            file = -1;
            function = -1;
        }
    } else {
        const std::string& name = filePart.empty() ? functionPart : filePart;
        function = manager->FindFunction(name.c_str(), -1);
        if (function >= 0) {
            file = manager->FunctionFile(function);
        } else {
            file = manager->FindFile(name.c_str());
            if (file < 0)
                return GrError::NoSuchFile;
        }
    }
    manager->SetCurrentFile(file);
    manager->SetCurrentFunction(function);
    return 0;
}

static int ClearLineInfo(DCommandContext& frame, DSourceManager* manager)
{
    DParser& parser = frame.CommandParser();
    parser.EatWhite();
    // Only an upper-case Y skips the question: what a loader issues, never a typing slip.
    const bool confirmed = parser.PeekChar() == 'Y' || frame.Ui().AskYesNo(GrLoadString(StrId::ConfirmClearLineInfo));
    if (!confirmed)
        return 0;
    manager->Clear();
    // The source pane showed what is gone.
    frame.SourceText().Clear();
    frame.UpdateViews(ViewNotice::Source(false));
    return 0;
}

// Every line command works on the model's source manager.
int CmdFile(DCommandContext& frame) { return OnModelTable<CurrentSourceManager, File>(frame); }
int CmdEndFile(DCommandContext& frame) { return OnModelTable<CurrentSourceManager, EndFile>(frame); }
int CmdFunction(DCommandContext& frame) { return OnModelTable<CurrentSourceManager, Function>(frame); }
int CmdStaticFunction(DCommandContext& frame) { return OnModelTable<CurrentSourceManager, StaticFunction>(frame); }
int CmdEndFunction(DCommandContext& frame) { return OnModelTable<CurrentSourceManager, EndFunction>(frame); }
int CmdLine(DCommandContext& frame) { return OnModelTable<CurrentSourceManager, Line>(frame); }
int CmdScope(DCommandContext& frame) { return OnModelTable<CurrentSourceManager, Scope>(frame); }
int CmdClearLineInfo(DCommandContext& frame) { return OnModelTable<CurrentSourceManager, ClearLineInfo>(frame); }
