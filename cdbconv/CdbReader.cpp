#include "cdbconv/CdbReader.h"

#include "cdbconv/CdbRecords.h"
#include "cdbconv/CommandFileWriter.h"
#include "cdbconv/LineCursor.h"

#include <istream>
#include <memory>
#include <string>

namespace {

// "L:" records: A assembler line, C source line, G/F/L symbol address, X function end.
bool ApplyLinkRecord(LineCursor& cursor, CommandFileWriter& writer)
{
    char kind = cursor.Next();
    long value = 0;
    int level = 0, sublevel = -1;
    SmallString prefix, name;
    switch (kind) {
    case 'A':
        return true;
    case 'C': {
        SmallString file;
        cursor.Expect('$');
        cursor.Token("$", file);
        cursor.Number(10, value);
        long lineNumber = value;
        ReadLevel(cursor, level, sublevel);
        cursor.Number(10, value);   // block, ended by ":"
        cursor.Number(16, value);
        writer.SetFile(file.c_str());
        writer.WriteLine("LINE " + std::to_string(lineNumber) + " C:" + HexNumber(static_cast<unsigned long>(value)));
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
        writer.Functions().ForEachKeyed(name.str(), prefix.str(), [&](CdbFunctionRecord& f) {
            if (!f.Matches(name.c_str(), scope, prefix.c_str(), block, level, sublevel))
                return;
            if (kind == 'X') {
                f.endAddress = address;
            } else {
                f.address = address;
                f.isLinked = true;
            }
        });
        if (kind != 'X') {
            writer.Symbols().ForEachKeyed(name.str(), prefix.str(), [&](CdbSymbolRecord& s) {
                if (s.Matches(name.c_str(), scope, prefix.c_str(), block, level, sublevel)) {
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

bool ReadRecord(const std::string& line, CommandFileWriter& writer)
{
    std::ostream& messages = writer.Messages();
    if (line.size() < 2 || line[1] != ':') {
        messages << "Bad CDB record format:" << line << '\n';
        return false;
    }
    LineCursor cursor(line.c_str() + 2);
    switch (line[0]) {
    case 'F': {
        auto function = std::make_unique<CdbFunctionRecord>();
        function->moduleName = writer.CurrentFile();
        if (!function->Parse(cursor, writer.CurrentFile(), messages))
            return false;
        if (function->onStack)
            writer.SetStackRelative();
        writer.Functions().Append(std::move(function));
        return true;
    }
    case 'L':
        return ApplyLinkRecord(cursor, writer);
    case 'M': {
        auto module = std::make_unique<CdbModuleRecord>();
        cursor.Token("$", module->name);
        module->fileName = module->name.Plus(".c");
        writer.SetFile(module->name.c_str());
        writer.Modules().Append(std::move(module));
        return true;
    }
    case 'S': {
        auto symbol = std::make_unique<CdbSymbolRecord>();
        if (!symbol->Parse(cursor, writer.CurrentFile(), messages))
            return false;
        if (symbol->onStack)
            writer.SetStackRelative();
        writer.Symbols().Append(std::move(symbol));
        return true;
    }
    case 'T': {
        auto type = std::make_unique<CdbTypeRecord>();
        if (!type->Parse(cursor, messages))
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
    std::string line;
    // Lines of any length: a structure with many members makes a record of thousands of characters.
    while (std::getline(input, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // An empty line (a blank line at the end of an edited file) carries no record: skipped.
        if (line.empty())
            continue;
        if (!ReadRecord(line, writer))
            return false;
    }
    return true;
}
