#pragma once
#include <string>
#include <vector>

#include "debugger/core/MappedAddress.h"
#include "grlib/GrTextLines.h"

class CommandContext;
class DSourceManager;
class CDebrixDoc;

// What one line of the source store stands for.
struct SourceLineRecord {
    static constexpr unsigned char kDisassembly = 0;
    static constexpr unsigned char kSource = 1;

    unsigned char kind = kDisassembly;
    bool hasAddress = false;
    MappedAddress address;
    // A source line: its own address; a disassembly line: the address after its instruction.
    MappedAddress nextAddress;
    // Of a source line, from 1; 0 for disassembly.
    int lineNumber = 0;
};

// The line store behind the source pane: a text store whose every line carries a record saying
// whether it shows source or disassembly and which address it stands for. It shows a source file
// only, source mixed with disassembly, or disassembly only, and disassembles lazily: the gaps between
// addressed lines are filled as the pane scrolls.
//
// Lines are set whole, never wrapped: a source line longer than the store's width stays one line
// (the pane clips it). The line information comes from the model's source manager, instructions from
// the current disassembler, address names from the current symbol table.
class DSourceLines : public GrTextLines {
public:
    // Display modes.
    static constexpr int kDisassemblyOnly = 0;
    static constexpr int kMixed = 1;
    static constexpr int kSourceOnly = 2;

    DSourceLines() = default;
    ~DSourceLines() override = default;

    // No lines, no records, no file shown, insertion line 0.
    void Clear() override;
    // The base's new line, with an empty record at its index.
    void NewLine(int at) override;
    // Remembers the owner and sets the limits (which clears the store).
    virtual void SetOwner(CDebrixDoc* owner, int maxLines, int lineWidth);
    // The frame whose capture file receives disassembled lines; null: none.
    void SetFrame(CommandContext* frame) { m_frame = frame; }

    int GetPreferredMode() const { return m_preferredMode; }
    int GetMode() const { return m_mode; }
    // Stores the preferred mode and switches to it: the new top line or an error.
    int SetPreferredMode(int mode, int topLine, int lineCount);
    // Converts the store to `mode` keeping the position (lineCount: lines the pane shows); the new
    // top line or an error.
    int SwitchMode(int mode, int topLine, int lineCount);
    // Shows a source file from its first line in the preferred mode; 0 or the load error (-14).
    int ShowFile(int file, int lineCount);
    // Rebuilds the store around the code at `address`; the line to show at the top, or an error.
    int ShowAddress(const MappedAddress& address, int lineCount);
    // Fills gaps with disassembly from store line `fromLine`, examining at most `count` lines; the
    // number of lines added, or the disassembler's error.
    int Disassemble(int fromLine, int count);

    // The first line in [from, to) that carries exactly the address (to < 0 or past the end: the
    // end); -1 when none or from < 0.
    int FindLineOfAddress(const MappedAddress& address, int from, int to) const;
    // The first source line showing that line number; -132 when none.
    int FindLineNumber(int lineNumber) const;
    bool GetLineAddress(int line, MappedAddress& out) const;
    // The address of the first line at or after `line` that carries one.
    bool GetNextLineAddress(int line, MappedAddress& out) const;
    // "Line 7+ in main.c" for the status bar; "" in disassembly only, with no file or line < 0.
    std::string StatusText(int line) const;
    // The shown file's name and extension.
    std::string FileName() const;
    // The source manager's index of the shown file; -1 for none.
    int ShownFile() const { return m_shownFile; }
    // The record of a line; null out of range.
    const SourceLineRecord* Record(int line) const;

    // The pane's current line (the caret's): kept on its text as disassembly goes in above it or
    // comes out; a line taken out moves it to the source line before. -1 when none, and after Clear.
    int Mark() const { return m_mark; }
    void SetMark(int line) { m_mark = line >= 0 && line < GetLineCount() ? line : -1; }

private:
    int LoadFile(int file);
    int DisassembleLine();
    void RemoveDisassembly();
    int NearestLineOfAddress(const MappedAddress& address) const;
    // The first line after the insertion line that carries an address; -132 when none.
    int NextAddressedLine() const;
    // The insertion line carries an address and the code after it is not the next addressed line's.
    bool HasGap() const;
    bool MayFillGap(const SourceLineRecord& record) const;
    // A new line at `at` with its text and record.
    void InsertLine(int at, const std::string& text, const SourceLineRecord& record);
    std::string SourceText(const SourceLineRecord& record, const std::string& text) const;

    std::vector<SourceLineRecord> m_records;
    CDebrixDoc* m_owner = nullptr;
    CommandContext* m_frame = nullptr;
    int m_preferredMode = kSourceOnly;
    int m_mode = kDisassemblyOnly;
    int m_shownFile = -1;
    int m_insertionLine = 0;
    int m_mark = -1;
    MappedAddress m_disassemblyAddress{0, 0};
};
