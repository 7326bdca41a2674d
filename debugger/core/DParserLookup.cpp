/*
 * Holds the process-wide lookup and data info that parsers consult, and the answers given while no
 * program is loaded. Both installed pointers are borrowed: nothing here deletes them, so an
 * installed object must outlive its use or be replaced first. Name checking lives in the base
 * class, where it depends only on SymbolStyle().
 */
#include "debugger/core/DParserLookup.h"

#include "grlib/GrErrors.h"

namespace {
DEmptyParserLookup s_emptyLookup;
DParserLookup* s_lookup = nullptr;
DDataInfo* s_dataInfo = nullptr;
}  // namespace

int DEmptyParserLookup::FindSymbol(const std::string&, TypedValue&) const
{
    return GrError::NoSuchSymbol;
}

int DEmptyParserLookup::FindMember(int, const std::string&, int&, uint32_t&) const
{
    return GrError::NotAStructureMember;
}

DParserLookup& CurrentParserLookup()
{
    // Installing null brings back the empty lookup, so callers need no null check.
    return s_lookup ? *s_lookup : s_emptyLookup;
}

void SetCurrentParserLookup(DParserLookup* lookup)
{
    s_lookup = lookup;
}

DDataInfo* CurrentDataInfo()
{
    return s_dataInfo;
}

void SetCurrentDataInfo(DDataInfo* dataInfo)
{
    s_dataInfo = dataInfo;
}

int DParserLookup::ValidateName(const std::string& name) const
{
    if (name.empty())
        return GrError::SymbolNameMissing;
    bool hasDot = false;
    bool hasPath = false;
    for (size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        const unsigned char u = static_cast<unsigned char>(c);
        if (c == '#') {
            // A new part: file#function#name; only the name part must be a plain name.
            hasDot = false;
            hasPath = false;
            continue;
        }
        if (c == '.') {
            hasDot = true;
        } else if (c == ':' || c == '\\') {
            hasPath = true;
        } else if (c != '$' && c != '?' && c != '_') {
            const bool isDigit = u >= '0' && u <= '9';
            const bool isLetter = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
            if (!isDigit && !isLetter)
                return GrError::IllegalSymbolName;
            if (isDigit && i == 0)
                return GrError::IllegalSymbolName;
        }
    }
    // The flags describe only the text after the last '#': c:\a.c#x passes, c:\a.c alone fails,
    // and a.b fails only in style 2.
    if (hasPath || (hasDot && SymbolStyle() == 2))
        return GrError::IllegalSymbolName;
    return 0;
}
