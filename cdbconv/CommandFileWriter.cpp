/*
 * Collects the debugger's command lines in a memory buffer and passes them in blocks to a stream,
 * either its own file or one the caller owns. Open or Attach comes first, since each picks the
 * stream and queues the header; WriteSections then has the records emit themselves through this
 * writer, and Close ends the output. SetFile and SetFunction hold the one open file and function,
 * so a scope line appears only when the name changes.
 */
#include "cdbconv/CommandFileWriter.h"

#include <cstdio>

namespace {

// SDCC address spaces and the 8051 target's memory pages: 0 internal RAM, b bit, c code,
// d external data, f SFR. The external stack (A) and paged external data (P) live in external data,
// the internal stack (B) and indirectly addressed RAM (G) in internal RAM. Register space (R) has no
// address and is handled by the symbol writer.
struct SpacePage {
    char space;
    const char* page;
};
constexpr SpacePage kSpacePages[] = {
    {'A', "d"}, {'B', "0"}, {'C', "c"}, {'D', "c"}, {'E', "0"}, {'F', "d"},
    {'G', "0"}, {'H', "b"}, {'I', "f"}, {'J', "b"}, {'K', "c"}, {'P', "d"},
};
constexpr const char* kOtherSpacePage = "c";

constexpr const char* kHeaderLines[] = {
    "LASTFILELOADED", "RADIX 10", "MSBFIRST 0", "CASE 2", "SMALLPOINTERSIZE 1", "POINTERSIZE 2",
    "LARGEPOINTERSIZE 3",
};

} // namespace

std::string HexNumber(unsigned long value)
{
    char text[32];
    std::snprintf(text, sizeof text, "0x%lx", value);
    return text;
}

CommandFileWriter& CommandFileWriter::operator<<(Hex number)
{
    // Two digits per byte fit the largest value exactly. They are filled from the end, so 0x1f
    // stores f, then 1; the do loop gives zero its one digit.
    char digits[2 * sizeof(unsigned long)];
    char* end = digits + sizeof digits;
    char* p = end;
    unsigned long value = number.value;
    do {
        *--p = "0123456789abcdef"[value & 0xF];
        value >>= 4;
    } while (value != 0);
    m_buffer += "0x";
    m_buffer.append(p, static_cast<size_t>(end - p));
    return *this;
}

CommandFileWriter& CommandFileWriter::operator<<(Decimal number)
{
    char digits[24];
    char* end = digits + sizeof digits;
    char* p = end;
    const bool negative = number.value < 0;
    // Subtracting in unsigned arithmetic gives even the smallest long a magnitude, where negating
    // it as a long would overflow.
    unsigned long value = negative ? 0UL - static_cast<unsigned long>(number.value)
                                   : static_cast<unsigned long>(number.value);
    do {
        *--p = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    if (negative)
        *--p = '-';
    m_buffer.append(p, static_cast<size_t>(end - p));
    return *this;
}

void CommandFileWriter::WriteOut()
{
    m_out->write(m_buffer.data(), static_cast<std::streamsize>(m_buffer.size()));
    m_buffer.clear();
}

const char* PageOfSpace(char space)
{
    for (const SpacePage& row : kSpacePages)
        if (row.space == space)
            return row.page;
    return kOtherSpacePage;
}

std::string SpaceAddress(char space, int address)
{
    // Going through unsigned stops a negative address from being widened with its sign: -1 prints
    // as 0xffffffff. Space H with address 32 gives b:0x20.
    return std::string(PageOfSpace(space)) + ":" + HexNumber(static_cast<unsigned>(address));
}

bool CommandFileWriter::Open(const char* name)
{
    m_file.open(name, std::ios::out | std::ios::trunc | std::ios::binary);
    if (!m_file.is_open())
        return false;
    m_out = &m_file;
    WriteHeader();
    return true;
}

// The stream must outlive the call to Close, which still writes to it.
void CommandFileWriter::Attach(std::ostream& out)
{
    m_out = &out;
    WriteHeader();
}

void CommandFileWriter::WriteHeader()
{
    for (const char* line : kHeaderLines)
        WriteLine(line);
}

void CommandFileWriter::SetFile(std::string_view name)
{
    if (m_currentFile.Equals(name))
        return;
    if (!m_currentFile.IsEmpty()) {
        // ENDF has to stand before ENDFILE. This also forgets the function's name, so a function
        // of the same name in the next file gets its own FUNC line.
        SetFunction("");
        WriteLine("ENDFILE");
    }
    m_currentFile.Assign(name);
    if (!m_currentFile.IsEmpty())
        Line() << "FILE " << m_currentFile.view() << kLineEnd;
}

void CommandFileWriter::SetFunction(std::string_view name)
{
    if (m_currentFunction.Equals(name))
        return;
    if (!m_currentFunction.IsEmpty())
        WriteLine("ENDF");
    m_currentFunction.Assign(name);
    if (!m_currentFunction.IsEmpty())
        Line() << "FUNC " << m_currentFunction.view() << kLineEnd;
}

const CdbSymbolRecord* CommandFileWriter::FindFramePointerSymbol() const
{
    // The scope, empty prefix, block 0 and level 0 keep a local variable called bp from being
    // taken for the frame pointer.
    return m_symbols.FindFirst("bp", 'G', "", 0, 0);
}

bool CommandFileWriter::HasFramePointerSymbol() const
{
    return FindFramePointerSymbol() != nullptr;
}

bool CommandFileWriter::WriteSections()
{
    bool ok = true;
    // Stops at the first record that fails. Count is asked again on each pass, so records appended
    // during an Emit are written too.
    auto emitAll = [&ok, this](auto& list) {
        for (size_t i = 0; ok && i < list.Count(); ++i)
            ok = list.At(i).Emit(*this);
    };

    WriteLine("REM Modules");
    emitAll(m_modules);
    if (!ok)
        return false;
    WriteLine("REM Structures");
    emitAll(m_types);
    if (!ok)
        return false;

    // The conversion goes on without a frame pointer, so that everything else is defined, but it
    // has failed: the stack-relative symbols cannot be defined when the file is played.
    bool framePointerKnown = true;
    // The flag is read once, here, so it must be set before the functions and symbols are emitted.
    // A bp record wins over the address from SetFramePointerAddress; a record at address 8 gives
    // "DEFREG bp 0:0x8 1".
    if (m_stackRelative) {
        const CdbSymbolRecord* bp = FindFramePointerSymbol();
        if (bp) {
            Line() << "DEFREG bp 0:" << Hex{static_cast<unsigned>(bp->address)} << " 1" << kLineEnd;
        } else if (m_framePointerAddress) {
            Line() << "DEFREG bp 0:" << Hex{*m_framePointerAddress} << " 1" << kLineEnd;
        } else {
            framePointerKnown = false;
            m_messages << "Error: you have used stack-relative symbols, but have not defined bp.\n"
                       << "  You must compile the library module _bp.c with --debug\n"
                       << "  Either add _bp.c to your build, or place _bp.cdb in the library\n"
                       << "  directory with _bp.rel.\n";
        }
    }

    WriteLine("REM Functions");
    emitAll(m_functions);
    if (!ok)
        return false;
    WriteLine("REM Symbols");
    emitAll(m_symbols);
    return ok && framePointerKnown;
}

void CommandFileWriter::Close()
{
    SetFunction("");
    SetFile("");
    m_buffer += "MODE 2";
    WriteOut();
    m_out->flush();
    // After Attach no file is open, and the caller's stream is flushed but left open.
    if (m_file.is_open())
        m_file.close();
}
