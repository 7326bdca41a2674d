// The text hex loader. The format of a file is fixed by its first recognised record; before it,
// symbol-listing lines are read as well.
#include "debugger/loaders/DHexLoader.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "debugger/core/CommandContext.h"
#include "debugger/core/DParser.h"
#include "debugger/loaders/HexWriters.h"
#include "debugger/loaders/DIeee695Loader.h"
#include "debugger/loaders/DProgramFile.h"
#include "debugger/loaders/ProgramFiles.h"
#include "debugger/loaders/ProgramInfo.h"
#include "debugger/target/DComm.h"
#include "debugger/target/DMemoryRegion.h"
#include "debugger/target/DModel.h"
#include "grlib/CLongOperation.h"
#include "grlib/GrErrors.h"
#include "grlib/GrHelpers.h"
#include "grlib/GrStrings.h"

namespace {

// Queued records are written once they hold this many bytes: a larger write would keep progress and
// cancel waiting for seconds on a slow line.
constexpr size_t kWriteQueueBytes = 1024;

// Exactly `digits` hex digits at `pos`.
bool HexField(const std::string& line, size_t pos, int digits, uint32_t& value)
{
    if (pos + static_cast<size_t>(digits) > line.size())
        return false;
    value = 0;
    for (int i = 0; i < digits; ++i) {
        const int d = GrHexDigitValue(line[pos + static_cast<size_t>(i)]);
        if (d < 0)
            return false;
        value = (value << 4) | static_cast<uint32_t>(d);
    }
    return true;
}

bool OnlyWhiteFrom(const std::string& line, size_t pos)
{
    for (size_t i = pos; i < line.size(); ++i) {
        if (line[i] != ' ' && line[i] != '\t')
            return false;
    }
    return true;
}

// A record must be as long as its count says: a shorter line is never read past its end, and
// characters beyond the record are refused rather than guessed at.
bool RecordFits(const std::string& line, size_t recordLength)
{
    return line.size() >= recordLength && OnlyWhiteFrom(line, recordLength);
}

bool IsBlank(const std::string& line)
{
    return OnlyWhiteFrom(line, 0);
}

void SkipWhite(const char*& text)
{
    while (*text == ' ' || *text == '\t' || *text == '\r' || *text == '\n' || *text == '\f' || *text == '\v')
        ++text;
}

// A number of a symbol-listing line where a scan's "%x" or "%u" stood: white space, an optional "0x"
// (hexadecimal only), then digits. True when there are digits, `text` then past them; a number above
// `maximum` sets `tooLarge` instead of wrapping.
bool ScanNumber(const char*& text, int radix, uint64_t maximum, uint32_t& value, bool& tooLarge)
{
    const char* p = text;
    SkipWhite(p);
    if (radix == 16 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && GrHexDigitValue(p[2]) >= 0)
        p += 2;
    uint64_t number = 0;
    bool beyond = false;
    const char* first = p;
    for (;; ++p) {
        const int d = radix == 16 ? GrHexDigitValue(*p) : (*p >= '0' && *p <= '9' ? *p - '0' : -1);
        if (d < 0)
            break;
        number = number * static_cast<uint64_t>(radix) + static_cast<uint64_t>(d);
        beyond = beyond || number > maximum;
        if (beyond)
            number = 0;
    }
    if (p == first)
        return false;
    text = p;
    tooLarge = beyond;
    value = beyond ? 0 : static_cast<uint32_t>(number);
    return true;
}

}  // namespace

DHexLoader::DHexLoader(DProgramFile& file, const MappedAddress& offset) : m_file(file), m_offset(offset) {}

MappedAddress DHexLoader::AddressFor(uint32_t value) const
{
    const uint32_t page = m_offset.Page() == MappedAddress::DumbPage() && DModel::GoodModel()
                              ? DModel::Model().DefaultPage()
                              : m_offset.Page();
    return MappedAddress(page, m_offset.Address() + value);
}

int DHexLoader::Load(CommandContext& frame)
{
    m_format = '?';
    m_scopeKind = TypedValue::kGlobal;
    m_scopeFile = -1;
    m_lineCount = 0;
    m_failedLine = 0;
    CLongOperation progress(StrId::Load, m_file.ProgressUnits(m_file.Length()));
    int result = 0;
    bool tooLong = false;
    while (m_file.ReadLine(m_line, tooLong)) {
        ++m_lineCount;
        // Looked at before any line rule: a binary IEEE-695 file has no lines to speak of.
        if (m_lineCount == 1 && IsIeee695Start(m_line)) {
            m_lineCount = 0;
            result = LoadIeee695(m_file, progress, frame);
            break;
        }
        if (tooLong) {
            result = m_format == '?' ? GrError::UnknownFileFormat : GrError::InconsistentFileData;
            break;
        }
        // An empty line between records carries nothing: skipped in every format.
        if (IsBlank(m_line))
            continue;
        result = ReadMotorola();
        if (result == 0)
            result = ReadIntel();
        if (result == 0)
            result = ReadTektronix();
        if (result != 0)
            break;
        const int rc = ReadSymbolLine();
        if (rc < 0) {
            result = rc;
            break;
        }
        if (rc > 0 && m_format == '?') {
            result = GrError::UnknownFileFormat;
            break;
        }
        if (!progress.SetPos(m_file.ProgressUnits(m_file.Position()))) {
            result = GrError::Aborted;
            break;
        }
    }
    // The records still queued came before the line that ended the load: a failure among them is
    // the first one.
    if (const int rc = FlushWrites(); rc != 0)
        result = rc;
    if (result < 0 && m_lineCount > 0)
        SetLineErrorContext(frame, m_failedLine > 0 ? m_failedLine : m_lineCount, m_file.Path());
    if (result > 0)
        result = 0;
    if (result == 0 && m_startSeen)
        CurrentSourceInfo().ShowExecutionAddress();
    return result;
}

int DHexLoader::WriteBytes(const MappedAddress& at, const char* hexText, int count)
{
    if (count <= 0)
        return 0;
    uint8_t bytes[256];
    for (int i = 0; i < count; ++i) {
        const int high = GrHexDigitValue(hexText[2 * i]);
        const int low = high < 0 ? -1 : GrHexDigitValue(hexText[2 * i + 1]);
        if (low < 0)
            return GrError::InconsistentFileData;
        bytes[i] = static_cast<uint8_t>(high << 4 | low);
    }
    if (!DModel::HasCommInterface())
        return GrError::CannotInitComms;
    // A record's address wraps with the address mask, but its bytes never run past the top of the
    // address space into its bottom: such a record is refused.
    if (int rc = CheckMemoryRegion(at, static_cast<uint64_t>(count)); rc != 0)
        return rc;
    // A record continues the queue when it starts where the queue ends, in the same page, on the same
    // side of the banked window's edge and without wrapping past the top of the address space.
    const bool continues = !m_queuedBytes.empty() && at.Page() == m_queuedAt.Page()
                           && at.IsMapped() == m_queuedAt.IsMapped()
                           && at.Address() == m_queuedAt.Address() + m_queuedBytes.size();
    if (!continues) {
        if (int rc = FlushWrites(); rc != 0)
            return rc;
        m_queuedAt = at;
    }
    m_queuedBytes.insert(m_queuedBytes.end(), bytes, bytes + count);
    m_queuedRecords.push_back({m_lineCount, count});
    return m_queuedBytes.size() >= kWriteQueueBytes ? FlushWrites() : 0;
}

int DHexLoader::FlushWrites()
{
    if (m_queuedBytes.empty())
        return 0;
    DComm& comm = DModel::TargetComm();
    int rc = comm.WriteMemory(m_queuedAt, m_queuedBytes.data(), static_cast<int>(m_queuedBytes.size()));
    if (rc != 0 && m_queuedRecords.size() == 1) {
        m_failedLine = m_queuedRecords.front().lineNumber;
    } else if (rc != 0) {
        // Which record failed: the records are written again one by one, as they would have been
        // without the queue, and the first that fails is the one reported. When all of them go in
        // on their own, the load goes on.
        MappedAddress at = m_queuedAt;
        const uint8_t* bytes = m_queuedBytes.data();
        for (const QueuedRecord& record : m_queuedRecords) {
            rc = comm.WriteMemory(at, bytes, record.byteCount);
            if (rc != 0) {
                m_failedLine = record.lineNumber;
                break;
            }
            at += record.byteCount;
            bytes += record.byteCount;
        }
    }
    m_queuedBytes.clear();
    m_queuedRecords.clear();
    return rc;
}

uint32_t DHexLoader::S2Address(uint32_t value)
{
    const MappedAddress mapped = S2ValueToMapped(value);
    m_offset.SetPage(mapped.Page());
    return mapped.Address();
}

int DHexLoader::SetStart(uint32_t value)
{
    if (value == 0)
        return 0;
    // The records before it reach the target before the registers change.
    if (int rc = FlushWrites(); rc != 0)
        return rc;
    m_startSeen = true;
    MappedAddress at = AddressFor(value);
    at.Normalize();
    return DModel::Registers().SetExeAddress(at);
}

int DHexLoader::ReadMotorola()
{
    if (m_format != '?' && m_format != 'M')
        return 0;
    if (m_format == '?' && m_line.find_first_of(" \t") != std::string::npos)
        return 0;
    uint32_t count = 0;
    uint32_t address = 0;
    if (m_line.size() < 2 || m_line[0] != 'S' || !HexField(m_line, 2, 2, count) || !HexField(m_line, 4, 4, address))
        return m_format == 'M' ? GrError::InconsistentFileData : 0;
    m_format = 'M';
    const char type = m_line[1];
    if (type < '0' || type > '9' || !RecordFits(m_line, 4 + 2 * static_cast<size_t>(count)))
        return GrError::InconsistentFileData;
    switch (type) {
    case '1':
        if (count < 3)
            return GrError::InconsistentFileData;
        return WriteBytes(AddressFor(address), m_line.c_str() + 8, static_cast<int>(count) - 3);
    case '2': {
        uint32_t value = 0;
        if (count < 4 || !HexField(m_line, 4, 6, value))
            return GrError::InconsistentFileData;
        const uint32_t at = S2Address(value);
        return WriteBytes(AddressFor(at), m_line.c_str() + 10, static_cast<int>(count) - 4);
    }
    case '8': {
        uint32_t value = 0;
        if (count < 4 || !HexField(m_line, 4, 6, value))
            return GrError::InconsistentFileData;
        const int rc = SetStart(S2Address(value));
        return rc < 0 ? rc : 1;
    }
    case '9': {
        if (count < 3)
            return GrError::InconsistentFileData;
        const int rc = SetStart(address);
        return rc < 0 ? rc : 1;
    }
    case '3':
    case '7':
        return GrError::InconsistentFileData;  // 32-bit addresses are not read
    default:
        return 0;  // header and count records carry nothing to load
    }
}

int DHexLoader::ReadIntel()
{
    if (m_format != '?' && m_format != 'I')
        return 0;
    uint32_t count = 0;
    uint32_t address = 0;
    uint32_t type = 0;
    if (m_line.empty() || m_line[0] != ':' || !HexField(m_line, 1, 2, count) || !HexField(m_line, 3, 4, address) ||
        !HexField(m_line, 7, 2, type))
        return m_format == 'I' ? GrError::InconsistentFileData : 0;
    m_format = 'I';
    if (!RecordFits(m_line, 11 + 2 * static_cast<size_t>(count)))
        return GrError::InconsistentFileData;
    switch (type) {
    case 0:
        return WriteBytes(AddressFor(address), m_line.c_str() + 9, static_cast<int>(count));
    case 1: {
        const int rc = address != 0 ? SetStart(address) : 0;
        return rc < 0 ? rc : 1;
    }
    case 3: {
        const int rc = SetStart(address);
        return rc < 0 ? rc : 0;
    }
    default:
        return GrError::InconsistentFileData;
    }
}

int DHexLoader::TekNumber(uint32_t& value)
{
    if (m_cursor >= m_recordEnd)
        return GrError::InconsistentFileData;
    int digits = GrHexDigitValue(m_line[m_cursor++]);
    if (digits < 0)
        return GrError::InconsistentFileData;
    if (digits == 0)
        digits = 16;
    value = 0;
    for (int i = 0; i < digits; ++i) {
        const int d = m_cursor < m_recordEnd ? GrHexDigitValue(m_line[m_cursor]) : -1;
        if (d < 0)
            return GrError::InconsistentFileData;
        ++m_cursor;
        // Up to 16 digits may stand here; a value is held in 32 bits and never wraps.
        if (value > UINT32_MAX >> 4)
            return GrError::ValueTooLarge;
        value = (value << 4) | static_cast<uint32_t>(d);
    }
    return 0;
}

int DHexLoader::TekString(std::string& text)
{
    if (m_cursor >= m_recordEnd)
        return GrError::InconsistentFileData;
    int length = GrHexDigitValue(m_line[m_cursor++]);
    if (length < 0)
        return GrError::InconsistentFileData;
    if (length == 0)
        length = 16;
    if (m_cursor + static_cast<size_t>(length) > m_recordEnd)
        return GrError::InconsistentFileData;
    text.assign(m_line, m_cursor, static_cast<size_t>(length));
    m_cursor += static_cast<size_t>(length);
    return 0;
}

int DHexLoader::ReadTektronix()
{
    if (m_format != '?' && m_format != 'T')
        return 0;
    uint32_t length = 0;
    uint32_t type = 0;
    uint32_t checksum = 0;
    if (m_line.empty() || m_line[0] != '%' || !HexField(m_line, 1, 2, length) || !HexField(m_line, 3, 1, type) ||
        !HexField(m_line, 4, 2, checksum))
        return m_format == 'T' ? GrError::InconsistentFileData : 0;
    m_format = 'T';
    m_recordEnd = static_cast<size_t>(length) + 1;
    if (length < 5 || !RecordFits(m_line, m_recordEnd))
        return GrError::InconsistentFileData;
    m_cursor = 6;
    switch (type) {
    case 6: {
        uint32_t address = 0;
        if (int rc = TekNumber(address); rc < 0)
            return rc;
        return WriteBytes(AddressFor(address), m_line.c_str() + m_cursor, static_cast<int>((m_recordEnd - m_cursor) / 2));
    }
    case 8: {
        uint32_t start = 0;
        if (int rc = TekNumber(start); rc < 0)
            return rc;
        const int rc = start != 0 ? SetStart(start) : 0;
        return rc < 0 ? rc : 1;
    }
    case 3: {
        std::string section;
        if (int rc = TekString(section); rc < 0)
            return rc;
        const bool global = section == "GLOBAL";
        m_scopeKind = global ? TypedValue::kGlobal : TypedValue::kFile;
        DSourceInfoSink& sources = CurrentSourceInfo();
        while (m_cursor < m_recordEnd) {
            const char kind = m_line[m_cursor++];
            if (kind == '0') {
                uint32_t base = 0;
                uint32_t size = 0;
                if (int rc = TekNumber(base); rc < 0)
                    return rc;
                if (int rc = TekNumber(size); rc < 0)
                    return rc;
                if (int rc = sources.BeginFile(section, true, AddressFor(base)); rc < 0)
                    return rc;
                const int file = sources.CurrentFile();
                if (int rc = sources.EndFile(true, AddressFor(base + size)); rc < 0)
                    return rc;
                if (!global)
                    sources.SetCurrentFile(file);
                m_scopeFile = global ? -1 : file;
                continue;
            }
            std::string name;
            uint32_t value = 0;
            if (int rc = TekString(name); rc < 0)
                return rc;
            if (int rc = TekNumber(value); rc < 0)
                return rc;
            int rc = 0;
            uint32_t lineNumber = 0;
            bool tooLarge = false;
            const char* number = name.size() >= 2 ? name.c_str() + 2 : "";
            if (kind == '7' && name.compare(0, 2, "L_") == 0
                && ScanNumber(number, 10, INT32_MAX, lineNumber, tooLarge) && *number == '\0')
                rc = tooLarge ? GrError::ValueTooLarge
                              : sources.AddLine(static_cast<int>(lineNumber), AddressFor(value));
            else if (kind >= '5')
                rc = DefineSymbol(name, value, TypedValue::kFile, m_scopeFile);
            else
                rc = DefineSymbol(name, value, TypedValue::kGlobal, -1);
            if (rc < 0)
                return rc;
        }
        return 0;
    }
    default:
        return GrError::InconsistentFileData;
    }
}

int DHexLoader::DefineSymbol(const std::string& name, uint32_t value, int scopeKind, int scopeFile)
{
    TypedValue symbol;
    symbol.value = AddressFor(value);
    symbol.scopeKind = static_cast<int8_t>(scopeKind);
    symbol.scopeIndex = scopeKind == TypedValue::kGlobal ? -1 : scopeFile;
    symbol.typeIndex = 0;
    return CurrentSymbolInfo().DefineSymbol(name, false, symbol);
}

int DHexLoader::ReadSymbolLine()
{
    if (m_format != '?')
        return 1;
    const char* text = m_line.c_str();
    char name[81] = {};
    uint32_t value = 0;
    uint32_t lineNumber = 0;
    bool tooLarge = false;
    bool lineTooLarge = false;
    int end = -1;
    // The words are scanned; the numbers are read by ScanNumber, so a number too large for its field
    // refuses the line instead of coming out as another one.
    const char* p = nullptr;
    if (std::sscanf(text, " 0 %40s%n", name, &end) == 1 && end >= 0) {
        p = text + end;
        if (ScanNumber(p, 16, UINT32_MAX, value, tooLarge) && *p == 'H')
            return tooLarge ? GrError::ValueTooLarge : DefineSymbol(name, value, TypedValue::kGlobal, -1);
    }
    if (std::sscanf(text, " $$%80s", name) == 1) {
        if (std::strcmp(name, "GLOBAL") == 0) {
            m_scopeKind = TypedValue::kGlobal;
            m_scopeFile = -1;
        } else {
            DSourceInfoSink& sources = CurrentSourceInfo();
            m_scopeKind = TypedValue::kFile;
            m_scopeFile = sources.SetCurrentFile(sources.FindFile(name));
        }
        return 0;
    }
    end = -1;
    if (std::sscanf(text, " #%n", &end) == 0 && end >= 0) {
        p = text + end;
        if (ScanNumber(p, 10, INT32_MAX, lineNumber, lineTooLarge)) {
            SkipWhite(p);
            const bool dollar = *p == '$';
            if (dollar)
                ++p;
            if (ScanNumber(p, 16, UINT32_MAX, value, tooLarge) && (dollar || *p == 'H')) {
                if (lineTooLarge || tooLarge)
                    return GrError::ValueTooLarge;
                return CurrentSourceInfo().AddLine(static_cast<int>(lineNumber), AddressFor(value));
            }
        }
    }
    end = -1;
    if (std::sscanf(text, " %40s%n", name, &end) == 1 && end >= 0) {
        p = text + end;
        SkipWhite(p);
        if (*p == '$')
            ++p;
        if (ScanNumber(p, 16, UINT32_MAX, value, tooLarge))
            return tooLarge ? GrError::ValueTooLarge : DefineSymbol(name, value, m_scopeKind, m_scopeFile);
    }
    return text[0] == '$' ? 0 : 1;
}
