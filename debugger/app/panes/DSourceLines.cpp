#include "debugger/app/panes/DSourceLines.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "debugger/core/CommandContext.h"
#include "debugger/core/NativePath.h"
#include "debugger/symbols/DSourceManager.h"
#include "debugger/target/DComm.h"
#include "debugger/target/DModel.h"
#include "debugger/symbols/DSymbolTable.h"
#include "debugger/target/DDisassembler.h"
#include "grlib/GrErrors.h"
#include "grlib/GrStrings.h"

namespace {

// Colour switch bytes of a text store line.
constexpr char kNormalColour = '\x01';
constexpr char kHighlightColour = '\x02';
constexpr char kMixedColour = '\x03';

// How far below a gap its line record may lie for the gap to be filled in mixed mode, in bytes.
constexpr uint32_t kMixedGapReach = 256;
// ShowAddress gives up looking for the address once this many lines were examined in one pass.
constexpr int kShowAddressLimit = 500;

// The most one block read of the window takes, in bytes.
constexpr uint64_t kWindowBlockLimit = 1024;

using FilePtr = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// Feeds the disassembler the code of a window of lines from one read instead of one read per line:
// on a serial board each read is a round trip. A read the block does not hold fetches a new block at
// its address, long enough for the lines still to be made at the longest instruction each. What a
// block cannot serve goes to the interface as it was asked for, so every line decodes the bytes it
// would have read alone: a read across the end of the address space (which the interface wraps), and
// every read after a block read failed (the window may end in memory the target cannot read).
class WindowCodeReader : public DCodeReader {
public:
    explicit WindowCodeReader(int longestInstruction) : m_longest(static_cast<uint64_t>(longestInstruction)) {}

    // The lines that may still be made, from the next line on.
    void ExpectLines(int lines) { m_expectedLines = static_cast<uint64_t>(std::max(lines, 1)); }

    int ReadCode(const MappedAddress& address, uint8_t* destination, int count) override
    {
        if (count <= 0)
            return DModel::TargetComm().ReadMemory(address, destination, count);
        if (!Holds(address, count) && !m_blockFailed)
            ReadBlock(address, count);
        if (!Holds(address, count))
            return DModel::TargetComm().ReadMemory(address, destination, count);
        std::copy_n(m_block.begin() + static_cast<std::ptrdiff_t>(address.Address() - m_start.Address()), count,
                    destination);
        return 0;
    }

private:
    bool Holds(const MappedAddress& address, int count) const
    {
        return !m_block.empty() && address.Page() == m_start.Page() && address.Address() >= m_start.Address() &&
               uint64_t{address.Address()} + static_cast<uint64_t>(count) <=
                   uint64_t{m_start.Address()} + m_block.size();
    }
    void ReadBlock(const MappedAddress& address, int count)
    {
        const uint64_t room = uint64_t{MappedAddress::Mask()} + 1 - address.Address();
        const uint64_t wanted = std::max(static_cast<uint64_t>(count),
                                         std::min(m_expectedLines * m_longest, kWindowBlockLimit));
        if (room < static_cast<uint64_t>(count))
            return;
        std::vector<uint8_t> block(static_cast<size_t>(std::min(wanted, room)));
        if (DModel::TargetComm().ReadMemory(address, block.data(), static_cast<int>(block.size())) < 0) {
            m_blockFailed = true;
            m_block.clear();
            return;
        }
        m_block = std::move(block);
        m_start = address;
    }

    uint64_t m_longest;
    uint64_t m_expectedLines = 1;
    MappedAddress m_start;
    std::vector<uint8_t> m_block;
    bool m_blockFailed = false;
};

// The disassembler reads through `reader` while this lives.
class CodeReaderScope {
public:
    CodeReaderScope(DDisassembler* disassembler, DCodeReader& reader)
        : m_disassembler(disassembler), m_previous(disassembler ? disassembler->CodeReader() : nullptr)
    {
        if (m_disassembler)
            m_disassembler->SetCodeReader(&reader);
    }
    ~CodeReaderScope()
    {
        if (m_disassembler)
            m_disassembler->SetCodeReader(m_previous);
    }
    CodeReaderScope(const CodeReaderScope&) = delete;
    CodeReaderScope& operator=(const CodeReaderScope&) = delete;

private:
    DDisassembler* m_disassembler;
    DCodeReader* m_previous;
};

// One text line without its line end; false at the end of the file. CR LF and LF both end a line.
bool ReadTextLine(std::FILE* file, std::string& line)
{
    line.clear();
    int c = std::fgetc(file);
    if (c == EOF)
        return false;
    while (c != EOF && c != '\n') {
        line += static_cast<char>(c);
        c = std::fgetc(file);
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

}  // namespace

void DSourceLines::Clear()
{
    GrTextLines::Clear();
    m_records.clear();
    m_records.reserve(200);
    m_shownFile = -1;
    m_insertionLine = 0;
    m_mark = -1;
}

void DSourceLines::NewLine(int at)
{
    const int before = GetLineCount();
    GrTextLines::NewLine(at);
    // At the line limit the base drops its oldest line: its record goes too.
    if (GetLineCount() == before && !m_records.empty()) {
        m_records.erase(m_records.begin());
        if (m_mark >= 0)
            --m_mark;
    }
    const size_t index = static_cast<size_t>(CurrentLine());
    if (m_mark >= CurrentLine())
        ++m_mark;
    if (index > m_records.size())
        m_records.resize(index);
    m_records.insert(m_records.begin() + static_cast<std::ptrdiff_t>(index), SourceLineRecord{});
}

void DSourceLines::SetOwner(CDebrixDoc* owner, int maxLines, int lineWidth)
{
    m_owner = owner;
    SetLimits(maxLines, lineWidth);
}

int DSourceLines::SetPreferredMode(int mode, int topLine, int lineCount)
{
    m_preferredMode = mode;
    return SwitchMode(mode, topLine, lineCount);
}

int DSourceLines::SwitchMode(int mode, int topLine, int lineCount)
{
    if (mode == m_mode)
        return topLine;
    if (m_mode == kSourceOnly && mode == kMixed) {
        m_mode = kMixed;
        const int rc = Disassemble(topLine, lineCount);
        return rc < 0 ? rc : topLine;
    }
    if (m_mode == kMixed && mode == kSourceOnly) {
        int lineNumber = 1;
        for (int line = std::max(topLine, 0); line < GetLineCount(); ++line) {
            if (m_records[static_cast<size_t>(line)].kind == SourceLineRecord::kSource) {
                lineNumber = m_records[static_cast<size_t>(line)].lineNumber;
                break;
            }
        }
        m_mode = kSourceOnly;
        RemoveDisassembly();
        return FindLineNumber(lineNumber);
    }
    MappedAddress position(0, 0);
    if (!GetNextLineAddress(std::max(topLine, 0), position))
        GetNextLineAddress(0, position);
    m_mode = mode;
    return ShowAddress(position, lineCount);
}

int DSourceLines::ShowFile(int file, int lineCount)
{
    if (file >= 0 && file == m_shownFile) {
        RemoveDisassembly();
    } else {
        Clear();
        if (int rc = LoadFile(file); rc < 0)
            return rc;
    }
    // A freshly loaded (or stripped) store holds source lines only: switching starts from there, so a
    // file without line records still shows as source.
    m_mode = kSourceOnly;
    const int rc = SwitchMode(m_preferredMode, 0, lineCount);
    m_insertionLine = 0;
    return rc < 0 ? rc : 0;
}

int DSourceLines::ShowAddress(const MappedAddress& address, int lineCount)
{
    m_insertionLine = 0;
    DSourceManager* manager = CurrentSourceManager();
    const int file = manager ? manager->FileContaining(address) : -1;
    bool loaded = false;
    // Disassembly only means no source lines in the store, even inside a file.
    if (file >= 0 && m_preferredMode != kDisassemblyOnly) {
        m_mode = m_preferredMode;
        if (file == m_shownFile) {
            RemoveDisassembly();
            loaded = true;
        } else {
            Clear();
            loaded = LoadFile(file) == 0;
        }
    }
    if (!loaded) {
        m_mode = kDisassemblyOnly;
        // Code outside every file has no scope file; inside one the scope stays.
        if (manager && file < 0)
            manager->SetCurrentFile(-1);
        Clear();
    } else {
        m_insertionLine = NearestLineOfAddress(address);
    }
    m_disassemblyAddress = address;
    if (m_mode == kSourceOnly) {
        int index = -1;
        if (manager && manager->LocateLine(address, &index) == 0 && index >= 0)
            return m_insertionLine;
        m_mode = kMixed;
    }
    const int startLine = m_insertionLine;
    // A pane that shows no line still needs one examined, or the doubling never grows.
    for (int n = std::max(lineCount, 1); n < kShowAddressLimit; n *= 2) {
        if (int rc = Disassemble(startLine, n); rc < 0)
            return rc;
        const int found = FindLineOfAddress(address, startLine, -1);
        if (found >= 0)
            return found < startLine + lineCount - 1 ? startLine : found;
    }
    Clear();
    m_mode = kDisassemblyOnly;
    m_disassemblyAddress = address;
    m_insertionLine = 0;
    const int rc = Disassemble(0, lineCount);
    return rc < 0 ? rc : 0;
}

int DSourceLines::Disassemble(int fromLine, int count)
{
    m_insertionLine = std::max(fromLine, 0);
    if (m_mode == kSourceOnly)
        return 0;
    DDisassembler* disassembler = CurrentDisassembler();
    WindowCodeReader reader(disassembler ? disassembler->LongestInstruction() : 1);
    const CodeReaderScope readerScope(disassembler, reader);
    int added = 0;
    if (GetLineCount() == 0) {
        m_insertionLine = 0;
        reader.ExpectLines(count + 1);
        if (int rc = DisassembleLine(); rc < 0)
            return rc;
        ++added;
    }
    for (int step = 0; step < count && m_insertionLine < GetLineCount(); ++step) {
        if (!HasGap()) {
            ++m_insertionLine;
            continue;
        }
        const SourceLineRecord record = m_records[static_cast<size_t>(m_insertionLine)];
        m_disassemblyAddress = record.nextAddress;
        ++m_insertionLine;
        if (m_mode == kMixed && !MayFillGap(record))
            continue;
        reader.ExpectLines(count - step);
        if (int rc = DisassembleLine(); rc < 0)
            return rc;
        ++added;
    }
    return added;
}

bool DSourceLines::HasGap() const
{
    const SourceLineRecord& record = m_records[static_cast<size_t>(m_insertionLine)];
    if (!record.hasAddress)
        return false;
    const int next = NextAddressedLine();
    return next < 0 || record.nextAddress != m_records[static_cast<size_t>(next)].address;
}

// In mixed mode a gap belongs to the shown file's code: no line record at or below its address, or
// the shown file's record close below it -- the very line of `record`, or code that no store line
// shows yet.
bool DSourceLines::MayFillGap(const SourceLineRecord& record) const
{
    const DSourceManager* manager = CurrentSourceManager();
    if (!manager)
        return true;
    LineNumberRecord line;
    const int distance = manager->FindLine(m_disassemblyAddress, line);
    if (distance < 0)
        return true;
    if (line.file != m_shownFile || static_cast<uint32_t>(distance) > kMixedGapReach)
        return false;
    if (distance == 0)
        return line.lineNumber == record.lineNumber;
    return FindLineOfAddress(m_disassemblyAddress, 0, -1) < 0;
}

int DSourceLines::FindLineOfAddress(const MappedAddress& address, int from, int to) const
{
    if (from < 0)
        return -1;
    const int count = GetLineCount();
    if (to < 0 || to > count)
        to = count;
    for (int line = from; line < to; ++line) {
        const SourceLineRecord& record = m_records[static_cast<size_t>(line)];
        if (record.hasAddress && record.address == address)
            return line;
    }
    return -1;
}

int DSourceLines::FindLineNumber(int lineNumber) const
{
    for (size_t line = 0; line < m_records.size(); ++line) {
        if (m_records[line].kind == SourceLineRecord::kSource && m_records[line].lineNumber == lineNumber)
            return static_cast<int>(line);
    }
    return GrError::NoSuchLine;
}

bool DSourceLines::GetLineAddress(int line, MappedAddress& out) const
{
    const SourceLineRecord* record = Record(line);
    if (!record || !record->hasAddress)
        return false;
    out = record->address;
    return true;
}

bool DSourceLines::GetNextLineAddress(int line, MappedAddress& out) const
{
    if (line < 0)
        return false;
    for (size_t index = static_cast<size_t>(line); index < m_records.size(); ++index) {
        if (m_records[index].hasAddress) {
            out = m_records[index].address;
            return true;
        }
    }
    return false;
}

std::string DSourceLines::StatusText(int line) const
{
    if (line < 0 || m_mode == kDisassemblyOnly || m_shownFile < 0 || GetLineCount() == 0)
        return {};
    line = std::min(line, GetLineCount() - 1);
    int lineNumber = 1;
    int sourceLine = -1;
    for (int index = line; index >= 0; --index) {
        if (m_records[static_cast<size_t>(index)].kind == SourceLineRecord::kSource) {
            sourceLine = index;
            lineNumber = m_records[static_cast<size_t>(index)].lineNumber;
            break;
        }
    }
    return GrFormat(GrLoadString(StrId::LineInFile), {lineNumber, sourceLine == line ? ' ' : '+', FileName()});
}

std::string DSourceLines::FileName() const
{
    const DSourceManager* manager = CurrentSourceManager();
    return manager ? manager->FileName(m_shownFile) : std::string();
}

const SourceLineRecord* DSourceLines::Record(int line) const
{
    if (line < 0 || line >= static_cast<int>(m_records.size()))
        return nullptr;
    return &m_records[static_cast<size_t>(line)];
}

std::string DSourceLines::SourceText(const SourceLineRecord& record, const std::string& text) const
{
    if (!record.hasAddress)
        return MappedAddress::Spaces() + kNormalColour + "  " + ExpandTabs(text.c_str());
    return kHighlightColour + record.address.String(true) + kNormalColour + "  " + ExpandTabs(text.c_str());
}

void DSourceLines::InsertLine(int at, const std::string& text, const SourceLineRecord& record)
{
    NewLine(at);
    const int index = CurrentLine();
    // Set whole rather than appended: a long line must not wrap onto a second store line.
    Lines()[static_cast<size_t>(index)] = text;
    m_records[static_cast<size_t>(index)] = record;
}

int DSourceLines::LoadFile(int file)
{
    Clear();
    DSourceManager* manager = CurrentSourceManager();
    if (!manager || file < 0 || file >= manager->FileCount())
        return GrError::NoSuchFile;
    // Showing a file makes it the current scope file.
    m_shownFile = manager->SetCurrentFile(file);
    const std::string path = manager->FullPath(file);
    MappedAddress address;
    FilePtr source(std::fopen(NativePath(path).c_str(), "rb"), &std::fclose);
    if (source) {
        int nextRecorded = manager->FindNextLine(file, 0, address);
        std::string text;
        for (int lineNumber = 1; ReadTextLine(source.get(), text); ++lineNumber) {
            SourceLineRecord record;
            record.kind = SourceLineRecord::kSource;
            record.lineNumber = lineNumber;
            if (lineNumber == nextRecorded) {
                record.hasAddress = true;
                record.address = address;
                record.nextAddress = address;
                nextRecorded = manager->FindNextLine(file, lineNumber, address);
            }
            InsertLine(GetLineCount(), SourceText(record, text), record);
        }
        return 0;
    }
    // The file is not here: its line records stand in for it, so its code can still be found.
    int lineNumber = manager->FindNextLine(file, 0, address);
    if (lineNumber < 0)
        return GrError::NoSuchFile;
    for (; lineNumber > 0; lineNumber = manager->FindNextLine(file, lineNumber, address)) {
        SourceLineRecord record;
        record.kind = SourceLineRecord::kSource;
        record.hasAddress = true;
        record.address = address;
        record.nextAddress = address;
        record.lineNumber = lineNumber;
        const std::string text = kHighlightColour + address.String(true) + kNormalColour + "  " +
                                 GrFormat(GrLoadString(StrId::LineInMissingFile), {lineNumber, path});
        InsertLine(GetLineCount(), text, record);
    }
    return 0;
}

int DSourceLines::DisassembleLine()
{
    DDisassembler* disassembler = CurrentDisassembler();
    if (!disassembler)
        return GrError::NotSupported;
    SourceLineRecord record;
    record.hasAddress = true;
    record.address = m_disassemblyAddress;
    const int length = disassembler->DisLine(DIS_DISPLAY, m_disassemblyAddress);
    if (length < 0)
        return length;

    std::string symbolic;
    const DSymbolTable* symbols = CurrentSymbolTable();
    const bool exactSymbol = symbols ? symbols->SymbolicAddress(symbolic, m_disassemblyAddress, 0) : false;
    if (!symbols)
        symbolic = NumericAddressText(m_disassemblyAddress, SHOW_CODE);
    std::string text = m_mode == kMixed ? std::string(1, kMixedColour) : std::string();
    text += symbolic;
    const size_t column = static_cast<size_t>(MappedAddress::FormatWidth() + 6);
    text += std::string(symbolic.size() < column ? column - symbolic.size() : 1, ' ');
    const std::vector<uint8_t>& bytes = disassembler->InstructionBuffer();
    const int shown = std::min(length, static_cast<int>(bytes.size()));
    for (int i = 0; i < shown; ++i)
        text += GrFormat("%02X", {static_cast<unsigned>(bytes[static_cast<size_t>(i)])});
    for (int i = shown; i < disassembler->LongestInstruction(); ++i)
        text += "  ";
    text += GrFormat(" %-7s %s", {disassembler->OpCodeString(), disassembler->ArgumentString()});

    if (m_frame && m_frame->IsCapturing()) {
        m_frame->Capture("\n" + m_disassemblyAddress.String(false) + "\t" + (exactSymbol ? symbolic : "") + "\t" +
                         disassembler->OpCodeString() + " " + disassembler->ArgumentString());
    }
    record.nextAddress = disassembler->NextAddress();
    m_disassemblyAddress = record.nextAddress;
    InsertLine(m_insertionLine, text, record);
    return 0;
}

void DSourceLines::RemoveDisassembly()
{
    std::deque<std::string>& lines = Lines();
    size_t kept = 0;
    int mark = -1;
    for (size_t line = 0; line < m_records.size(); ++line) {
        const bool disassembly = m_records[line].kind == SourceLineRecord::kDisassembly;
        // A marked instruction leaves the mark on the source line kept before it.
        if (static_cast<int>(line) == m_mark)
            mark = disassembly ? static_cast<int>(kept) - 1 : static_cast<int>(kept);
        if (disassembly)
            continue;
        if (kept != line) {
            lines[kept] = std::move(lines[line]);
            m_records[kept] = m_records[line];
        }
        ++kept;
    }
    lines.resize(kept);
    m_records.resize(kept);
    m_insertionLine = std::min(m_insertionLine, static_cast<int>(kept));
    m_mark = mark < static_cast<int>(kept) ? mark : -1;
}

int DSourceLines::NearestLineOfAddress(const MappedAddress& address) const
{
    // The highest address below, not the last line below: a loop's code may sit under a later
    // source line, so the file's lines are not in address order.
    int below = -1;
    for (size_t line = 0; line < m_records.size(); ++line) {
        const SourceLineRecord& record = m_records[line];
        if (!record.hasAddress)
            continue;
        const int order = record.address.Compare(address);
        if (order == 0)
            return static_cast<int>(line);
        if (order < 0 && (below < 0 || m_records[static_cast<size_t>(below)].address.Compare(record.address) < 0))
            below = static_cast<int>(line);
    }
    return below >= 0 ? below : 0;
}

int DSourceLines::NextAddressedLine() const
{
    for (int line = m_insertionLine + 1; line < GetLineCount(); ++line) {
        if (m_records[static_cast<size_t>(line)].hasAddress)
            return line;
    }
    return GrError::NoSuchLine;
}
