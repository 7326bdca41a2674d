#include "cdbconv/CdbReader.h"

#include "cdbconv/CdbRecords.h"
#include "cdbconv/CommandFileWriter.h"
#include "cdbconv/LineCursor.h"

#include <cstring>
#include <istream>
#include <string>
#include <string_view>

namespace {

// "L:" records: A assembler line, C source line, G/F/L symbol address, X function end.
bool ApplyLinkRecord(LineCursor& cursor, CommandFileWriter& writer)
{
    char kind = cursor.Next();
    long value = 0;
    int level = 0, sublevel = -1;
    std::string_view prefix, name;
    switch (kind) {
    case 'A':
        return true;
    case 'C': {
        std::string_view file;
        cursor.Expect('$');
        cursor.Token("$", file);
        cursor.Number(10, value);
        long lineNumber = value;
        ReadLevel(cursor, level, sublevel);
        cursor.Number(10, value);   // block, ended by ":"
        cursor.Number(16, value);
        writer.SetFile(file);
        writer.Line() << "LINE " << Decimal{lineNumber} << " C:" << Hex{static_cast<unsigned long>(value)}
                      << kLineEnd;
        return true;
    }
    case 'G':
    case 'F':
    case 'L':
    case 'X': {
        char scope = kind == 'X' ? cursor.Next() : kind;
        cursor.Token("$", prefix);
        cursor.Token("$", name);
        ReadLevel(cursor, level, sublevel);
        cursor.Number(10, value);
        int block = static_cast<int>(value);
        cursor.Number(16, value);
        int address = static_cast<int>(value);
        // Every record of the key gets the address: sdcc repeats a global's key in each module that
        // declares it extern, and the function record shares its key with its symbol record.
        writer.Functions().ForEachKeyed(name, prefix, [&](CdbFunctionRecord& f) {
            if (!f.Matches(name, scope, prefix, block, level, sublevel))
                return;
            if (kind == 'X') {
                f.endAddress = address;
            } else {
                f.address = address;
                f.isLinked = true;
            }
        });
        if (kind != 'X') {
            writer.Symbols().ForEachKeyed(name, prefix, [&](CdbSymbolRecord& s) {
                if (s.Matches(name, scope, prefix, block, level, sublevel)) {
                    s.address = address;
                    s.isLinked = true;
                }
            });
        }
        return true;
    }
    default:
        writer.Messages() << "Unknown Link record type " << kind << '\n' << "  " << cursor.Rest() << '\n';
        return false;
    }
}

// line is one record without its line end, terminated by a zero byte.
bool ReadRecord(std::string_view line, CommandFileWriter& writer)
{
    std::ostream& messages = writer.Messages();
    if (line.size() < 2 || line[1] != ':') {
        messages << "Bad CDB record format:" << line << '\n';
        return false;
    }
    LineCursor cursor(line.data() + 2);
    switch (line[0]) {
    case 'F': {
        CdbFunctionRecord function;
        function.moduleName = writer.CurrentFile();
        if (!function.Parse(cursor, writer.CurrentFile(), messages))
            return false;
        if (function.onStack)
            writer.SetStackRelative();
        writer.Functions().Append(std::move(function));
        return true;
    }
    case 'L':
        return ApplyLinkRecord(cursor, writer);
    case 'M': {
        CdbModuleRecord module;
        cursor.Token("$", module.name);
        module.fileName = module.name.Plus(".c");
        writer.SetFile(module.name.view());
        writer.Modules().Append(std::move(module));
        return true;
    }
    case 'S': {
        CdbSymbolRecord symbol;
        if (!symbol.Parse(cursor, writer.CurrentFile(), messages))
            return false;
        if (symbol.onStack)
            writer.SetStackRelative();
        writer.Symbols().Append(std::move(symbol));
        return true;
    }
    case 'T': {
        CdbTypeRecord type;
        if (!type.Parse(cursor, messages))
            return false;
        writer.Types().Append(std::move(type));
        return true;
    }
    default:
        messages << "Unknown CDB record type " << line[0] << '\n';
        return false;
    }
}

} // namespace

bool ReadCdbRecords(std::istream& input, CommandFileWriter& writer)
{
    // The file is read in large blocks and cut into lines in place: a line-by-line read was a good
    // part of the converter's time. A line may be of any length (a structure with many members makes
    // a record of thousands of characters); an unfinished line waits at the front of the buffer for
    // the rest of it.
    constexpr size_t kBlockBytes = kCdbReadBlockBytes;
    std::string buffer;
    size_t held = 0;   // bytes of buffer in use
    bool atEnd = false;
    while (!atEnd) {
        if (buffer.size() < held + kBlockBytes + 1)
            buffer.resize(held + kBlockBytes + 1);
        input.read(buffer.data() + held, static_cast<std::streamsize>(kBlockBytes));
        const size_t got = static_cast<size_t>(input.gcount());
        atEnd = got < kBlockBytes;
        held += got;

        size_t lineStart = 0;
        for (;;) {
            const char* start = buffer.data() + lineStart;
            const void* newline = std::memchr(start, '\n', held - lineStart);
            size_t lineEnd;
            if (newline != nullptr)
                lineEnd = static_cast<size_t>(static_cast<const char*>(newline) - buffer.data());
            else if (atEnd && lineStart < held)
                lineEnd = held;   // a last line without a line end is a line all the same
            else
                break;
            const size_t next = lineEnd + 1;
            if (lineEnd > lineStart && buffer[lineEnd - 1] == '\r')
                --lineEnd;
            buffer[lineEnd] = 0;   // the cursor reads a terminated text
            const std::string_view line(start, lineEnd - lineStart);
            // An empty line (a blank line at the end of an edited file) carries no record: skipped.
            if (!line.empty() && !ReadRecord(line, writer))
                return false;
            lineStart = next;
            if (lineStart >= held)
                break;
        }
        if (lineStart >= held) {
            held = 0;
        } else if (lineStart > 0) {
            std::memmove(buffer.data(), buffer.data() + lineStart, held - lineStart);
            held -= lineStart;
        }
    }
    return true;
}
