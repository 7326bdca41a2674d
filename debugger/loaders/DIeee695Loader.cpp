// The IEEE-695 reader: both encodings, the record table and dispatch, and the records that load
// data and addresses. The debug records are in Ieee695Debug.cpp.
#include "debugger/loaders/DIeee695Loader.h"

#include <algorithm>
#include <cstring>

#include "debugger/core/CommandContext.h"
#include "debugger/core/DParser.h"
#include "debugger/core/FrameUi.h"
#include "debugger/loaders/DProgramFile.h"
#include "debugger/loaders/ProgramInfo.h"
#include "debugger/target/DComm.h"
#include "debugger/target/DMemoryRegion.h"
#include "debugger/target/DModel.h"
#include "grlib/CLongOperation.h"
#include "grlib/GrErrors.h"
#include "grlib/GrHelpers.h"
#include "grlib/GrStrings.h"
#include "grlib/GrTextLines.h"

namespace {

// Each map pairs a register number with a register name and ends with the {-1, nullptr} entry. A
// plain pointer to its first entry is therefore enough to pass a map on, and a new map must keep
// that last entry.
constexpr RegisterMapEntry kMap68HC11[] = {{0, "A"}, {1, "B"}, {2, "D"}, {3, "X"}, {4, "Y"},
                                           {5, "SP"}, {6, "PC"}, {7, "CC"}, {-1, nullptr}};
constexpr RegisterMapEntry kMap68HC08[] = {{0, "A"}, {1, "X"}, {2, "SP"}, {3, "PC"}, {4, "CC"}, {10, "XA"}, {-1, nullptr}};
constexpr RegisterMapEntry kMapZ80[] = {{3, "B"},   {4, "C"},   {5, "D"},   {6, "E"},   {7, "H"},   {8, "L"},
                                        {10, "A"},  {12, "B'"}, {13, "C'"}, {14, "D'"}, {15, "E'"}, {16, "H'"},
                                        {17, "L'"}, {19, "A'"}, {21, "BC"}, {22, "DE"}, {23, "HL"}, {24, "IX"},
                                        {25, "IY"}, {-1, nullptr}};

// Columns: processor name of the MB record (exact), register map, whether the reset vector gives
// the start address when ASG says 0.
struct ProcessorRow {
    const char* name;
    const RegisterMapEntry* map;
    bool resetVector;
};
constexpr ProcessorRow kProcessors[] = {
    {"68HC11", kMap68HC11, true},
    {"68HC12", kMap68HC11, true},
    {"68HC08", kMap68HC08, true},
    {"Z80", kMapZ80, false},
};

// Answered with OK once in a run of the program: later unsupported records pass silently.
bool s_unsupportedAccepted = false;

// kRecordTable holds one row for each code from 0xE0 to 0xFB, 28 in all, in code order. Dispatch
// finds a binary row by subtracting 0xE0, so a row added, dropped or moved without changing these
// bounds would send records to the wrong handler.
constexpr int kFirstRecordCode = 0xE0;
constexpr int kLastRecordCode = 0xFB;

// Takes an int so that the negative results of ReadByte can be passed in: they are below the range
// and never count as a record code.
bool IsRecordCode(int byte)
{
    return byte >= kFirstRecordCode && byte <= kLastRecordCode;
}

bool IsAsciiLetter(int c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

// Columns: binary code, ASCII letters, handler. Searched by position; 0xEE and 0xEF both read CS.
const DIeee695Loader::RecordRow DIeee695Loader::kRecordTable[] = {
    {0xE0, "MB", &DIeee695Loader::OnModuleBegin},
    {0xE1, "ME", &DIeee695Loader::OnIgnored},
    {0xE2, "AS", &DIeee695Loader::OnAssign},
    {0xE3, "IR", &DIeee695Loader::OnUnsupported},
    {0xE4, "LR", &DIeee695Loader::OnLoadData},
    {0xE5, "SB", &DIeee695Loader::OnSectionBegin},
    {0xE6, "ST", &DIeee695Loader::OnSectionType},
    {0xE7, "SA", &DIeee695Loader::OnIgnored},
    {0xE8, "NI", &DIeee695Loader::OnName},
    {0xE9, "NX", &DIeee695Loader::OnName},
    {0xEA, "CO", &DIeee695Loader::OnIgnored},
    {0xEB, "DT", &DIeee695Loader::OnIgnored},
    {0xEC, "AD", &DIeee695Loader::OnAddressDescriptor},
    {0xED, "LD", &DIeee695Loader::OnLoadData},
    {0xEE, "CS", &DIeee695Loader::OnIgnored},
    {0xEF, "CS", &DIeee695Loader::OnIgnored},
    {0xF0, "NN", &DIeee695Loader::OnName},
    {0xF1, "AT", &DIeee695Loader::OnAttribute},
    {0xF2, "TY", &DIeee695Loader::OnType},
    {0xF3, "RI", &DIeee695Loader::OnIgnored},
    {0xF4, "WX", &DIeee695Loader::OnThreeNumbers},
    {0xF5, "LI", &DIeee695Loader::OnUnsupported},
    {0xF6, "LX", &DIeee695Loader::OnUnsupported},
    {0xF7, "RE", &DIeee695Loader::OnRepeat},
    {0xF8, "BB", &DIeee695Loader::OnBlockBegin},
    {0xF9, "BE", &DIeee695Loader::OnBlockEnd},
    {0xFA, "LT", &DIeee695Loader::OnLoadData},
    {0xFB, "NC", &DIeee695Loader::OnIgnored},
};

// The byte is compared as unsigned because a plain char may be signed, and 0xE0 would then read as
// -32. The text form must also have a '.' in the line, so a symbol-listing line such as "MBUF
// 1000H" stays with the hex loader.
bool IsIeee695Start(const std::string& firstLine)
{
    if (!firstLine.empty() && static_cast<uint8_t>(firstLine[0]) == 0xE0)
        return true;
    return firstLine.compare(0, 2, "MB") == 0 && firstLine.find('.') != std::string::npos;
}

// A loader object serves one load, so pushed-back byte, form, load address and repeat count are
// not carried to the next file. The accepted answer about unsupported records is held outside the
// object and does carry over.
int LoadIeee695(DProgramFile& file, CLongOperation& progress, CommandContext& frame)
{
    DIeee695Loader loader(file, frame);
    return loader.Run(progress);
}

// After this call the next unsupported record asks the user again.
void DIeee695Loader::ResetUnsupportedQuestion()
{
    s_unsupportedAccepted = false;
}

DIeee695Loader::DIeee695Loader(DProgramFile& file, CommandContext& frame) : m_file(file), m_frame(frame) {}

// Alternates Dispatch, which runs the handler of one record, with SkipRecord, which moves to the
// next record from wherever the handler stopped. Handlers may thus leave the rest of a record
// unread. A handler result of 1 means the record could not be used and is passed over; only
// negative results end the loop, and of these kEndOfFile is the normal end.
int DIeee695Loader::Run(CLongOperation& progress)
{
    // Kept for OnLoadData: handlers take no arguments, and a long repeated write has to be able to
    // notice a cancel.
    m_progress = &progress;
    if (DModel::GoodModel())
        m_defaultPage = DModel::Model().DefaultPage();
    m_loadAddress = MappedAddress(m_defaultPage, 0);
    if (DModel::GoodModel()) {
        DParser parser(DModel::DataInfo().framePointer.c_str());
        if (int rc = parser.GetTypedValue(&m_framePointer, false); rc < 0)
            return rc;
    }
    // The caller has already read a line to recognise the format, so the bytes are read again from
    // the start.
    if (int rc = m_file.Rewind(); rc != 0)
        return rc;
    // A different program takes the old one's tables with it; its report is not this load's concern.
    m_frame.LastFileLoaded(m_file.Path().c_str());

    int rc = 0;
    for (;;) {
        if ((rc = Dispatch()) < 0)
            break;
        if (!progress.SetPos(m_file.ProgressUnits(m_offset))) {
            rc = GrError::Aborted;
            break;
        }
        if ((rc = SkipRecord()) < 0)
            break;
    }
    // A failure is reported by byte offset, since the caller's line numbers mean nothing here. The
    // offset counts bytes fetched, so it lies just after the last byte read, even when that byte
    // was pushed back.
    if (rc == kEndOfFile)
        rc = 0;
    else
        m_frame.MessageArgument() = GrFormat("%lu", {m_offset});
    m_types.Reset(true);
    // The start address is acted on only after the whole file has loaded without error, because
    // execution may begin here and needs the complete program in place.
    if (rc == 0 && m_startSet) {
        if (int read = DModel::Registers().Read(true); read < 0)
            return read;
        CurrentSourceInfo().ShowExecutionAddress();
        m_frame.ExecuteUntilMain();
    }
    return rc;
}

// The one source of bytes for all the readers. The first byte fixes the form for the whole file:
// 'M' sets m_form to 1 for ASCII, 0xE0 sets it to -1 for binary, and anything else is refused.
// That byte is still returned, as it begins the first record.
int DIeee695Loader::ReadByte()
{
    for (;;) {
        // There is a single slot for a pushed-back byte, so a reader may put back one byte at most
        // before the next read. The byte is not counted in m_offset a second time.
        if (m_pushedBack >= 0) {
            const int byte = m_pushedBack;
            m_pushedBack = -1;
            return byte;
        }
        const int byte = m_file.ReadByte();
        if (byte < 0)
            return kEndOfFile;
        ++m_offset;
        if (m_form == 0) {
            if (byte == 'M')
                m_form = 1;
            else if (byte == 0xE0)
                m_form = -1;
            else
                return GrError::InconsistentFileData;
        }
        // The ASCII form may be laid out freely: control characters and blanks carry nothing.
        if (m_form == 1 && byte < 0x21)
            continue;
        return byte;
    }
}

// Returns 0 with a number, 1 when no number stands here, or a negative error. In binary a byte up
// to 0x7F is the number itself, and 0x81 to 0x88 give the count of bytes that follow, high byte
// first: 0x82 0x12 0x34 gives 0x1234.
int DIeee695Loader::ReadNumber(uint32_t& value)
{
    if (IsAscii()) {
        int digit = 0;
        int rc = ReadHexDigit(digit);
        if (rc != 0)
            return rc;
        value = static_cast<uint32_t>(digit);
        while ((rc = ReadHexDigit(digit)) == 0)
            value = (value << 4) | static_cast<uint32_t>(digit);
        // Once one digit has been read, the end of the file ends the number just as a separator
        // does; other errors are passed on.
        return rc < 0 && rc != kEndOfFile ? rc : 0;
    }
    const int byte = ReadByte();
    if (byte < 0)
        return byte;
    if (byte <= 0x7F) {
        value = static_cast<uint32_t>(byte);
        return 0;
    }
    // 0x80 announces zero bytes: a number left out. It is consumed, unlike a byte above 0x88,
    // which belongs to the next item and is put back.
    if (byte == 0x80)
        return 1;
    if (byte > 0x88) {
        PushBack(byte);
        return 1;
    }
    value = 0;
    for (int i = 0; i < byte - 0x80; ++i) {
        const int next = ReadByte();
        if (next < 0)
            return next;
        value = (value << 8) | static_cast<uint32_t>(next);  // kept in 32 bits
    }
    return 0;
}

int DIeee695Loader::ReadHexDigit(int& digit)
{
    const int byte = ReadByte();
    if (byte < 0)
        return byte;
    // The '.' that ends a record is put back for SkipRecord. If it were consumed here, SkipRecord
    // would run on to the following '.' and lose a whole record.
    if (byte == '.') {
        PushBack(byte);
        return 1;
    }
    const int value = GrHexDigitValue(byte);
    if (value < 0)
        return 1;  // the byte ends the item and goes
    digit = value;
    return 0;
}

int DIeee695Loader::ReadHexByte(int& byte)
{
    int high = 0;
    int low = 0;
    if (int rc = ReadHexDigit(high); rc != 0)
        return rc;
    if (int rc = ReadHexDigit(low); rc != 0)
        return rc;
    byte = high << 4 | low;
    return 0;
}

// The length comes first: two hex digits in ASCII, so "0A" means ten characters. In binary it is
// one byte up to 0x7F, or 0xDE with one length byte, or 0xDF with two, high byte first: 0xDF 0x01
// 0x02 gives 258.
int DIeee695Loader::ReadName(std::string& name)
{
    int length = 0;
    if (IsAscii()) {
        if (int rc = ReadHexByte(length); rc != 0)
            return rc;
    } else {
        const int byte = ReadByte();
        if (byte < 0)
            return byte;
        if (byte <= 0x7F) {
            length = byte;
        } else if (byte == 0xDE || byte == 0xDF) {
            for (int i = byte == 0xDE ? 1 : 2; i > 0; --i) {
                const int next = ReadByte();
                if (next < 0)
                    return next;
                length = length << 8 | next;
            }
        } else {
            PushBack(byte);
            return 1;
        }
    }
    name.clear();
    for (int i = 0; i < length; ++i) {
        const int c = ReadByte();
        if (c < 0)
            return c;
        // Characters are limited to seven bits. SkipRecord relies on the same limit, as it steps
        // through short names byte by byte and would take a byte from 0xE0 to 0xFB for the next
        // record.
        if (c >= 0x80)
            return GrError::Ieee695Error;
        name.push_back(static_cast<char>(c));
    }
    return 0;
}

// Binary identifiers are ordinary names with a length. ASCII ones have no length: they begin with
// a letter and run on through letters and digits, so "Z80." gives "Z80" and puts the '.' back.
int DIeee695Loader::ReadIdentifier(std::string& name)
{
    if (!IsAscii())
        return ReadName(name);
    int c = ReadByte();
    if (c < 0)
        return c;
    if (!IsAsciiLetter(c)) {
        PushBack(c);
        return 1;
    }
    name.clear();
    while (IsAsciiLetter(c) || (c >= '0' && c <= '9')) {
        name.push_back(static_cast<char>(c));
        c = ReadByte();
        if (c == kEndOfFile)
            return 0;
        if (c < 0)
            return c;
    }
    PushBack(c);
    return 0;
}

// In ASCII a comma right after the letter is dropped, so a number can be read next. In binary 0xC1
// to 0xDA stand for 'A' to 'Z', so 0xC7 is 'G'. A byte that is no letter is put back and gives 1,
// which lets callers try a letter that may be absent.
int DIeee695Loader::ReadLetter(char& letter)
{
    const int byte = ReadByte();
    if (byte < 0)
        return byte;
    if (IsAscii()) {
        if (!IsAsciiLetter(byte)) {
            PushBack(byte);
            return 1;
        }
        letter = static_cast<char>(byte);
        const int next = ReadByte();
        if (next < 0)
            return next == kEndOfFile ? 0 : next;
        if (next != ',')
            PushBack(next);
        return 0;
    }
    if (byte < 0xC1 || byte > 0xDA) {
        PushBack(byte);
        return 1;
    }
    letter = static_cast<char>('A' + byte - 0xC1);
    return 0;
}

// The letter is required but the number is not: without one the result is still 0, with hasNumber
// false and number 0.
int DIeee695Loader::ReadLetterNumber(char& letter, int& number, bool& hasNumber)
{
    if (int rc = ReadLetter(letter); rc != 0)
        return rc;
    uint32_t value = 0;
    const int rc = ReadNumber(value);
    if (rc < 0)
        return rc;
    hasNumber = rc == 0;
    number = hasNumber ? static_cast<int>(value) : 0;
    return 0;
}

int DIeee695Loader::ReadExpression(uint32_t& value, bool& empty)
{
    if (IsAscii()) {
        // The ASCII form's expressions are single numbers, ended by the record's '.' or a ','.
        const int rc = ReadNumber(value);
        empty = rc == 1;
        return rc;
    }
    bool closed = false;
    return ReadExpressionGroup(value, empty, 0, closed);
}

// Evaluates postfix order on a small stack: numbers are pushed, and an operator replaces the top
// two with its result, so 0x09 0x04 0xA6 gives 9 - 4 = 5. Arithmetic is unsigned and wraps at 32
// bits. The expression ends before the next record code and must leave exactly one value;
// otherwise the result is 1, with empty telling an absent expression from one that could not be
// evaluated.
int DIeee695Loader::ReadExpressionGroup(uint32_t& value, bool& empty, int depth, bool& closed)
{
    uint32_t stack[kMaxExpressionStack];
    int count = 0;
    bool unreadable = false;
    empty = true;
    closed = false;
    for (;;) {
        const int byte = ReadByte();
        // The end of the file ends the outermost expression like the next record would; the
        // reader meets the end again at the next record.
        if (byte == kEndOfFile && depth == 0)
            break;
        if (byte < 0)
            return byte;
        // Put back even inside a bracket, so the record boundary is not lost; the group then
        // returns with closed false and the outer level rejects the expression.
        if (IsRecordCode(byte)) {
            PushBack(byte);
            break;
        }
        empty = false;
        if (byte >= 0xA5 && byte <= 0xA8) {
            if (count < 2)
                continue;
            const uint32_t second = stack[--count];
            uint32_t& first = stack[count - 1];
            switch (byte) {
            case 0xA5: first += second; break;
            case 0xA6: first -= second; break;
            case 0xA7:
                // A division by zero makes the expression unreadable rather than faulting.
                if (second == 0)
                    unreadable = true;
                else
                    first /= second;
                break;
            default: first *= second; break;
            }
            continue;
        }
        if (byte == 0xBA || byte == 0xBC || byte == 0xBE) {
            // Brackets are read by recursion, so the nesting depth is limited to keep a file from
            // exhausting the program's own stack.
            if (depth + 1 >= kMaxExpressionStack)
                return 1;
            uint32_t inner = 0;
            bool innerEmpty = false;
            bool innerClosed = false;
            const int rc = ReadExpressionGroup(inner, innerEmpty, depth + 1, innerClosed);
            if (rc != 0 || !innerClosed)
                return rc < 0 ? rc : 1;
            if (count == kMaxExpressionStack)
                return 1;
            stack[count++] = inner;
            continue;
        }
        // Any of the three closing codes ends the current group, whichever opening code began it.
        // At depth 0 there is nothing to close.
        if (byte == 0xBB || byte == 0xBD || byte == 0xBF) {
            if (depth == 0)
                return 1;
            closed = true;
            break;
        }
        if (byte >= 0xA0 && byte <= 0xBF)
            return 1;  // the format's other functions are not evaluated
        PushBack(byte);
        uint32_t number = 0;
        const int rc = ReadNumber(number);
        if (rc != 0)
            return rc;
        if (count == kMaxExpressionStack)
            return 1;
        stack[count++] = number;
    }
    if (unreadable || count != 1)
        return 1;
    value = stack[0];
    return 0;
}

// ASCII skips past the next '.', while binary stops in front of the next record code and puts it
// back. Binary skipping must start between items: from the middle of a number, one of its bytes
// could be taken for a record.
int DIeee695Loader::SkipRecord()
{
    if (IsAscii()) {
        for (;;) {
            const int byte = ReadByte();
            if (byte < 0 || byte == '.')
                return byte < 0 ? byte : 0;
        }
    }
    for (;;) {
        int byte = ReadByte();
        if (byte < 0)
            return byte;
        if (IsRecordCode(byte)) {
            PushBack(byte);
            return 0;
        }
        // Multi-byte numbers and long name lengths: their bytes may look like record codes.
        int skip = 0;
        if (byte >= 0x81 && byte <= 0x88) {
            skip = byte & 0x0F;
        } else if (byte == 0xDE || byte == 0xDF) {
            for (int i = byte == 0xDE ? 1 : 2; i > 0; --i) {
                const int next = ReadByte();
                if (next < 0)
                    return next;
                skip = skip << 8 | next;
            }
        }
        for (; skip > 0; --skip) {
            if ((byte = ReadByte()) < 0)
                return byte;
        }
    }
}

// With wide addresses the upper 16 bits select the page, so 0x00014000 lies in page 1. Otherwise
// the page is m_defaultPage as it stands at the time of the call, so changing it later does not
// move addresses already made.
MappedAddress DIeee695Loader::SetAddress(uint32_t value) const
{
    if (m_wideAddresses)
        return MappedAddress(value >> 16, value);
    return MappedAddress(m_defaultPage, value);
}

// Reads the start of a record and calls its handler. ASCII compares two letters with the table,
// where the first match wins; binary uses the code as an index, so 0xE4 gives row 4. An unknown
// start is an error, as the reader can no longer tell where records begin. The end of the file
// passes through as the normal end of the load.
int DIeee695Loader::Dispatch()
{
    int index = -1;
    const int first = ReadByte();
    if (first < 0)
        return first;
    if (IsAscii()) {
        const int second = ReadByte();
        if (second < 0)
            return second;
        for (size_t i = 0; i < std::size(kRecordTable); ++i) {
            if (kRecordTable[i].letters[0] == first && kRecordTable[i].letters[1] == second) {
                index = static_cast<int>(i);
                break;
            }
        }
    } else if (IsRecordCode(first)) {
        index = first - kFirstRecordCode;
    }
    if (index < 0)
        return GrError::Ieee695Error;
    m_recordIndex = index;
    return (this->*kRecordTable[index].handler)();
}

void DIeee695Loader::ShowData(const std::string& text)
{
    GrTextLines& data = m_frame.DataText();
    for (char c : text)
        data.PutChar(c);
    m_frame.UpdateViews(ViewNotice::Text(data, false));
}

int DIeee695Loader::OnModuleBegin()
{
    std::string processor;
    if (int rc = ReadIdentifier(processor); rc != 0)
        return rc;
    ShowData(GrFormat("\nLoading IEEE695 file.  Processor type %s", {processor}));
    // Cleared first, so a processor name not found in the table leaves no register map and no use
    // of the reset vector, even when an earlier module had set them.
    m_registerMap = nullptr;
    m_resetVectorUsed = false;
    for (const ProcessorRow& row : kProcessors) {
        if (processor == row.name) {
            m_registerMap = row.map;
            m_resetVectorUsed = row.resetVector;
        }
    }
    return 0;
}

// Returning 0 lets Run skip the record and go on. Refusing gives an error that ends the load.
int DIeee695Loader::OnUnsupported()
{
    if (s_unsupportedAccepted)
        return 0;
    const std::string question =
        GrFormat("Unknown IEEE-695 token %i encountered at offset %lu.\n\nPress OK to ignore the error, or CANCEL to "
                 "abort the load.",
                 {m_recordIndex, m_offset});
    if (!m_frame.Ui().AskYesNo(question))
        return GrError::Ieee695Error;
    s_unsupportedAccepted = true;
    return 0;
}

// The section number is read and dropped: where data goes is decided by assignments to P and by
// the data already written, not by the section.
int DIeee695Loader::OnSectionBegin()
{
    uint32_t index = 0;
    return ReadNumber(index);
}

int DIeee695Loader::OnSectionType()
{
    uint32_t index = 0;
    if (int rc = ReadNumber(index); rc != 0)
        return rc;
    char letter = 0;
    int rc = 0;
    // The number of type letters varies. The loop ends at the first byte that is no letter, which
    // ReadLetter puts back, so the name that follows starts intact.
    while ((rc = ReadLetter(letter)) == 0) {
    }
    if (rc < 0)
        return rc;
    std::string name;
    return ReadName(name);
}

int DIeee695Loader::OnThreeNumbers()
{
    uint32_t value = 0;
    for (int i = 0; i < 3; ++i) {
        if (int rc = ReadNumber(value); rc != 0)
            return rc;
    }
    return 0;
}

int DIeee695Loader::OnAddressDescriptor()
{
    uint32_t bitsPerUnit = 0;
    if (int rc = ReadNumber(bitsPerUnit); rc != 0)
        return rc;
    if (bitsPerUnit != 8) {
        m_frame.Ui().ErrorMessage("Sorry, but Debrix does not support a MAU other than 8 bits.  Please contact the author");
        return GrError::Ieee695Error;
    }
    uint32_t unitsPerAddress = 1;
    int rc = ReadNumber(unitsPerAddress);
    if (rc < 0)
        return rc;
    if (rc == 1)
        unitsPerAddress = 1;
    // The largest address the file can express: 2 units give 0xFFFF and 3 give 0xFFFFFF. Four or
    // more are capped separately, since a shift by 64 or more bits would be undefined. If the
    // target's address mask is smaller than this, SetAddress must split values into page and
    // address.
    const uint64_t largest = unitsPerAddress >= 4 ? 0xFFFFFFFFull : (1ull << (8 * unitsPerAddress)) - 1;
    if (unitsPerAddress > 3 || MappedAddress::Mask() < largest)
        m_wideAddresses = true;
    char order = 'M';
    if ((rc = ReadLetter(order)) < 0)
        return rc;
    // A missing order letter counts as 'M'.
    m_types.SetByteOrder(rc == 0 ? order : 'M');
    return 0;
}

int DIeee695Loader::OnRepeat()
{
    uint32_t value = 0;
    bool empty = false;
    const int rc = ReadExpression(value, empty);
    // Kept until the next data record, where WriteData uses it up. An expression that cannot be
    // read leaves the count as it was.
    if (rc == 0)
        m_repeatCount = value;
    return rc;
}

// Handles an assignment to a variable named by a letter and an optional index. G sets the start
// address, P the address for the next data and M the default page; other values go to OnAssignName
// when their index is that of the last name.
int DIeee695Loader::OnAssign()
{
    char letter = 0;
    int number = 0;
    bool hasNumber = false;
    if (int rc = ReadLetterNumber(letter, number, hasNumber); rc != 0)
        return rc;
    uint32_t value = 0;
    bool empty = false;
    const int rc = ReadExpression(value, empty);
    if (rc < 0)
        return rc;
    // For "ASG,1234." the number reader has already taken 1234 as the index and the expression is
    // empty, so 0x1234 becomes the value and the index becomes 0. An expression that was present
    // but unreadable drops the record instead.
    if (rc == 1) {
        // A variable without an index (ASG) has its value right after the letter.
        if (!empty || !hasNumber)
            return 1;
        value = static_cast<uint32_t>(number);
        number = 0;
    }
    if (letter == 'G' && number == 0) {
        // A start of 0 on a processor marked in the table means the start is taken from the two
        // bytes at 0xFFFE. They come from target memory at this moment, so they reflect the data
        // records written so far.
        if (value == 0 && m_resetVectorUsed && DModel::HasCommInterface()) {
            uint8_t bytes[2] = {};
            uint32_t vector = 0;
            if (DModel::TargetComm().ReadMemory(SetAddress(0xFFFE), bytes, 2) == 0)
                DModel::DataInfo().GetTargetU16(&vector, bytes);
            value = vector;
        }
        m_startSet = true;
        return DModel::Registers().SetExeAddress(SetAddress(value));
    }
    if (letter == 'P') {
        m_loadAddress = SetAddress(value);
        return 0;
    }
    if (letter == 'M') {
        m_defaultPage = value;
        return 0;
    }
    // An index that differs from the last name's is passed over without an error.
    if (number == m_lastNameIndex)
        return OnAssignName(letter, value);
    return 0;
}

// Gathers the whole record before anything is written, so one that is cut short inside its data or
// is too large leaves target memory and m_loadAddress untouched.
int DIeee695Loader::OnLoadData()
{
    std::vector<uint8_t> data;
    if (IsAscii()) {
        for (;;) {
            int high = 0;
            int rc = ReadHexDigit(high);
            if (rc < 0)
                return rc;
            // No digit means either the '.' was put back or some other character was consumed.
            // Looking at the next byte tells whether the record is over.
            if (rc == 1) {
                const int next = ReadByte();
                if (next < 0)
                    return next;
                PushBack(next);
                if (next == '.')
                    break;
                continue;  // a character between the pairs goes
            }
            int low = 0;
            if ((rc = ReadHexDigit(low)) < 0)
                return rc;
            if (rc == 1)
                continue;
            if (data.size() >= kMaxDataBytes)
                return GrError::Ieee695Error;
            data.push_back(static_cast<uint8_t>(high << 4 | low));
        }
    } else {
        uint32_t count = 0;
        int rc = ReadNumber(count);
        if (rc != 0)
            return rc;
        for (;;) {
            // Compared by subtraction so that a huge count cannot overflow a sum; data.size()
            // never exceeds the limit, so the difference is not negative.
            if (count > kMaxDataBytes - data.size())
                return GrError::Ieee695Error;
            // Data bytes may have any value, including those of record codes, so only the count
            // decides where they end.
            for (uint32_t i = 0; i < count; ++i) {
                const int byte = ReadByte();
                if (byte < 0)
                    return byte;
                data.push_back(static_cast<uint8_t>(byte));
            }
            const int next = ReadByte();
            if (next == kEndOfFile)
                break;  // the data is whole; the reader meets the end again at the next record
            if (next < 0)
                return next;
            if (IsRecordCode(next)) {
                PushBack(next);
                break;
            }
            if ((rc = ReadNumber(count)) != 0)
                return rc < 0 ? rc : 1;
        }
    }
    return WriteData(data, *m_progress);
}

// Writes the block once, or as often as the preceding repeat record asked, and moves m_loadAddress
// along. Two bytes repeated three times from 0x1000 leave it at 0x1006, and the next data record
// continues there unless P is assigned again.
int DIeee695Loader::WriteData(const std::vector<uint8_t>& data, CLongOperation& progress)
{
    const uint64_t repeats = m_repeatCount == 0 ? 1 : m_repeatCount;
    // Cleared before any check, so a count applies to one data record only, even if that record is
    // empty or refused.
    m_repeatCount = 0;
    if (data.empty())
        return 0;
    // The product is formed in 64 bits, so a 32-bit repeat count cannot wrap it to a small number
    // that passes the limit.
    if (repeats * data.size() > kMaxRepeatedBytes)
        return GrError::Ieee695Error;
    if (!DModel::HasCommInterface())
        return GrError::CannotInitComms;
    // Data that would run past the top of the address space into its bottom is refused before any
    // of it is written.
    if (int rc = CheckMemoryRegion(m_loadAddress, repeats * data.size()); rc != 0)
        return rc;
    DComm& comm = DModel::TargetComm();
    for (uint64_t i = 0; i < repeats; ++i) {
        if (int rc = comm.WriteMemory(m_loadAddress, data.data(), static_cast<int>(data.size())); rc != 0)
            return rc;
        m_loadAddress += static_cast<int>(data.size());
        // Cancel is checked after every 256th block, first at i = 255. Blocks written before a
        // cancel or a failed write stay in the target.
        if ((i & 0xFF) == 0xFF && !progress.SetPos(-1))
            return GrError::Aborted;
    }
    return 0;
}
