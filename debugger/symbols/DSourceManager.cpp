/*
 * Keeps the tables that tie source files, functions and line numbers to target addresses. Begin
 * and end calls select a current file and function; lines added in between attach to the file and
 * widen the address ranges. Address lookups normalize first, then use the line table, which is
 * kept sorted by page and address, or the ranges. Files and functions are known by their position
 * in the tables and are only appended until Clear, so their indices stay good that long, while a
 * line's index can shift when another is inserted. The tables can also be written out as commands
 * that rebuild them, or as a text listing.
 */
#include "debugger/symbols/DSourceManager.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "debugger/core/CommandContext.h"
#include "debugger/core/FrameUi.h"
#include "debugger/core/NativePath.h"
#include "grlib/GrAscii.h"
#include "grlib/GrErrors.h"
#include "grlib/GrFileDialogSpec.h"
#include "grlib/GrHelpers.h"
#include "grlib/GrParser.h"
#include "grlib/GrStrings.h"

namespace {

// Debug files from Windows write "\" where POSIX hosts write "/": both name the same folder.
bool SameFolderNoCase(const std::string& a, const std::string& b)
{
    // Comparing both ends makes folders of different length unequal, so a closing slash counts.
    // "C:\Src\" equals "c:/src/", but not "c:/src".
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return (x == '\\' ? '/' : GrAsciiLower(x)) == (y == '\\' ? '/' : GrAsciiLower(y));
    });
}

MappedAddress Normalized(const MappedAddress& address)
{
    // Normalize changes the object it is called on, so a copy is used. Ranges and line records are
    // stored in this form, and an address must be normalized too before it is compared with them.
    MappedAddress normal = address;
    normal.Normalize();
    return normal;
}

// Low and high only move outwards.
void ExtendRange(MappedAddress& low, MappedAddress& high, const MappedAddress& address)
{
    // These are two separate tests, not an else: in an empty range low lies above high, and the
    // first address has to set both ends.
    if (address.Compare(low) < 0)
        low = address;
    if (address.Compare(high) > 0)
        high = address;
}

bool RangeHolds(const MappedAddress& low, const MappedAddress& high, const MappedAddress& address)
{
    return low.Compare(address) <= 0 && address.Compare(high) <= 0;
}

bool HasRange(const MappedAddress& low, const MappedAddress& high)
{
    // Low above high stands for a range that has received no address. RangeHolds finds nothing in
    // such a range.
    return low.Compare(high) <= 0;
}

}  // namespace

DSourceManager::DSourceManager() : m_fileBase(0, 0) {}

// The vectors go with the manager; the symbol table and the windows may already be gone at exit, so
// the destructor touches neither.
DSourceManager::~DSourceManager() = default;

void DSourceManager::FileListChanged() const
{
    // The callback is optional. It runs after the tables have changed, so a listener can read the
    // new list.
    if (m_fileListChanged)
        m_fileListChanged();
}

// --- Files ---

int DSourceManager::BeginFile(const char* path, bool hasAddress, const MappedAddress& address)
{
    const std::string text = path ? path : "";
    // An empty path closes the current file. This is not an error and does not count as a
    // definition.
    if (text.empty()) {
        SetCurrentFile(-1);
        return 0;
    }
    ++m_definitions;
    std::string directory;
    std::string extension;
    const std::string name = GrSplitPath(text, directory, extension);
    // The bare name: the same file read with another folder or extension is still this file.
    int file = FindFile(name.c_str());
    // A match on the bare name alone is enough: "main.s" after "main.c" selects the same record,
    // which keeps the extension ".c".
    if (file < 0) {
        SourceFileRecord record;
        record.directory = directory;
        record.name = name;
        record.extension = extension;
        m_files.push_back(record);
        file = FileCount() - 1;
        FileListChanged();
    }
    // The reference is taken only now, because the push_back above may move the records.
    SourceFileRecord& record = m_files[static_cast<size_t>(file)];
    // Only gaps are filled. A folder or extension already known is not replaced by a later one.
    if (record.directory.empty())
        record.directory = directory;
    if (record.extension.empty())
        record.extension = extension;
    if (hasAddress) {
        const MappedAddress at = Normalized(address);
        // The start address moves only the low end. The high end is left to EndFile and to the
        // functions and lines added in between.
        if (at.Compare(record.low) < 0)
            record.low = at;
        // The base keeps the address as it was given, not normalized. Without an address it is 0
        // on the default page, so a base from an earlier file does not carry over.
        m_fileBase = address;
    } else {
        m_fileBase = MappedAddress(DefaultPage(), 0);
    }
    SetCurrentFile(file);
    return 0;
}

int DSourceManager::EndFile(bool hasAddress, const MappedAddress& address)
{
    if (m_currentFile < 0)
        return GrError::NoFileSpecified;
    if (hasAddress) {
        SourceFileRecord& record = m_files[static_cast<size_t>(m_currentFile)];
        const MappedAddress at = Normalized(address);
        // The end only moves outwards, so an end address below a line already added does not cut
        // that line off.
        if (at.Compare(record.high) > 0)
            record.high = at;
    }
    // Closing the file also closes a function that is still open, since SetCurrentFile clears it
    // on a change.
    SetCurrentFile(-1);
    return 0;
}

// Returns the first match in the order the files were added, or -1. With "/src/main.c" in the
// list, "main", "main.c" and "/src/main" all find it, while "main.s" and "/lib/main.c" do not.
int DSourceManager::FindFile(const char* path) const
{
    std::string directory;
    std::string extension;
    const std::string name = GrSplitPath(path ? path : "", directory, extension);
    for (size_t i = 0; i < m_files.size(); ++i) {
        const SourceFileRecord& file = m_files[i];
        // Extension and folder count only where both sides have one.
        if (GrEqualNoCase(file.name, name) &&
            (file.extension.empty() || extension.empty() || GrEqualNoCase(file.extension, extension)) &&
            (file.directory.empty() || directory.empty() || SameFolderNoCase(file.directory, directory)))
            return static_cast<int>(i);
    }
    return -1;
}

void DSourceManager::ExtendFileRange(int file, const MappedAddress& address)
{
    // A bad index is ignored, so callers can pass on a file index without checking it.
    if (file < 0 || file >= FileCount())
        return;
    SourceFileRecord& record = m_files[static_cast<size_t>(file)];
    ExtendRange(record.low, record.high, Normalized(address));
}

bool DSourceManager::GetFile(int index, SourceFileRecord& out) const
{
    if (index < 0 || index >= FileCount())
        return false;
    out = m_files[static_cast<size_t>(index)];
    return true;
}

std::string DSourceManager::FileBaseName(int index) const
{
    return index >= 0 && index < FileCount() ? m_files[static_cast<size_t>(index)].name : std::string();
}

std::string DSourceManager::FileName(int index) const
{
    if (index < 0 || index >= FileCount())
        return {};
    const SourceFileRecord& file = m_files[static_cast<size_t>(index)];
    return file.name + file.extension;
}

std::string DSourceManager::FullPath(int index) const
{
    return index >= 0 && index < FileCount() ? m_files[static_cast<size_t>(index)].FullPath() : std::string();
}

// Goes from the surest evidence to the weakest: a line record exactly at the address, then a
// function's range, then a file's range. File ranges can overlap when the code of several files is
// interleaved, and there the first file in the list wins.
int DSourceManager::FileContaining(const MappedAddress& address) const
{
    int index = -1;
    // Only distance 0 counts. A line that merely lies before the address may belong to another
    // file.
    if (LocateLine(address, &index) == 0 && index >= 0)
        return m_lines[static_cast<size_t>(index)].file;
    const int function = FunctionContaining(address);
    if (function >= 0)
        return m_functions[static_cast<size_t>(function)].file;
    const MappedAddress at = Normalized(address);
    for (size_t i = 0; i < m_files.size(); ++i) {
        if (RangeHolds(m_files[i].low, m_files[i].high, at))
            return static_cast<int>(i);
    }
    return -1;
}

int DSourceManager::SetCurrentFile(int index)
{
    if (index < 0 || index >= FileCount())
        index = -1;
    // Selecting the file that is already current keeps the current function; a different file
    // drops it, as the function would not belong to it.
    if (index != m_currentFile) {
        m_currentFile = index;
        m_currentFunction = -1;
    }
    return m_currentFile;
}

// --- Functions ---

int DSourceManager::BeginFunction(const char* name, bool global, bool hasAddress, const MappedAddress& address)
{
    if (m_currentFile < 0)
        return GrError::NoFileSpecified;
    ++m_definitions;
    const std::string text = name ? name : "";
    // The search is limited to the current file, so static functions of the same name in two files
    // get separate records. A function found again keeps its first global or static marking.
    int function = FindFunction(text.c_str(), m_currentFile);
    if (function < 0) {
        SourceFunctionRecord record;
        record.name = text;
        record.global = global;
        record.file = m_currentFile;
        m_functions.push_back(record);
        function = FunctionCount() - 1;
        FileListChanged();
    }
    if (hasAddress)
        ExtendFunctionRange(function, address);
    m_currentFunction = function;
    return 0;
}

int DSourceManager::EndFunction(bool hasAddress, const MappedAddress& address)
{
    if (m_currentFile < 0)
        return GrError::NoFileSpecified;
    if (m_currentFunction < 0)
        return GrError::NoFunctionSpecified;
    // The end address is part of the range: a function from 1000 to 1010 still holds 1010.
    if (hasAddress)
        ExtendFunctionRange(m_currentFunction, address);
    m_currentFunction = -1;
    return 0;
}

// With a file given, only that file's functions count. Without one, a function of the current file
// comes first, then the last global one of that name. A static function of another file is not
// found this way.
int DSourceManager::FindFunction(const char* name, int file) const
{
    const std::string wanted = name ? name : "";
    // Names follow the symbol style: style 0 ignores case.
    const DSymbolTable* symbols = CurrentSymbolTable();
    const bool ignoreCase = symbols == nullptr || symbols->GetSymbolStyle() == 0;
    int lastGlobal = -1;
    for (size_t i = 0; i < m_functions.size(); ++i) {
        const SourceFunctionRecord& function = m_functions[i];
        if (ignoreCase ? !GrEqualNoCase(function.name, wanted) : function.name != wanted)
            continue;
        if (file >= 0) {
            if (function.file == file)
                return static_cast<int>(i);
            continue;
        }
        if (function.file == m_currentFile)
            return static_cast<int>(i);
        // The search goes on after a global match, because a later record may belong to the
        // current file, which takes precedence.
        if (function.global)
            lastGlobal = static_cast<int>(i);
    }
    return file >= 0 ? -1 : lastGlobal;
}

void DSourceManager::ExtendFunctionRange(int function, const MappedAddress& address)
{
    if (function < 0 || function >= FunctionCount())
        return;
    SourceFunctionRecord& record = m_functions[static_cast<size_t>(function)];
    ExtendRange(record.low, record.high, Normalized(address));
    // The file grows with its functions, so an address inside a function is also inside its file's
    // range.
    ExtendFileRange(record.file, address);
}

bool DSourceManager::GetFunction(int index, SourceFunctionRecord& out) const
{
    if (index < 0 || index >= FunctionCount())
        return false;
    out = m_functions[static_cast<size_t>(index)];
    return true;
}

std::string DSourceManager::FunctionName(int index) const
{
    return index >= 0 && index < FunctionCount() ? m_functions[static_cast<size_t>(index)].name : std::string();
}

int DSourceManager::FunctionFile(int function) const
{
    return function >= 0 && function < FunctionCount() ? m_functions[static_cast<size_t>(function)].file : -1;
}

// Both ends of a range count as inside. Where ranges overlap, the function defined first wins.
int DSourceManager::FunctionContaining(const MappedAddress& address) const
{
    const MappedAddress at = Normalized(address);
    const bool mapped = at.IsMapped();
    for (size_t i = 0; i < m_functions.size(); ++i) {
        const SourceFunctionRecord& function = m_functions[i];
        if (!RangeHolds(function.low, function.high, at))
            continue;
        // For a mapped address the range test is not enough: the function must also begin on that
        // same page.
        if (mapped && function.low.Page() != at.Page())
            continue;
        return static_cast<int>(i);
    }
    return -1;
}

int DSourceManager::SetCurrentFunction(int index)
{
    // The current file is not touched here, so a caller that changes both must set the file first.
    m_currentFunction = index >= 0 && index < FunctionCount() ? index : -1;
    return m_currentFunction;
}

// --- Lines ---

int DSourceManager::AddLine(int lineNumber, const MappedAddress& address)
{
    if (m_currentFile < 0)
        return GrError::NoFileSpecified;
    ++m_definitions;
    const MappedAddress at = Normalized(address);
    int index = -1;
    const int distance = LocateLine(at, &index);
    const LineNumberRecord record{at, lineNumber, m_currentFile};
    // An address has one record, and the latest call wins. Otherwise the new record goes right
    // after the last one at or below it, which keeps the table sorted for LocateLine. With lines
    // at 100 and 110, adding 108 finds index 0 and inserts at 1; an address below them all finds
    // -1 and inserts at 0.
    if (index >= 0 && distance == 0)
        m_lines[static_cast<size_t>(index)] = record;
    else
        m_lines.insert(m_lines.begin() + (index + 1), record);
    // Either way the file's range grows too, because ExtendFunctionRange passes the address on to
    // the function's file.
    if (m_currentFunction >= 0)
        ExtendFunctionRange(m_currentFunction, at);
    else
        ExtendFileRange(m_currentFile, at);
    return 0;
}

// Finds the last line record at or below an address by binary search and returns the distance to
// it. For 1006 with a line at 1004 the result is 2. The index is set even when that record lies on
// a lower page, because AddLine needs it as the place to insert; -1 means that no record comes
// before.
int DSourceManager::LocateLine(const MappedAddress& address, int* index) const
{
    const MappedAddress at = Normalized(address);
    // The first record of a higher page, or of the same page with a higher address.
    const auto above = std::upper_bound(m_lines.begin(), m_lines.end(), at,
                                        [](const MappedAddress& key, const LineNumberRecord& line) {
                                            // This order, page first and then address, is the one
                                            // AddLine keeps the table in. Changing one without the
                                            // other would break the search.
                                            if (key.Page() != line.address.Page())
                                                return key.Page() < line.address.Page();
                                            return key.Address() < line.address.Address();
                                        });
    const int before = static_cast<int>(above - m_lines.begin()) - 1;
    if (index)
        *index = before;
    // The record before is the line only when it lies on the address's own page.
    if (before < 0 || m_lines[static_cast<size_t>(before)].address.Page() != at.Page())
        return static_cast<int>(MappedAddress::Mask());
    const MappedAddress& found = m_lines[static_cast<size_t>(before)].address;
    return static_cast<int>(MappedAddress::Mask(at.Address() - found.Address()));
}

// Returns how far the address lies past the start of its line, 0 being an exact hit, or an error.
// The record is written only on success.
int DSourceManager::FindLine(const MappedAddress& address, LineNumberRecord& out) const
{
    int index = -1;
    const int distance = LocateLine(address, &index);
    if (index < 0)
        return GrError::NoSuchLine;
    // Without a record on the address's own page LocateLine names the record before: no line.
    const LineNumberRecord& record = m_lines[static_cast<size_t>(index)];
    if (record.address.Page() != Normalized(address).Page())
        return GrError::NoSuchLine;
    out = record;
    return distance;
}

int DSourceManager::FindNextLine(int file, int afterLine, MappedAddress& address) const
{
    const int count = LineCount();
    int best = -1;
    // The scan starts just after the last line found and wraps round, so stepping through a file's
    // lines in order tends to hit at once. The hint affects speed and which of several records for
    // the same line is met first.
    int position = m_nextLineHint;
    for (int step = 0; step < count; ++step) {
        // An empty table never gets here, so there is no division by zero, and the remainder keeps
        // the position within the table.
        position = (position + 1) % count;
        const LineNumberRecord& record = m_lines[static_cast<size_t>(position)];
        if (record.file != file || record.lineNumber <= afterLine)
            continue;
        if (best < 0 || record.lineNumber < m_lines[static_cast<size_t>(best)].lineNumber)
            best = position;
        // Nothing can be lower than the very next number, so the scan can stop.
        if (record.lineNumber == afterLine + 1)
            break;
    }
    if (best < 0)
        return GrError::NoSuchLine;
    m_nextLineHint = best;
    address = m_lines[static_cast<size_t>(best)].address;
    return m_lines[static_cast<size_t>(best)].lineNumber;
}

bool DSourceManager::GetLine(int index, LineNumberRecord& out) const
{
    if (index < 0 || index >= LineCount())
        return false;
    out = m_lines[static_cast<size_t>(index)];
    return true;
}

// --- Scope ---

void DSourceManager::SetScopeFromAddress(const MappedAddress& address)
{
    const int function = FunctionContaining(address);
    // A function decides its own file. Only without one is the file looked up by address, and an
    // address that nothing holds leaves both at -1, the global scope.
    const int file = function >= 0 ? m_functions[static_cast<size_t>(function)].file : FileContaining(address);
    // The file first: changing it clears the function, which is set after it.
    SetCurrentFile(file);
    SetCurrentFunction(function);
}

bool DSourceManager::IsInScope(const TypedValue& value) const
{
    switch (value.scopeKind) {
    case TypedValue::kGlobal:
    case TypedValue::kBase:
        return true;
    case TypedValue::kFile:
        // The index stored with the value is a position in the file table here, and in the
        // function table below. It has meaning only while those tables stand.
        return value.scopeIndex == m_currentFile;
    case TypedValue::kFunction:
        return value.scopeIndex == m_currentFunction;
    default:
        return false;
    }
}

std::string DSourceManager::ScopeText() const
{
    // The narrowest scope is named first. The file shown is the one the function was defined in.
    if (m_currentFunction >= 0) {
        return GrFormat(GrLoadString(StrId::ScopeFunctionInFile),
                        {FunctionName(m_currentFunction), FileName(FunctionFile(m_currentFunction))});
    }
    if (m_currentFile >= 0)
        return GrFormat(GrLoadString(StrId::ScopeFile), {FileName(m_currentFile)});
    return GrLoadString(StrId::ScopeGlobal);
}

// --- Whole ---

void DSourceManager::Clear()
{
    // Symbols go too, since their scopes refer to files and functions by index, and those indices
    // would soon point at other records.
    if (DSymbolTable* symbols = CurrentSymbolTable())
        symbols->Clear(true);
    m_files.clear();
    m_functions.clear();
    m_lines.clear();
    m_currentFile = -1;
    m_currentFunction = -1;
    // The listener is told last, when the tables are empty and nothing is current any more.
    m_nextLineHint = 0;
    FileListChanged();
}

// Writes three passes of commands: files with their ranges, functions grouped under their files,
// then lines. Files come first so that playback creates them in the same order, and they keep
// their indices.
void DSourceManager::AppendRecordLines(std::vector<std::string>& lines) const
{
    const std::string fileCommand = GrLoadString(StrId::File) + " ";
    const std::string endFile = GrLoadString(StrId::EndFile);
    // A file or function that never received an address is written without one: its range stays empty
    // when played back.
    for (const SourceFileRecord& file : m_files) {
        // The low end goes with the opening command and the high end with the closing one, as
        // BeginFile and EndFile each move just that end.
        if (HasRange(file.low, file.high)) {
            lines.push_back(fileCommand + GrQuoted(file.FullPath()) + " " + file.low.String(false));
            lines.push_back(endFile + " " + file.high.String(false));
        } else {
            lines.push_back(fileCommand + GrQuoted(file.FullPath()));
            lines.push_back(endFile);
        }
    }
    // FILE with the quoted path selects a function's file again: a base name alone could be taken for a
    // function of that name. Static functions stay static.
    const std::string endFunction = GrLoadString(StrId::EndFunction);
    int previousFile = -1;
    for (size_t i = 0; i < m_functions.size(); ++i) {
        const SourceFunctionRecord& function = m_functions[i];
        // The file is selected again only when it differs from the previous function's, so
        // neighbours in one file share one FILE command.
        if (i == 0 || function.file != previousFile)
            lines.push_back(fileCommand + GrQuoted(FullPath(function.file)));
        previousFile = function.file;
        const std::string begin =
            GrLoadString(function.global ? StrId::Function : StrId::StaticFunction) + " " + function.name;
        if (HasRange(function.low, function.high)) {
            // Playing back both ends restores the range: 1000 to 1010 becomes a function opened at
            // 1000 and closed at 1010.
            lines.push_back(begin + " " + function.low.String(false));
            lines.push_back(endFunction + " " + function.high.String(false));
        } else {
            lines.push_back(begin);
            lines.push_back(endFunction);
        }
    }
    // The line table, file by file. FILE without an address counts LINE addresses from 0 of the
    // default page, so each address plays back as written.
    const std::string lineCommand = GrLoadString(StrId::Line) + " ";
    for (int file = 0; file < FileCount(); ++file) {
        bool opened = false;
        // The table is in address order with the files mixed, so it is scanned once for each file.
        // These lines play back outside any function and widen only the file's range.
        for (const LineNumberRecord& line : m_lines) {
            if (line.file != file)
                continue;
            // FILE waits for the first line that belongs to the file, so a file without lines adds
            // nothing in this pass.
            if (!opened) {
                lines.push_back(fileCommand + GrQuoted(FullPath(file)));
                opened = true;
            }
            lines.push_back(lineCommand + std::to_string(line.lineNumber) + " " + line.address.String(false));
        }
        if (opened)
            lines.push_back(endFile);
    }
}

int DSourceManager::RecordCommands(CommandContext& frame) const
{
    std::vector<std::string> lines;
    AppendRecordLines(lines);
    // The commands are handed over one at a time, in playback order, and the result of Record is
    // not looked at.
    for (const std::string& line : lines)
        frame.Record(line);
    return 0;
}

// The numbers before files and functions are their table indices, which the "in" column and the
// line table's last column refer to. Empty ranges are printed as they stand.
std::string DSourceManager::LineInfoText() const
{
    std::string text = "File Information\n";
    for (size_t i = 0; i < m_files.size(); ++i) {
        const SourceFileRecord& file = m_files[i];
        text += GrFormat("  %d) %s %s to %s\n", {static_cast<int>(i), file.FullPath(), file.low.String(false),
                                                 file.high.String(false)});
    }
    text += "Function Information\n";
    for (size_t i = 0; i < m_functions.size(); ++i) {
        const SourceFunctionRecord& function = m_functions[i];
        text += GrFormat("  %d) %s %s to %s in %i\n", {static_cast<int>(i), function.name, function.low.String(false),
                                                       function.high.String(false), function.file});
    }
    text += "Line Number Information (addr, line#, fileIndex)\n";
    for (const LineNumberRecord& line : m_lines) {
        text += GrFormat("  %s %u %u\n", {line.address.String(false), static_cast<unsigned>(line.lineNumber),
                                          static_cast<unsigned>(line.file)});
    }
    return text;
}

int DSourceManager::WriteLineInfo(CommandContext& frame) const
{
    GrFileDialogSpec spec;
    spec.SetPathName("LineInfo.txt");
    FrameUi::FileDialogRequest request;
    request.title = GrLoadString(StrId::Line);
    request.kind = FrameUi::FileDialogKind::Save;
    request.spec = &spec;
    std::string path;
    // Closing the dialog without a name is a choice, not a failure, so the command ends with 0.
    if (!frame.Ui().AskFileName(request, path))
        return 0;
    // The pointer closes the file on every way out. Binary mode keeps the line ends exactly as
    // built below, without another translation.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(NativePath(path).c_str(), "wb"), &std::fclose);
    if (!file) {
        frame.MessageArgument() = path;
        return GrError::CannotOpenFile;
    }
    // The listing's lines end with CR LF, as other tools of the suite expect of a text file.
    std::string bytes;
    for (char c : LineInfoText()) {
        if (c == '\n')
            bytes += '\r';
        bytes += c;
    }
    // A short write, as on a full disk, is reported like a file that cannot be opened, with the
    // path in the message.
    if (std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) {
        frame.MessageArgument() = path;
        return GrError::CannotOpenFile;
    }
    return 0;
}
