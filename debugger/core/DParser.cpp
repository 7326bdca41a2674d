#include "debugger/core/DParser.h"

#include <algorithm>
#include <cstring>

#include "debugger/core/CommandContext.h"
#include "debugger/core/DParserLookup.h"
#include "debugger/core/NativePath.h"
#include "debugger/core/DDataInfo.h"
#include "grlib/GrErrors.h"
#include "grlib/GrStrings.h"

namespace {

// Characters that end a number inside an expression.
constexpr const char* kNumberEnd = "+-*/&|,[( \t\r\n";
// Under the C-style symbol style a full stop selects a structure member, so it ends a name.
constexpr const char* kSymbolDelimitersC = ".+-*/&|,[( \t\r\n";

bool CurrentLeadingDigitRule()
{
    const DDataInfo* info = CurrentDataInfo();
    return info != nullptr && info->LeadingDigitRequired();
}

}  // namespace

int EntryRadix()
{
    const DDataInfo* info = CurrentDataInfo();
    return info ? info->Radix() : 16;
}

DParser::DParser() : m_leadingDigitRequired(CurrentLeadingDigitRule()) {}

DParser::DParser(const char* text) : GrParser(text), m_leadingDigitRequired(CurrentLeadingDigitRule()) {}

DParser::DParser(const char* text, bool leadingDigitRequired)
    : GrParser(text), m_leadingDigitRequired(leadingDigitRequired)
{
}

bool DParser::AtLineEnd() const
{
    for (const char* p = String(); *p; ++p) {
        if (*p != '\r' && *p != '\n')
            return false;
    }
    return true;
}

const char* DParser::SymbolDelimiters() const
{
    return CurrentParserLookup().SymbolStyle() == 2 ? kSymbolDelimitersC : kSymbolDelimitersC + 1;
}

int DParser::GetBoolean(bool* out)
{
    unsigned value = 0;
    if (int rc = GetUINT(&value, 10); rc < 0)
        return rc;
    if (value > 1)
        return GrError::IllegalDigit;
    *out = value != 0;
    return 0;
}

int DParser::GetUINT(unsigned* out, int radix)
{
    const int rc = GrParser::GetUINT(out, radix == 0 ? EntryRadix() : radix, m_leadingDigitRequired);
    if (rc < 0)
        return rc;
    if (rc == 0)
        return GrError::OperandMissing;
    EatWhite();
    return 0;
}

int DParser::GetInteger(int* out, int radix)
{
    const int rc = GrParser::GetInteger(out, radix == 0 ? EntryRadix() : radix, m_leadingDigitRequired);
    if (rc < 0)
        return rc;
    if (rc == 0)
        return GrError::OperandMissing;
    EatWhite();
    return 0;
}

int DParser::GetExpr(unsigned* out, int radix)
{
    const int oldRadix = m_radix;
    m_radix = radix == 0 ? EntryRadix() : radix;
    MappedAddress address;
    const int rc = GetMappedAddress(&address);
    m_radix = oldRadix;
    if (rc == 0)
        *out = address.Address();
    return rc;
}

int DParser::GetSize(unsigned* out, int radix)
{
    const int oldRadix = m_radix;
    m_radix = radix == 0 ? EntryRadix() : radix;
    TypedValue value;
    int64_t size = 0;
    const int rc = ReadExpression(&value, true, &size);
    m_radix = oldRadix;
    if (rc < 0)
        return rc;
    if (size < 0)
        return GrError::NegativeValue;
    const uint64_t wholeSpace = static_cast<uint64_t>(MappedAddress::Mask()) + 1;
    if (static_cast<uint64_t>(size) > wholeSpace || static_cast<uint64_t>(size) > UINT32_MAX)
        return GrError::ValueTooLarge;
    *out = static_cast<unsigned>(size);
    return 0;
}

int CheckAddressRange(const MappedAddress& start, uint64_t size)
{
    const uint64_t end = static_cast<uint64_t>(MappedAddress::Mask()) + 1;
    const uint64_t first = start.Address();
    return first <= end && size <= end - first ? 0 : GrError::ValueTooLarge;
}

int DParser::NextOperator(char& op)
{
    op = '\0';
    const char c = PeekChar();
    if (c == '\0' || AtLineEnd())
        return 0;
    if (c == ' ' || c == '\t') {
        // An expression holds no blanks: what follows is the next argument.
        Next();
        return 0;
    }
    if (std::strchr("&*+-/|", c) == nullptr)
        return GrError::UnknownOperator;
    Next();
    op = c;
    return 0;
}

int DParser::GetTargetAddress(unsigned* out)
{
    MappedAddress address;
    const int rc = GetMappedAddress(&address);
    if (rc == 0)
        *out = address.Address();
    return rc;
}

int DParser::GetMappedAddress(MappedAddress* out)
{
    const int rc = GetRawMappedAddress(out);
    if (rc < 0)
        return rc;
    out->Normalize();
    return 0;
}

int DParser::GetRawMappedAddress(MappedAddress* out)
{
    TypedValue value;
    const int rc = GetTypedValue(&value, true);
    if (rc == 0)
        *out = value.value;
    return rc;
}

int DParser::GetTypedValue(TypedValue* value, bool addressOnly)
{
    return ReadExpression(value, addressOnly, nullptr);
}

int DParser::GetTerm(TypedValue* value, bool addressOnly)
{
    return ReadTerm(value, addressOnly, nullptr, false);
}

namespace {

// One step of an exact expression: false when the result leaves 64 bits (or the divisor is 0,
// which the caller refuses first).
bool CombineExactly(char op, int64_t left, int64_t right, int64_t& result)
{
    switch (op) {
    case '&': result = left & right; return true;
    case '|': result = left | right; return true;
    case '*': return !__builtin_mul_overflow(left, right, &result);
    case '+': return !__builtin_add_overflow(left, right, &result);
    case '-': return !__builtin_sub_overflow(left, right, &result);
    case '/':
        if (right == 0 || (left == INT64_MIN && right == -1))
            return false;
        result = left / right;
        return true;
    }
    return false;
}

}  // namespace

int DParser::ReadExpression(TypedValue* value, bool addressOnly, int64_t* exact)
{
    TypedValue result;
    if (int rc = ReadTerm(&result, addressOnly, exact, false); rc < 0)
        return rc;
    for (;;) {
        char c = '\0';
        if (int rc = NextOperator(c); rc < 0)
            return rc;
        if (c == '\0')
            break;
        TypedValue term;
        int64_t exactTerm = 0;
        if (int rc = ReadTerm(&term, true, exact ? &exactTerm : nullptr, true); rc < 0)
            return rc;
        const uint32_t left = result.value.Address();
        const uint32_t right = term.value.Address();
        if (c == '/' && (right == 0 || (exact && exactTerm == 0)))
            return GrError::IllegalValue;
        // Address arithmetic wraps at the address width, as addresses do.
        uint32_t combined = 0;
        switch (c) {
        case '&': combined = left & right; break;
        case '*': combined = left * right; break;
        case '+': combined = left + right; break;
        case '-': combined = left - right; break;
        case '|': combined = left | right; break;
        case '/': combined = left / right; break;
        }
        result.value.SetAddress(combined);
        if (exact && !CombineExactly(c, *exact, exactTerm, *exact))
            return GrError::ValueTooLarge;
    }
    if (result.isRegisterVariable && result.value.Address() != 0)
        return GrError::IllegalRegisterVariable;
    *value = result;
    EatWhite();
    return 0;
}

int DParser::ReadTerm(TypedValue* out, bool addressOnly, int64_t* exact, bool afterOperator)
{
    const DParserLookup& lookup = CurrentParserLookup();
    if (afterOperator) {
        const char c = PeekChar();
        if (c == ' ' || (c >= '\t' && c <= '\r'))
            return GrError::OperandMissing;
    }
    EatWhite();
    if (IsEmpty())
        return GrError::OperandMissing;
    const char* termStart = String();

    TypedValue value;
    value.value.Set(lookup.ExecutionPage(), 0);

    bool hasPage = false;
    unsigned page = 0;
    {
        const char* start = String();
        if (GrParser::GetUINT(&page, 16, false) > 0 && PeekChar() == ':') {
            Next();
            hasPage = true;
        } else {
            Set(start);
        }
    }

    const bool negate = GetChar('-');
    bool found = false;
    bool isNumber = false;
    bool tooLarge = false;
    uint64_t number = 0;

    {
        const char* start = String();
        // An exact expression takes numbers beyond the address width (a size of 100000000-FFFFFFFF).
        const uint64_t maximum = exact ? static_cast<uint64_t>(INT64_MAX) : UINT32_MAX;
        // A word that goes on with a name character after its digits is a name however large the
        // number its start would be (deadbeefcafe_count).
        const int rc = GetUnsigned(&number, maximum, m_radix, m_leadingDigitRequired, true);
        if (rc == GrError::ValueTooLarge) {
            // Too large as a number, but it may still be a symbol's name (a1234567890): it is
            // refused as too large only when no symbol or register has that name.
            tooLarge = true;
            Set(start);
        } else if (rc < 0) {
            return rc;
        } else if (rc > 0 && (IsEmpty() || std::strchr(kNumberEnd, PeekChar()) != nullptr)) {
            value.value.SetAddress(static_cast<uint32_t>(number));
            found = true;
            isNumber = true;
        } else {
            // Not a number after all: read the characters as a name (1st_loop in radix 10).
            Set(start);
        }
    }

    if (!found && GetChar('&')) {
        const std::string name = GetToken(SymbolDelimiters());
        const int index = lookup.RegisterIndex(name);
        if (index < 0)
            return GrError::NoSuchRegister;
        if (addressOnly)
            return GrError::IllegalRegisterVariable;
        value.registerIndex = static_cast<int8_t>(index);
        value.isRegisterVariable = true;
        value.value.SetAddress(0);
        found = true;
    }

    if (!found && GetChar('{')) {
        const char* start = String();
        const char* close = std::strchr(start, '}');
        const std::string name = close ? std::string(start, close) : std::string(start);
        const int index = lookup.RegisterIndex(name);
        Set(start + name.size());
        if (index >= 0) {
            GetChar('}');
            value.registerIndex = static_cast<int8_t>(index);
            value.value.Set(lookup.RegisterPage(index), 0);
            found = true;
        }
        // Otherwise the '}' is read as a symbol below and fails as one.
    }

    int lastError = GrError::NoSuchSymbol;
    bool isSymbol = false;
    // Only the term that failed last may explain its failure.
    m_unknownName.clear();
    if (!found) {
        // An apostrophe makes a name that reads as a number (ADD in radix 16) a symbol.
        const bool quoted = GetChar('\'');
        std::string name;
        const char* hash = std::strchr(String(), '#');
        if (hash != nullptr) {
            name.assign(String(), hash);
            Set(hash + 1);
            name += '#';
            name += GetToken(SymbolDelimiters());
        } else {
            name = GetToken(SymbolDelimiters());
        }
        if (name.empty() && IsEmpty())
            lastError = GrError::OperandMissing;
        TypedValue symbol;
        if (!name.empty() && lookup.FindSymbol(name, symbol) == 0) {
            value = symbol;
            found = true;
            isSymbol = true;
        } else if (!name.empty()) {
            const int index = lookup.RegisterIndex(name);
            if (index >= 0) {
                value.registerIndex = static_cast<int8_t>(index);
                // What the register points at lies in its own page: the stack's for SP or a frame pointer.
                value.value.Set(lookup.RegisterPage(index), 0);
                found = true;
            }
        }
        if (!found && !tooLarge && !quoted && !name.empty()) {
            // F8 is a name, not a number, while the rule is on: the message says so.
            const bool hexDigitsOnly = name.find_first_not_of("0123456789ABCDEFabcdef") == std::string::npos;
            m_unknownName = m_leadingDigitRequired && hexDigitsOnly ? name : std::string();
        }
    }
    if (!found)
        return tooLarge ? GrError::ValueTooLarge : lastError;

    if (hasPage) {
        const MappedAddress own = value.value;
        value.value.SetPage(page);
        // A symbol of another memory read in this page (0:F0, where F0 is a bit) is another
        // address than the symbol's: the status bar says which.
        if (isSymbol && own.Page() != value.value.Page() && value.value.IsMapped()) {
            const std::string term(termStart, String());
            const std::string name = term.substr(term.find(':') + 1);
            m_pageReplacedNote = GrFormat(GrLoadString(StrId::PageReplacedNote),
                                          {term, name, own.String(false), value.value.String(false)});
        }
    }

    for (;;) {
        const DParserLookup::TypeShape shape = lookup.ShapeOfType(value.typeIndex);
        if (shape.kind == DParserLookup::TypeKind::Named) {
            if (shape.targetType == value.typeIndex)
                break;  // a type naming itself would loop forever
            value.typeIndex = shape.targetType;
            continue;
        }
        if (shape.kind == DParserLookup::TypeKind::Array && PeekChar() == '[') {
            Next();
            const char* start = String();
            const char* close = std::strchr(start, ']');
            const std::string indexText = close ? std::string(start, close) : std::string(start);
            if (indexText.empty())
                return GrError::IllegalDigit;
            Set(close ? close + 1 : start + indexText.size());
            // Index numbers are decimal unless written otherwise.
            DParser indexParser(indexText.c_str(), m_leadingDigitRequired);
            unsigned index = 0;
            if (int rc = indexParser.GetExpr(&index, 10); rc < 0)
                return rc;
            value.typeIndex = shape.targetType;
            value.value += static_cast<int>(index * shape.elementSize);
            continue;
        }
        if (shape.kind == DParserLookup::TypeKind::Structure && PeekChar() == '.') {
            Next();
            const std::string member = GetToken(kSymbolDelimitersC);
            int memberType = 0;
            uint32_t offset = 0;
            if (member.empty())
                return GrError::NotAStructureMember;
            if (int rc = lookup.FindMember(value.typeIndex, member, memberType, offset); rc < 0)
                return rc;
            value.typeIndex = memberType;
            value.value += static_cast<int>(offset);
            continue;
        }
        break;
    }

    if (addressOnly) {
        if (value.isRegisterVariable)
            return GrError::IllegalRegisterVariable;
        if (value.HasRegister()) {
            value.value.SetAddress(value.value.Address() + lookup.RegisterValue(value.registerIndex));
            value.registerIndex = TypedValue::kNoRegister;
            value.scopeKind = TypedValue::kGlobal;
            value.scopeIndex = -1;
        }
    }
    if (exact) {
        // A number keeps its whole value; any other term is the address it gave.
        *exact = isNumber ? static_cast<int64_t>(number) : static_cast<int64_t>(value.value.Address());
        if (negate)
            *exact = -*exact;
    }
    if (negate)
        value.value.SetAddress(0u - value.value.Address());
    *out = value;
    return 0;
}

std::string DParser::UnknownNameHint() const
{
    if (m_unknownName.empty())
        return "";
    return GrFormat(GrLoadString(StrId::LeadingDigitHint), {m_unknownName, m_unknownName});
}

int DParser::GetValidSymbolName(std::string& name)
{
    EatWhite();
    const char* start = String();
    std::string token = GetToken();
    if (int rc = CurrentParserLookup().ValidateName(token); rc < 0) {
        Set(start);
        return rc;
    }
    name = token;
    EatWhite();
    return 0;
}

int DParser::OpenFile(FileHandle& file, const char* mode, std::string& name, std::string& messageArgument)
{
    EatWhite();
    if (IsEmpty() || AtLineEnd())
        return GrError::NoFileSpecified;
    name = GetQuotedToken();
    EatWhite();
    const bool binary = std::strchr(mode, 'b') != nullptr;
    const char* openMode = mode[0] == 'w' ? (binary ? "wb" : "w") : (binary ? "rb" : "r");
    file.reset(std::fopen(NativePath(name).c_str(), openMode));
    if (!file) {
        messageArgument = name;
        return GrError::CannotOpenFile;
    }
    return 0;
}

int DParser::OpenFile(FileHandle& file, const char* mode, std::string& name, CommandContext& frame)
{
    const int rc = OpenFile(file, mode, name, frame.MessageArgument());
    if (rc != GrError::CannotOpenFile || mode[0] == 'w')
        return rc;
    // A file named in a played command file may lie beside that file rather than in the current
    // folder: the command file works however it was reached.
    const std::string beside = frame.BesidePlayingFile(name);
    if (beside.empty())
        return rc;
    file.reset(std::fopen(NativePath(beside).c_str(), std::strchr(mode, 'b') ? "rb" : "r"));
    if (!file)
        return rc;
    name = beside;
    return 0;
}
