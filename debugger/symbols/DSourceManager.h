#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "debugger/symbols/DSymbolTable.h"
#include "debugger/core/TypedValue.h"
#include "debugger/core/MappedAddress.h"

class CommandContext;

// A source file of the program. Low and high only move outwards; a file that received no address
// has low above high.
struct SourceFileRecord {
    // Drive and folders with the trailing separator ("\" or "/" as written), or empty.
    std::string directory;
    // Without extension.
    std::string name;
    // With its dot, or empty.
    std::string extension;
    MappedAddress low{0, MappedAddress::Mask()};
    MappedAddress high{0, 0};

    std::string FullPath() const { return directory + name + extension; }
};

// A function of a source file; global for FUNCTION, static for STATICFUNCTION.
struct SourceFunctionRecord {
    std::string name;
    bool global = true;
    int file = -1;
    MappedAddress low{0, MappedAddress::Mask()};
    MappedAddress high{0, 0};
};

// One line of a file at a target address; line numbers count from 1.
struct LineNumberRecord {
    MappedAddress address;
    int lineNumber = 0;
    int file = -1;
};

// The program's source-level line information: source files, the functions in them, the table that
// maps target addresses to lines of files, and the current scope (file and function) that symbol
// lookup uses. Debug-file readers and the line-information commands fill it; the source pane,
// breakpoints, run control and the scope dialog read it. The target model owns the one manager.
//
// Files and functions are numbered from 0 in the order they were defined; -1 means none.
// Paths may be written with "\" or "/" (debug files come from Windows as well as from POSIX hosts).
class DSourceManager : public DSourceScopes {
public:
    DSourceManager();
    ~DSourceManager() override;
    DSourceManager(const DSourceManager&) = delete;
    DSourceManager& operator=(const DSourceManager&) = delete;

    // The page of addresses given without one: the model hands its execution page (0 without it).
    void SetDefaultPage(std::function<unsigned()> defaultPage) { m_defaultPage = std::move(defaultPage); }

    // --- Files ---
    // FILE: finds the file by its bare name or appends it, completes a missing directory or extension,
    // makes it current; with an address its low end and the file base address become the address,
    // without one the base becomes (default page, 0). An empty path makes no file current. 0.
    int BeginFile(const char* path, bool hasAddress, const MappedAddress& address);
    // ENDFILE: -16 without a current file; extends the file's high end to the address; no file current.
    int EndFile(bool hasAddress, const MappedAddress& address);
    // The first file whose name matches without regard to case, its directory and extension compared
    // (also without regard to case) only when both sides have one; -1 when none.
    int FindFile(const char* path) const;
    int FindFile(const std::string& baseName) const override { return FindFile(baseName.c_str()); }
    // Widens the file's range to include the address; nothing for an invalid index.
    void ExtendFileRange(int file, const MappedAddress& address);
    int FileCount() const { return static_cast<int>(m_files.size()); }
    bool GetFile(int index, SourceFileRecord& out) const;
    // "" out of range.
    std::string FileBaseName(int index) const override;
    std::string FileName(int index) const override;
    std::string FullPath(int index) const;
    // The file of the line record at exactly that address, else of the function whose range holds it,
    // else the first file whose range holds it; -1.
    int FileContaining(const MappedAddress& address) const;
    int CurrentFile() const override { return m_currentFile; }
    // Outside the file list means none; a change of file makes no function current. The current file.
    int SetCurrentFile(int index);

    // --- Functions ---
    // FUNCTION (global) and STATICFUNCTION: -16 without a current file; a function of that name in
    // the current file is continued, else appended; with an address its range (and its file's) grows.
    int BeginFunction(const char* name, bool global, bool hasAddress, const MappedAddress& address);
    // ENDFUNCTION: -16 without a current file, -118 without a current function; no function current.
    int EndFunction(bool hasAddress, const MappedAddress& address);
    // With a file: the function of that name in the file, or -1. With file -1: the one in the current
    // file, else the last global one of that name, else -1. Names compare as the symbol style says.
    int FindFunction(const char* name, int file) const;
    int FindFunction(const std::string& name, int file) const override { return FindFunction(name.c_str(), file); }
    // Widens the function's range and its file's range.
    void ExtendFunctionRange(int function, const MappedAddress& address);
    int FunctionCount() const { return static_cast<int>(m_functions.size()); }
    bool GetFunction(int index, SourceFunctionRecord& out) const;
    std::string FunctionName(int index) const override;
    int FunctionFile(int function) const override;
    // The first function, in definition order, whose range holds the normalised address (both ends);
    // inside the mapped window its low page must be the address's page; -1.
    int FunctionContaining(const MappedAddress& address) const;
    int CurrentFunction() const override { return m_currentFunction; }
    int SetCurrentFunction(int index);

    // --- Lines ---
    // LINE n address: -16 without a current file. A record at exactly that address is replaced.
    // Extends the current function's range (and so its file's), or the current file's.
    int AddLine(int lineNumber, const MappedAddress& address);
    // The record at or below the normalised address on its page: *index is its position and the
    // result the distance from it (masked). Without one, *index is the position before where the
    // address would go (-1 at the start) and the result is the address mask.
    int LocateLine(const MappedAddress& address, int* index) const;
    // LocateLine's record in `out` and the distance (0: exactly the line's address); -132 when none.
    int FindLine(const MappedAddress& address, LineNumberRecord& out) const;
    // The smallest line number above afterLine among the records of that file, its address in
    // `address`; -132 when none. Reading a file's lines in order costs about one step per line.
    int FindNextLine(int file, int afterLine, MappedAddress& address) const;
    int LineCount() const { return static_cast<int>(m_lines.size()); }
    // Files, functions and lines given so far (FILE with a name, FUNCTION, LINE), never less when
    // they go: whether line information was given between two readings.
    uint64_t DefinitionCount() const { return m_definitions; }
    bool GetLine(int index, LineNumberRecord& out) const;
    // Where LINE addresses are counted from.
    MappedAddress FileBaseAddress() const { return m_fileBase; }

    // --- Scope ---
    // After a stop: the file that holds the address becomes current first, then the function that
    // holds it (so the function's locals stay in scope even when its file lies elsewhere).
    void SetScopeFromAddress(const MappedAddress& address);
    // Global and base values always; file values of the current file; function values of the
    // current function.
    bool IsInScope(const TypedValue& value) const;
    // "Scope: (global)", "Scope: main.c" or "Scope: main in main.c".
    std::string ScopeText() const;

    // --- Whole ---
    // Removes file and function symbols from the current symbol table, closes the source-file
    // selection window, empties files, functions and lines, no scope.
    void Clear();
    // The command lines that define files, functions and lines again (each FILE path quoted, so a
    // path with blanks or a file named like a function plays back).
    void AppendRecordLines(std::vector<std::string>& lines) const override;
    // AppendRecordLines through the frame's record file; 0.
    int RecordCommands(CommandContext& frame) const;
    // The listing of LINE without arguments: asks for a file name ("LineInfo.txt"); 0 when cancelled
    // or written, -10 with the name in the message argument when the file cannot be created.
    int WriteLineInfo(CommandContext& frame) const;
    // The listing's text (lines end with "\n"; the listing file is written with CR LF).
    std::string LineInfoText() const;

    // Called whenever the file or function list changes, so that an open source-file selection
    // window closes instead of showing a stale list. Unset: nothing.
    void SetFileListChanged(std::function<void()> changed) { m_fileListChanged = std::move(changed); }

private:
    void FileListChanged() const;
    unsigned DefaultPage() const { return m_defaultPage ? m_defaultPage() : 0; }

    std::vector<SourceFileRecord> m_files;
    int m_currentFile = -1;
    MappedAddress m_fileBase;
    std::vector<SourceFunctionRecord> m_functions;
    int m_currentFunction = -1;
    // Ordered by page, then by address; no address twice.
    std::vector<LineNumberRecord> m_lines;
    // Where the last FindNextLine ended: reading a file's lines in order starts each search there.
    mutable int m_nextLineHint = 0;
    uint64_t m_definitions = 0;
    std::function<void()> m_fileListChanged;
    std::function<unsigned()> m_defaultPage;
};
