#include "debugger/core/DParser.h"

#include <algorithm>
#include <cstring>

#include "debugger/core/CommandContext.h"
#include "debugger/core/DParserLookup.h"
#include "debugger/core/NativePath.h"
#include "debugger/core/DDataInfo.h"
#include "grlib/GrErrors.h"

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
    uint64_t size = 0;
    const int rc = GetSizeExpression(size);
    m_radix = oldRadix;
    if (rc < 0)
        return rc;
    if (size > static_cast<uint64_t>(MappedAddress::Mask()) + 1)
        return GrError::ValueTooLarge;
    *out = static_cast<unsigned>(size);
    return 0;
}

int DParser::GetSizeTerm(uint64_t& term)
{
    EatWhite();
    // A minus sign makes any term but 0 negative, which no size is; read as an address it would
    // wrap round to a size near the whole address space.
    const bool negative = GetChar('-');
    const char* start = String();
    uint64_t number = 0;
    const int digits = GrParser::GetUINT64(&number, m_radix, m_leadingDigitRequired);
    if (digits < 0)
        return digits;
    // GetUINT64's mark of a number beyond 64 bits.
    if (number == UINT64_MAX)
        return GrError::ValueTooLarge;
    if (digits > 0 && (IsEmpty() || std::strchr(kNumberEnd, PeekChar()) != nullptr)) {
        term = number;
    } else {
        // A symbol, register or paged address: an address, cut to the address width as always.
        Set(start);
        TypedValue value;
        if (int rc = GetTerm(&value, true); rc < 0)
            return rc;
        term = value.value.Address();
    }
    if (negative && term != 0)
        return GrError::NegativeValue;
    return 0;
}

int DParser::GetSizeExpression(uint64_t& size)
{
    // Exact in 64 bits: a sum or product beyond them is too large for any size, never wrapped.
    if (int rc = GetSizeTerm(size); rc < 0)
        return rc;
    for (;;) {
        char c = '\0';
        if (int rc = NextOperator(c); rc < 0)
            return rc;
        if (c == '\0')
            break;
        uint64_t term = 0;
        if (int rc = GetSizeTerm(term); rc < 0)
            return rc;
        switch (c) {
        case '&': size &= term; break;
        case '|': size |= term; break;
        case '*':
            if (term != 0 && size > UINT64_MAX / term)
                return GrError::ValueTooLarge;
            size *= term;
            break;
        case '+':
            if (size > UINT64_MAX - term)
                return GrError::ValueTooLarge;
            size += term;
            break;
        case '-':
            if (term > size)
                return GrError::NegativeValue;
            size -= term;
            break;
        case '/':
            if (term == 0)
                return GrError::IllegalValue;
            size /= term;
            break;
        }
    }
    EatWhite();
    return 0;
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
    TypedValue result;
    if (int rc = GetTerm(&result, addressOnly); rc < 0)
        return rc;
    for (;;) {
        char c = '\0';
        if (int rc = NextOperator(c); rc < 0)
            return rc;
        if (c == '\0')
            break;
        TypedValue term;
        if (int rc = GetTerm(&term, true); rc < 0)
            return rc;
        const uint32_t left = result.value.Address();
        const uint32_t right = term.value.Address();
        uint32_t combined = 0;
        switch (c) {
        case '&': combined = left & right; break;
        case '*': combined = left * right; break;
        case '+': combined = left + right; break;
        case '-': combined = left - right; break;
        case '|': combined = left | right; break;
        case '/':
            if (right == 0)
                return GrError::IllegalValue;
            combined = left / right;
            break;
        }
        result.value.SetAddress(combined);
    }
    if (result.isRegisterVariable && result.value.Address() != 0)
        return GrError::IllegalRegisterVariable;
    *value = result;
    EatWhite();
    return 0;
}

int DParser::GetTerm(TypedValue* out, bool addressOnly)
{
    const DParserLookup& lookup = CurrentParserLookup();
    EatWhite();
    if (IsEmpty())
        return GrError::OperandMissing;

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

    {
        const char* start = String();
        unsigned number = 0;
        const int rc = GrParser::GetUINT(&number, m_radix, m_leadingDigitRequired);
        if (rc < 0)
            return rc;
        if (rc > 0 && (IsEmpty() || std::strchr(kNumberEnd, PeekChar()) != nullptr)) {
            value.value.SetAddress(number);
            found = true;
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
    if (!found) {
        // An apostrophe makes a name that reads as a number (ADD in radix 16) a symbol.
        GetChar('\'');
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
        } else if (!name.empty()) {
            const int index = lookup.RegisterIndex(name);
            if (index >= 0) {
                value.registerIndex = static_cast<int8_t>(index);
                // What the register points at lies in its own page: the stack's for SP or a frame pointer.
                value.value.Set(lookup.RegisterPage(index), 0);
                found = true;
            }
        }
    }
    if (!found)
        return lastError;

    if (hasPage)
        value.value.SetPage(page);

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
    if (negate)
        value.value.SetAddress(0u - value.value.Address());
    *out = value;
    return 0;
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
