// Data-layout commands: FRAMEPOINTER, the pointer and integer sizes, S2FORMAT.
// Each reads its whole argument before it changes anything, so a failing command changed nothing.
#include "debugger/app/commands/BuiltInCommands.h"
#include "debugger/app/commands/DCommandContext.h"
#include "debugger/core/DParserLookup.h"
#include "debugger/symbols/DTypeTable.h"
#include "debugger/target/DModel.h"
#include "grlib/GrAscii.h"
#include "grlib/GrErrors.h"

namespace {

// The data conventions the parsers read (the model's once it exists); null (the command then fails
// with -11) while there are none.
DDataInfo* ModelDataInfo()
{
    return CurrentDataInfo();
}

int SetPointerSize(DCommandContext& frame, int DDataInfo::*size)
{
    unsigned byteCount = 0;
    if (int rc = frame.CommandParser().GetUINT(&byteCount, 10); rc < 0)
        return rc;
    if (byteCount == 0 || byteCount > 4)
        return GrError::IllegalValue;
    DDataInfo* info = ModelDataInfo();
    if (!info)
        return GrError::CannotInitComms;
    info->*size = static_cast<int>(byteCount);
    return 0;
}

// Defines the named integer type first: when the type table refuses, the size stays.
int SetIntegerSize(DCommandContext& frame, const char* typeName, int DDataInfo::*size)
{
    unsigned byteCount = 0;
    if (int rc = frame.CommandParser().GetUINT(&byteCount, 10); rc < 0)
        return rc;
    if (byteCount != 1 && byteCount != 2 && byteCount != 4)
        return GrError::IllegalValue;
    if (!DModel::GoodModel())
        return GrError::NotSupported;
    if (int rc = DefineIntegerType(DModel::TypeTable(), typeName, static_cast<int>(byteCount)); rc < 0)
        return rc;
    if (DDataInfo* info = ModelDataInfo())
        info->*size = static_cast<int>(byteCount);
    return 0;
}

}  // namespace

int CmdFramePointer(DCommandContext& frame)
{
    DParser& parser = frame.CommandParser();
    parser.EatWhite();
    const std::string expression = parser.String();
    TypedValue value;
    if (int rc = parser.GetTypedValue(&value, true); rc < 0)
        return rc;
    DDataInfo* info = ModelDataInfo();
    if (!info)
        return GrError::CannotInitComms;
    info->framePointer = expression;
    return 0;
}

int CmdPointerSize(DCommandContext& frame)
{
    return SetPointerSize(frame, &DDataInfo::pointerSize);
}

int CmdSmallPointerSize(DCommandContext& frame)
{
    return SetPointerSize(frame, &DDataInfo::smallPointerSize);
}

int CmdLargePointerSize(DCommandContext& frame)
{
    return SetPointerSize(frame, &DDataInfo::largePointerSize);
}

int CmdIntSize(DCommandContext& frame)
{
    return SetIntegerSize(frame, "int", &DDataInfo::intSize);
}

int CmdShortSize(DCommandContext& frame)
{
    return SetIntegerSize(frame, "short", &DDataInfo::shortSize);
}

int CmdLongSize(DCommandContext& frame)
{
    return SetIntegerSize(frame, "long", &DDataInfo::longSize);
}

int CmdS2Format(DCommandContext& frame)
{
    const std::string word = GrAsciiUpperCopy(frame.CommandParser().GetToken());
    if (word != "LINEAR" && word != "BANKED")
        return GrError::IllegalValue;
    DDataInfo* info = ModelDataInfo();
    if (!info)
        return GrError::CannotInitComms;
    info->SetMotorolaS2Format(word == "LINEAR");
    return 0;
}
