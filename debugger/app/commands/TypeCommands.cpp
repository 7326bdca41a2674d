// Type definitions: DEFTYPE, STRUCT, ENDSTRUCT, ENUM, ENUMVAL, ENDENUM.
// All work on the current type table; without one they answer -136 (OnModelTable). Numbers are read in the parser's
// radix (16) unless said otherwise; each handler returns its readers' first error or the table's.
#include "debugger/app/commands/TypeCommands.h"
#include "debugger/app/commands/ModelTableCommand.h"

#include "debugger/app/commands/DCommandContext.h"
#include "debugger/symbols/DTypeTable.h"
#include "grlib/GrErrors.h"

namespace {

// True when nothing but white space and line ends is left.
bool NoMoreArguments(DParser& parser)
{
    parser.EatWhite();
    return parser.IsEmpty();
}

// An optional name: the next blank-separated token, or "" at the end.
std::string OptionalName(DParser& parser)
{
    if (NoMoreArguments(parser))
        return {};
    std::string name = parser.GetToken();
    parser.EatWhite();
    return name;
}

int Result(int rc)
{
    return rc < 0 ? rc : 0;
}

}  // namespace

static int DefType(DCommandContext& frame, DTypeTable* types)
{
    DParser& parser = frame.CommandParser();
    if (NoMoreArguments(parser)) {
        types->List(frame.DataText());
        frame.UpdateViews(ViewNotice::Text(frame.DataText(), true));
        return 0;
    }
    unsigned offset = 0;
    if (int rc = parser.GetTargetAddress(&offset); rc < 0)
        return rc;
    std::string name;
    if (int rc = parser.GetValidSymbolName(name); rc < 0)
        return rc;
    int type = 0;
    if (int rc = types->ParseType(parser, &type); rc < 0)
        return rc;
    return Result(types->AddNamed(name, static_cast<int>(offset), type));
}

static int Struct(DCommandContext& frame, DTypeTable* types)
{
    DParser& parser = frame.CommandParser();
    unsigned offset = 0;
    if (int rc = parser.GetTargetAddress(&offset); rc < 0)
        return rc;
    return Result(types->BeginStruct(OptionalName(parser), static_cast<int>(offset), 0));
}

static int EndStruct(DCommandContext& frame, DTypeTable* types)
{
    DParser& parser = frame.CommandParser();
    unsigned size = 0;
    if (int rc = parser.GetExpr(&size, 16); rc < 0)
        return rc;
    return Result(types->EndStruct(OptionalName(parser), static_cast<int>(size)));
}

static int Enum(DCommandContext& frame, DTypeTable* types)
{
    DParser& parser = frame.CommandParser();
    unsigned offset = 0;
    if (int rc = parser.GetTargetAddress(&offset); rc < 0)
        return rc;
    std::string name;
    if (!NoMoreArguments(parser) && parser.PeekChar() != '%') {
        name = parser.GetToken();
        parser.EatWhite();
    }
    int base = DTypeTable::S16;
    if (!NoMoreArguments(parser)) {
        if (int rc = types->ParseType(parser, &base); rc < 0)
            return rc;
    }
    return Result(types->BeginEnum(name, static_cast<int>(offset), base));
}

static int EnumVal(DCommandContext& frame, DTypeTable* types)
{
    DParser& parser = frame.CommandParser();
    int value = 0;
    if (int rc = parser.GetInteger(&value, 10); rc < 0)
        return rc;
    std::string name;
    if (int rc = parser.GetValidSymbolName(name); rc < 0)
        return rc;
    return Result(types->AddEnumValue(name, value));
}

static int EndEnum(DCommandContext& frame, DTypeTable* types)
{
    return Result(types->EndEnum(OptionalName(frame.CommandParser())));
}

// Every type command works on the model's type table.
int CmdDefType(DCommandContext& frame) { return OnModelTable<CurrentTypeTable, DefType>(frame); }
int CmdStruct(DCommandContext& frame) { return OnModelTable<CurrentTypeTable, Struct>(frame); }
int CmdEndStruct(DCommandContext& frame) { return OnModelTable<CurrentTypeTable, EndStruct>(frame); }
int CmdEnum(DCommandContext& frame) { return OnModelTable<CurrentTypeTable, Enum>(frame); }
int CmdEnumVal(DCommandContext& frame) { return OnModelTable<CurrentTypeTable, EnumVal>(frame); }
int CmdEndEnum(DCommandContext& frame) { return OnModelTable<CurrentTypeTable, EndEnum>(frame); }
