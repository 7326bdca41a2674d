#include "cdbconv/CdbRecords.h"

#include "cdbconv/CommandFileWriter.h"

#include <climits>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>

namespace {

// A count, size, offset or bit number as the debugger reads it: an int. One beyond would reach the
// command file whole and be refused there, or, cut to fewer bits on the way, be a different number.
bool InIntRange(long value, long lowest, const char* what, std::ostream& messages)
{
    if (value >= lowest && value <= INT_MAX)
        return true;
    messages << what << " out of range: " << value << '\n';
    return false;
}

bool IsPointerMark(char c)
{
    return c == '*' || c == '<' || c == '>' || c == '^';
}

// Anonymous structures are all named "__0..." in every module; the module makes them unique.
bool IsAnonymousStructName(const SmallString& name)
{
    return std::strncmp(name.c_str(), "__0", 3) == 0;
}

// Bit fields name a base type of the field's storage size: the debugger reads that many bytes for
// the field, so a wider base would read past the end of a structure whose last member is a one-byte
// field. An unsigned base makes an unsigned field there ("uint" would be an alias, and an alias
// makes a signed field); any other base a signed one.
int StorageBytes(int size)
{
    if (size <= 1)
        return 1;
    return size == 2 ? 2 : 4;
}

const char* UnsignedOfSize(int size)
{
    const int bytes = StorageBytes(size);
    return bytes == 1 ? "U08" : bytes == 2 ? "U16" : "U32";
}

const char* SignedOfSize(int size)
{
    const int bytes = StorageBytes(size);
    return bytes == 1 ? "S08" : bytes == 2 ? "S16" : "S32";
}

// The debugger's register variable for sdcc's register list without its brackets ("r6,r7", least
// significant byte first) of a value of `size` bytes: its first register ("R6"), from which the
// debugger reads the value upwards through consecutive registers, least significant byte first
// (MSBFIRST 0). "" when the list has another shape (registers out of order, a byte count that is
// not the size).
std::string RegisterVariableStart(std::string_view list, int size)
{
    int first = -1;
    int count = 0;
    while (!list.empty()) {
        const size_t comma = list.find(',');
        const std::string_view reg = list.substr(0, comma);
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
        if (reg.size() != 2 || (reg[0] != 'r' && reg[0] != 'R') || reg[1] < '0' || reg[1] > '7')
            return "";
        const int number = reg[1] - '0';
        if (count == 0)
            first = number;
        else if (number != first + count)
            return "";
        ++count;
    }
    if (count == 0 || count != size)
        return "";
    return "R" + std::to_string(first);
}

// Declarator marks, in chain order; the base type and the array suffix follow.
bool AppendDeclarator(char kind, LineCursor& cursor, std::string& marks, std::string& arraySuffix,
                      std::ostream& messages)
{
    switch (kind) {
    case 'A': {
        long count = 0;
        cursor.Number(10, count);   // also eats the letter that ends the count ("10d")
        if (!InIntRange(count, 0, "Array dimension", messages))
            return false;
        arraySuffix += "[" + std::to_string(count) + "]";
        break;
    }
    // Each pointer names the memory it points into, on the pages of kSpacePages: a code, external
    // data or internal RAM page, or "?" where a generic pointer's tag byte says.
    case 'C':
        marks += "^c*";
        break;
    case 'X':
        marks += "^d*";
        break;
    case 'D':
    case 'I':
        marks += "^0<*";
        break;
    case 'P':
        // A paged pointer holds only the low byte; P2 gives the page at run time.
        marks += "^p<*";
        break;
    case 'G':
        marks += "^?>*";
        break;
    case 'F':
        break;
    default:
        messages << "Unknown type declarator " << kind << '\n';
        return false;
    }
    cursor.Expect(',');
    return true;
}

struct ChainResult {
    std::string typeName;
    std::string structName;
};

// Parses the type chain "{size}item,item...)" at the cursor, which stands on the "{".
bool ParseTypeChain(LineCursor& cursor, const SmallString& currentFile, int& size, ChainResult& result,
                    std::ostream& messages)
{
    long chainSize = 0;
    if (!cursor.Expect('{') || cursor.Number(10, chainSize) != '}')
        return false;
    if (!InIntRange(chainSize, 0, "Type size", messages))
        return false;
    size = static_cast<int>(chainSize);

    std::string marks, arraySuffix, base;
    for (;;) {
        char itemClass = cursor.Next();
        if (itemClass == ')' || itemClass == 0)
            break;
        if (itemClass == ',')
            continue;
        if (itemClass == ':') {
            // sdcc 4.x writes _Bool with an empty specifier: only ":" and the sign letter.
            cursor.Next();
            base = "U08";
            if (cursor.Next() != ',')
                break;
            continue;
        }
        char kind = cursor.Next();
        if (itemClass == 'D') {
            if (!AppendDeclarator(kind, cursor, marks, arraySuffix, messages))
                return false;
            continue;
        }

        long bitStart = 0, bitCount = 0;
        SmallString structName;
        char ended;   // the character after the specifier's own text, already consumed
        switch (kind) {
        case 'B': {
            if (cursor.Number(10, bitStart) != '$') {
                messages << "Bad Bitfield\n";
                return false;
            }
            ended = cursor.Number(10, bitCount);
            if (!InIntRange(bitStart, 0, "Bit field start", messages) ||
                !InIntRange(bitCount, 0, "Bit field width", messages))
                return false;
            // The field's last bit lies inside the base type that StorageBytes gives it: past it the
            // debugger would refuse the type, and start and width each fitting an int does not
            // make their sum fit one.
            const long long bitEnd = static_cast<long long>(bitStart) + bitCount;
            if (bitEnd > 8LL * StorageBytes(size)) {
                messages << "Bit field end out of range: " << bitEnd << '\n';
                return false;
            }
            break;
        }
        case 'T':
            ended = cursor.Token(":),", structName);
            break;
        case 'C': case 'S': case 'F': case 'I': case 'L': case 'V': case 'X':
            ended = cursor.Next();
            break;
        default:
            messages << "Unknown type specifier " << kind << '\n';
            return false;
        }
        bool isUnsigned = false;
        if (ended == ':') {
            isUnsigned = cursor.Next() == 'U';
            ended = cursor.Next();
        }

        switch (kind) {
        case 'B':
            base = std::string(isUnsigned ? UnsignedOfSize(size) : SignedOfSize(size)) + ":"
                   + std::to_string(bitCount) + "@" + std::to_string(bitStart);
            break;
        case 'C':
        case 'S':
            base = isUnsigned ? "U08" : "S08";
            break;
        case 'F':
            base = "float";
            break;
        case 'I':
            base = isUnsigned ? "U16" : "S16";
            break;
        case 'L':
            base = isUnsigned ? "U32" : "S32";
            break;
        case 'T':
            if (IsAnonymousStructName(structName))
                base = currentFile.str() + structName.str();
            else
                base = structName.str();
            result.structName = base;
            break;
        case 'V':
            base = "X08";
            break;
        case 'X':
            base = "B08";
            break;
        }
        if (ended == ')' || ended == 0)
            break;
    }
    result.typeName = marks + base + arraySuffix;
    return true;
}

// The structure of that name defined in that module.
CdbTypeRecord* FindStructure(CommandFileWriter& writer, const SmallString& name, const SmallString& module)
{
    CdbTypeRecord* found = nullptr;
    writer.Types().ForEachNamed(name.view(), [&](CdbTypeRecord& t) {
        if (!found && t.prefix == module)
            found = &t;
    });
    return found;
}

} // namespace

char ReadLevel(LineCursor& cursor, int& level, int& sublevel)
{
    long value = 0;
    char ended = cursor.Number(10, value);
    level = static_cast<int>(value);
    sublevel = -1;
    if (ended == '_') {
        ended = cursor.Number(10, value);
        sublevel = static_cast<int>(value);
    }
    return ended;
}

bool CdbRecord::Matches(std::string_view name_, char scope_, std::string_view prefix_, int block_, int level_,
                        int sublevel_) const
{
    return scope == scope_ && block == block_ && level == level_
           && (sublevel < 0 || sublevel_ < 0 || sublevel == sublevel_) && name.Equals(name_)
           && prefix.Equals(prefix_);
}

bool CdbRecord::Emit(CommandFileWriter&)
{
    return true;
}

bool CdbSymbolRecord::Parse(LineCursor& cursor, const SmallString& currentFile, std::ostream& messages)
{
    scope = cursor.Next();
    cursor.Token("$", prefix);
    cursor.Token("$", name);
    ReadLevel(cursor, level, sublevel);
    long value = 0;
    cursor.Number(10, value);   // block, ended by "("
    block = static_cast<int>(value);

    ChainResult chain;
    if (!ParseTypeChain(cursor, currentFile, size, chain, messages)) {
        messages << "Failed definition of symbol " << name.str() << '\n';
        return false;
    }
    typeName.Assign(chain.typeName.c_str());
    if (scope == 'S' && !chain.structName.empty())
        structTypeName.Assign(chain.structName.c_str());

    cursor.Next();
    space = cursor.Next();
    cursor.Next();
    cursor.Number(10, value);
    onStack = value != 0;
    cursor.Number(10, value);
    if (!InIntRange(value, INT_MIN, "Stack offset", messages)) {
        messages << "Failed definition of symbol " << name.str() << '\n';
        return false;
    }
    address = static_cast<int>(value);
    if (space == 'R')
        registers.Assign(cursor.Rest());
    return true;
}

bool CdbSymbolRecord::EmbedsStructure() const
{
    return !structTypeName.IsEmpty() && !IsPointerMark(typeName.c_str()[0]);
}

bool CdbSymbolRecord::Emit(CommandFileWriter& writer)
{
    return EmitSymbolLine(writer);
}

bool CdbSymbolRecord::EmitSymbolLine(CommandFileWriter& writer)
{
    // A value held in registers becomes the debugger's register variable where its registers line
    // up as the debugger reads them. Like any local it shows wherever its function runs, also where
    // sdcc has given its registers to something else.
    std::string registerStart;
    if (space == 'R') {
        std::string_view regs = registers.view();
        if (regs.size() >= 2 && regs.front() == '[' && regs.back() == ']')
            regs = regs.substr(1, regs.size() - 2);
        if (regs.empty()) {
            writer.Line() << "REM " << name.view() << " has no address" << kLineEnd;
            return true;
        }
        registerStart = RegisterVariableStart(regs, size);
        if (registerStart.empty()) {
            writer.Line() << "REM " << name.view() << " is held in registers " << regs << kLineEnd;
            return true;
        }
    }

    const char* keyword;
    switch (scope) {
    case 'F':
        // A file-scope static must not land in a function still open from an earlier local.
        writer.SetFunction("");
        writer.SetFile(prefix.view());
        keyword = "DEFS ";
        break;
    case 'G':
        keyword = "DEF ";
        break;
    case 'L': {
        // sdcc 4.x scopes locals as "module.function"; older files give the function alone, whose
        // module comes from its function record. The file goes first so that FUNC continues the
        // function in its own file.
        const std::string_view scopeText = prefix.view();
        std::string_view function = scopeText;
        const size_t dot = scopeText.rfind('.');
        if (dot != std::string_view::npos) {
            writer.SetFile(scopeText.substr(0, dot));
            function = scopeText.substr(dot + 1);
        } else {
            bool found = false;
            writer.Functions().ForEachNamed(function, [&](const CdbFunctionRecord& f) {
                if (!found) {
                    found = true;
                    writer.SetFile(f.FileName().view());
                }
            });
        }
        writer.SetFunction(function);
        keyword = "DEFS ";
        break;
    }
    default:
        writer.Messages() << "Unknown symbol scope " << scope << '\n';
        return false;
    }

    if (registerStart.empty() && !onStack && !isLinked) {
        // No link record placed it (sdcc leaves some optimised-away locals and bit variables so):
        // address 0 would show another object's memory.
        writer.Line() << "REM " << name.view() << " has no address" << kLineEnd;
        return true;
    }
    writer.Line() << keyword << name.view() << ' ';
    if (!registerStart.empty()) {
        writer << '&' << registerStart;
    } else if (onStack) {
        if (address < 0)
            writer << "bp-" << Hex{static_cast<unsigned long>(-static_cast<long>(address))};
        else
            writer << "bp+" << Hex{static_cast<unsigned long>(address)};
    } else {
        writer << PageOfSpace(space) << ':' << Hex{static_cast<unsigned>(address)};
    }
    writer << " %" << typeName.view() << kLineEnd;
    return true;
}

bool CdbFunctionRecord::Emit(CommandFileWriter& writer)
{
    writer.SetFunction("");
    const char* keyword;
    if (scope == 'F') {
        keyword = "SFUNC ";
    } else if (scope == 'G') {
        keyword = "FUNC ";
    } else {
        writer.Messages() << "Bad function scope " << scope << '\n';
        return false;
    }
    writer.SetFile(FileName().view());
    writer.Line() << keyword << name.view() << " C:" << Hex{static_cast<unsigned>(address)} << kLineEnd;
    writer.Line() << "ENDF C:" << Hex{static_cast<unsigned>(endAddress)} << kLineEnd;
    return EmitSymbolLine(writer);
}

bool CdbModuleRecord::Emit(CommandFileWriter& writer)
{
    writer.SetFile(fileName.view());
    return true;
}

bool CdbTypeRecord::Parse(LineCursor& cursor, std::ostream& messages)
{
    scope = cursor.Next();
    cursor.Token("$", prefix);
    cursor.Token("[", name);
    if (IsAnonymousStructName(name)) {
        SmallString unique(prefix);
        unique.Append(name);
        name = unique;
    }
    while (cursor.Expect('(')) {
        long offset = 0;
        cursor.Expect('{');
        cursor.Number(10, offset);
        cursor.Next();   // "S:"
        cursor.Next();
        CdbSymbolRecord member;
        if (!member.Parse(cursor, prefix, messages)) {
            messages << "Failed definition of structure " << name.str() << '\n';
            return false;
        }
        // The structure's size, the end of its last member, must be an int too.
        if (!InIntRange(offset, 0, "Member offset", messages) ||
            !InIntRange(offset + member.size, 0, "Structure size", messages)) {
            messages << "Failed definition of structure " << name.str() << '\n';
            return false;
        }
        member.address = static_cast<int>(offset);
        if (member.address + member.size > size)
            size = member.address + member.size;
        members.Append(std::move(member));
        cursor.Expect(')');
    }
    return true;
}

bool CdbTypeRecord::Emit(CommandFileWriter& writer)
{
    if (emitState != EmitState::NotEmitted)
        return true;
    emitState = EmitState::Entered;

    // Structures held by value must be known before this one; a pointer may refer to a structure
    // defined later, or to one that refers back.
    for (size_t i = 0; i < members.Count(); ++i) {
        CdbSymbolRecord& member = members.At(i);
        if (member.structTypeName.IsEmpty())
            continue;
        CdbTypeRecord* inner = FindStructure(writer, member.structTypeName, prefix);
        if (!inner) {
            writer.Messages() << "Undefined datatype " << member.structTypeName.str() << " in struct "
                              << name.str() << '\n';
            return false;
        }
        if (!member.EmbedsStructure())
            continue;
        if (inner->emitState == EmitState::Entered) {
            writer.Messages() << "Recursive datatype " << inner->name.str() << " in struct " << name.str()
                              << '\n';
            return false;
        }
        if (!inner->Emit(writer))
            return false;
    }

    writer.Line() << "STRUCT 0 " << name.view() << kLineEnd;
    emitState = EmitState::Written;
    for (size_t i = 0; i < members.Count(); ++i) {
        const CdbSymbolRecord& member = members.At(i);
        std::string type = member.typeName.str();
        if (!member.structTypeName.IsEmpty() && !member.EmbedsStructure()) {
            const CdbTypeRecord* target = FindStructure(writer, member.structTypeName, prefix);
            if (target && target->emitState != EmitState::Written) {
                // The debugger cannot name a structure before its STRUCT line: point to void instead.
                // The pointer marks end at the last '*': a type name holds none.
                const size_t lastStar = type.rfind('*');
                const size_t marks = lastStar == std::string::npos ? 0 : lastStar + 1;
                type = type.substr(0, marks) + "void" + type.substr(marks + member.structTypeName.Length());
            }
        }
        writer.Line() << "DEFT " << Hex{static_cast<unsigned>(member.address)} << ' ' << member.name.view() << " %"
                      << type << kLineEnd;
    }
    writer.Line() << "ENDS " << Hex{static_cast<unsigned>(size)} << kLineEnd;
    return true;
}
