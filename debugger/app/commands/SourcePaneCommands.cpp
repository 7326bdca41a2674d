/*
 * Moves the source pane, fills the View pane and searches the text panes. Arguments come from the
 * frame's one command parser, which a handler consumes as it reads. A handler changes the view
 * model or the text store first and calls UpdateViews afterwards, so the views hear of a finished
 * change. UNASM runs through the SOURCE handler, and the VIEW dialog comes back through the
 * command interpreter with its choice as arguments. The search state outlives a FIND because it is
 * kept in the frame's dialog memory.
 */
#include "debugger/app/commands/SourcePaneCommands.h"

#include <cstdio>
#include <string>

#include "debugger/app/dialogs/DDialogMemory.h"
#include "debugger/app/dialogs/DFindTextDialogModel.h"
#include "debugger/app/commands/DCommandContext.h"
#include "debugger/app/dialogs/DebuggerFileDialogs.h"
#include "debugger/app/panes/DSourceViewModel.h"
#include "debugger/app/panes/DSourceLines.h"
#include "debugger/app/dialogs/DViewFileDialogModel.h"
#include "debugger/app/commands/MemoryCommands.h"
#include "debugger/core/DParser.h"
#include "debugger/core/FrameUi.h"
#include "debugger/symbols/DSourceManager.h"
#include "debugger/target/DModel.h"
#include "grlib/CLongOperation.h"
#include "grlib/GrErrors.h"
#include "grlib/GrHelpers.h"
#include "grlib/GrScrollModel.h"
#include "grlib/GrStrings.h"

namespace {

// The file name and extension of a path written with "/" or "\".
std::string NameAndExtension(const std::string& path)
{
    // The colon counts as a separator too, so "C:main.c" gives "main.c"; a path that ends in a
    // separator gives an empty name.
    const size_t slash = path.find_last_of("/\\:");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Sixteen bytes a line: the offset as "%08X  ", then the dump of the block.
int ReadHexadecimal(std::FILE* file, GrTextLines& lines)
{
    std::fseek(file, 0, SEEK_END);
    const long length = std::ftell(file);
    std::fseek(file, 0, SEEK_SET);
    // ftell answers -1 when it fails; the clamp keeps a negative length out of the progress range.
    CLongOperation operation(StrId::View, static_cast<int>(std::max(length, 0L)));
    uint8_t block[16];
    long offset = 0;
    // A file of 20 bytes gives two lines, "00000000" with 16 bytes and "00000010" with the
    // remaining 4, because the offset grows by the count really read.
    for (size_t count; (count = std::fread(block, 1, sizeof block, file)) > 0; offset += static_cast<long>(count)) {
        char text[16];
        std::snprintf(text, sizeof text, "%08lX  ", static_cast<unsigned long>(offset));
        lines.NewLine(-1);
        lines.Append(std::string(text) + FormatDumpLine(block, static_cast<int>(count)));
        // Cancelling leaves the lines read so far in the store; CmdView still shows them and
        // returns the error.
        if (!operation.SetPos(static_cast<int>(std::ftell(file))))
            return GrError::Aborted;
    }
    return 0;
}

// Each line without its trailing white space (the line end included), then a new line.
void ReadText(std::FILE* file, GrTextLines& lines)
{
    std::string line;
    // Set while characters have been read that no line end has closed, so that a last line without
    // "\n" is kept and a file ending in "\n" gets no extra line from here.
    bool pending = false;
    auto finish = [&] {
        const size_t end = line.find_last_not_of(" \t\r\n\v\f");
        // A line of nothing but white space finds no last character and is erased from 0, so it
        // stays as an empty line.
        line.erase(end == std::string::npos ? 0 : end + 1);
        lines.Append(line);
        lines.NewLine(-1);
        line.clear();
        pending = false;
    };
    // c is an int so that the byte 0xFF stays distinct from EOF.
    for (int c; (c = std::fgetc(file)) != EOF;) {
        pending = true;
        if (c == '\n')
            finish();
        else
            line += static_cast<char>(c);
    }
    if (pending)
        finish();
}

}  // namespace

int CmdMode(DCommandContext& frame)
{
    DParser& parser = frame.CommandParser();
    parser.EatWhite();
    if (parser.IsEmpty())
        return 0;
    // The mode is decimal whatever the entry radix: command files set RADIX 10 or 16 before it.
    unsigned mode = 0;
    if (int rc = parser.GetUINT(&mode, 10); rc < 0)
        return rc;
    // Modes 0 to 2 pass; 3 is refused before the view is touched.
    if (mode > DSourceLines::kSourceOnly)
        return GrError::IllegalValue;
    const int line = frame.SourceView().SetPreferredMode(static_cast<int>(mode));
    frame.UpdateViews(ViewNotice::Source(false));
    // A negative line is an error code; a line number of 0 or more counts as success, since
    // handlers answer 0 for that.
    return line < 0 ? line : 0;
}

int CmdSource(DCommandContext& frame)
{
    DParser& parser = frame.CommandParser();
    parser.EatWhite();
    DSourceViewModel& view = frame.SourceView();
    if (parser.IsEmpty()) {
        view.Scroll(GrScrollModel::Code(GrScrollModel::kEndScroll, GrScrollModel::kPageForward), 0);
        frame.UpdateViews(ViewNotice::Source(false));
        return 0;
    }
    MappedAddress address;
    if (int rc = parser.GetMappedAddress(&address); rc < 0)
        return rc;
    // Cleared only once the address has parsed, so a mistyped address leaves the pane's text
    // alone. ShowAddress then fills the emptied store, and the views are updated even if it fails
    // because the old text is gone.
    frame.SourceText().Clear();
    const int rc = view.ShowAddress(address);
    frame.UpdateViews(ViewNotice::Source(false));
    return rc < 0 ? rc : 0;
}

int CmdUnasm(DCommandContext& frame)
{
    const int rc = CmdSource(frame);
    // The mode is set whatever CmdSource answered; its result is kept and returned after the
    // update.
    frame.SourceView().SetPreferredMode(DSourceLines::kMixed);
    frame.UpdateViews(ViewNotice::Source(false));
    return rc;
}

int CmdView(DCommandContext& frame)
{
    DParser& parser = frame.CommandParser();
    parser.EatWhite();
    GrFileDialogSpec& spec = frame.FileDialogs().Spec("ViewSpec");
    if (parser.IsEmpty()) {
        DViewFileDialogModel dialog(spec);
        // Runs VIEW again with the chosen file as its arguments. An empty path would bring up this
        // dialog once more, hence the check.
        if (frame.Ui().RunDialog(dialog) && !dialog.path.empty())
            frame.InterpretCommand(StrId::View, dialog.CommandArguments().c_str());
        return 0;
    }
    // The name first, then the options: "V" before "X", upper case only, each after optional blanks.
    DParser names = parser;
    // Reads ahead on a copy: parser itself stays before the file name, where OpenFile needs it.
    const std::string name = names.GetQuotedToken();
    names.EatWhite();
    const bool viewPane = names.GetChar('V');
    names.EatWhite();
    const bool hexadecimal = names.GetChar('X');

    DSourceManager* sources = CurrentSourceManager();
    const int sourceFile = sources && !name.empty() ? sources->FindFile(name.c_str()) : -1;
    // Only a known source file without options goes to the source pane; V or X sends the same file
    // on to be opened from disk.
    if (sourceFile >= 0 && !viewPane && !hexadecimal) {
        frame.Ui().AddRecentFile(name);
        const int rc = frame.SourceView().ShowFile(sourceFile);
        frame.UpdateViews(ViewNotice::Source(true));
        return rc;
    }

    FileHandle file;
    std::string path;
    if (int rc = parser.OpenFile(file, "rb", path, frame); rc < 0)
        return rc;
    // Reached only with an open file, so a failed open leaves the dialog's path, the recent files
    // and the View pane's text as they were.
    spec.SetPathName(path);
    frame.Ui().AddRecentFile(path);
    frame.FileTextName() = NameAndExtension(path);
    GrTextLines& lines = frame.FileText();
    lines.Clear();
    int rc = 0;
    if (hexadecimal)
        rc = ReadHexadecimal(file.get(), lines);
    else
        ReadText(file.get(), lines);
    file.reset();
    frame.UpdateViews(ViewNotice::Text(lines, true));
    return rc;
}

int CmdFind(DCommandContext& frame)
{
    DParser& parser = frame.CommandParser();
    std::string text = parser.String();
    int direction = text.empty() ? 0 : 1;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        // "-abc" searches backward for "abc", and "++x" forward for "+x", as only the first sign
        // is taken. Direction 0 means no text was given.
        direction = text[0] == '+' ? 1 : -1;
        text.erase(0, 1);
    }
    // A command line may end in a line end; it is no part of the text.
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n'))
        text.pop_back();

    GrScrollModel* pane = frame.Ui().ActiveTextPane();
    if (!pane)
        pane = &frame.SourceView();
    // The search state is the one the panes' Find dialog shares: text, direction and case flag.
    bool openDialog = false;
    // Find sets openDialog when the search has to be asked for; the dialog then takes over and rc
    // is not used.
    const int rc = frame.DialogMemory().Search().Find(*pane, text, direction, openDialog);
    if (openDialog) {
        DFindTextDialogModel find(frame.DialogMemory().Search(), frame.Ui().ActiveTextPane());
        frame.Ui().RunDialog(find);
        return 0;
    }
    if (rc != 0)
        return rc;
    // The match is the selection: an update naming no store keeps it.
    frame.UpdateViews(ViewNotice::Everything());
    return 0;
}
