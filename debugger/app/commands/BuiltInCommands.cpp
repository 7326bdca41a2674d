/*
 * Ties the names of the built-in commands to the functions that run them: a constant table pairs
 * the string ids of a name and a short name with a handler, and an accessor lends that table to
 * whoever does the lookup. The bare words in the first two columns are ids from StrId, while the
 * Cmd functions are declared in the command headers included here. Handlers share one shape,
 * taking the command context and returning an int that is 0 on success or an error code. A new
 * command therefore needs its ids, a handler declaration, a row in the right place and a higher
 * count in BuiltInCommands.h.
 */
#include "debugger/app/commands/BuiltInCommands.h"
#include "debugger/app/commands/BreakpointCommands.h"
#include "debugger/app/commands/CustomCommand.h"
#include "debugger/app/commands/ExtensionCommands.h"
#include "debugger/app/commands/RunCommands.h"
#include "debugger/app/commands/CallSkipCommand.h"
#include "debugger/app/commands/LineCommands.h"
#include "debugger/app/commands/LoadSaveCommands.h"

#include "debugger/app/commands/MemoryCommands.h"
#include "debugger/app/commands/MemoryViewCommands.h"
#include "debugger/app/commands/RegisterCommands.h"
#include "debugger/app/commands/SourcePaneCommands.h"
#include "debugger/app/commands/SymbolCommands.h"
#include "debugger/app/commands/TypeCommands.h"
#include "debugger/app/commands/WatchCommand.h"

#include <iterator>

#include "grlib/GrErrors.h"
#include "grlib/GrStrings.h"

namespace {

using namespace StrId;
constexpr GrCommandHandler Later = CmdNotYetAvailable;

// Columns: name id, short-name id (0: none), handler, flag, at-front flag.
// Lookup takes the first row whose name or short name matches, so the order is part of the language:
// BREAK is HALT's short name and must not find BREAKPOINT; REG is a row of its own.
constexpr GrCommandDescription kBuiltInCommands[] = {
    {Line, 0, CmdLine, false, false},
    {Define, DefineShort, CmdDefine, false, false},
    {DefBase, DefBaseShort, CmdDefBase, false, false},
    {DefScoped, DefScopedShort, CmdDefScoped, false, false},
    {File, 0, CmdFile, false, false},
    {Function, FunctionShort, CmdFunction, false, false},
    {EndFile, 0, CmdEndFile, false, false},
    {EndFunction, EndFunctionShort, CmdEndFunction, false, false},
    {StaticFunction, StaticFunctionShort, CmdStaticFunction, false, false},
    {DefType, DefTypeShort, CmdDefType, false, false},
    {Struct, StructShort, CmdStruct, false, false},
    {EndStruct, EndStructShort, CmdEndStruct, false, false},
    {Enum, 0, CmdEnum, false, false},
    {EndEnum, 0, CmdEndEnum, false, false},
    {EnumVal, 0, CmdEnumVal, false, false},
    {Assemble, AssembleShort, CmdAssemble, false, false},
    {AutoGenerate, AutoGenerateShort, CmdAutoGenerate, false, false},
    {Breakpoint, BreakpointShort, CmdBreakpoint, false, false},
    {Brk, 0, CmdBrk, false, false},
    {Capture, CaptureShort, CmdCapture, false, false},
    {Call, CallShort, CmdCall, false, false},
    {CallSkip, 0, CmdCallSkip, false, false},
    {Case, 0, CmdCase, false, false},
    {Checksum, ChecksumShort, CmdChecksum, false, false},
    {ClearSymbols, 0, CmdClearSymbols, false, false},
    {ClearLineInfo, ClearLineInfoShort, CmdClearLineInfo, false, false},
    {Copy, 0, CmdCopy, false, false},
    {Custom, 0, CmdCustom, false, false},
    {Delay, 0, CmdDelay, false, false},
    {DefReg, 0, CmdDefReg, false, false},
    {Dtr, 0, CmdDtr, false, false},
    {Dump, DumpShort, CmdDump, false, false},
    {Echo, 0, CmdEcho, false, false},
    {Edit, EditShort, CmdEdit, false, false},
    {Ex1, 0, CmdEx1, false, false},
    {Ex2, 0, CmdEx2, false, false},
    {FCall, FCallShort, CmdFcall, false, false},
    {Fill, 0, CmdFill, false, false},
    {FramePointer, 0, CmdFramePointer, false, false},
    {Find, FindShort, CmdFind, false, false},
    {Go, GoShort, CmdGo, false, false},
    {Halt, HaltShort, CmdHalt, false, false},
    {In, InShort, CmdIn, false, false},
    {IntSize, 0, CmdIntSize, false, false},
    {IStep, IStepShort, CmdIstep, false, false},
    {LastFileLoaded, 0, CmdLastFileLoaded, false, false},
    {LargePointerSize, 0, CmdLargePointerSize, false, false},
    {LeadingDigit, 0, CmdLeadingDigit, false, false},
    {Load, LoadShort, CmdLoad, false, false},
    {LongSize, 0, CmdLongSize, false, false},
    {Mem, MemShort, CmdMem, false, false},
    {Mode, 0, CmdMode, false, false},
    {Open, 0, CmdOpen, false, false},
    {Out, OutShort, CmdOut, false, false},
    {PointerSize, 0, CmdPointerSize, false, false},
    {Play, 0, CmdPlay, false, false},
    {Quit, QuitShort, CmdQuit, false, false},
    {Radix, 0, CmdRadix, false, false},
    {Rem, RemShort, CmdRem, false, false},
    {Record, RecordShort, CmdRecord, false, false},
    {Register, RegisterShort, CmdRegister, false, false},
    {Reg, 0, CmdRegister, false, false},
    {Reset, 0, CmdReset, false, false},
    {Rts, 0, CmdRts, false, false},
    {S2Format, 0, CmdS2Format, false, false},
    {Save, 0, CmdSave, false, false},
    {Scope, 0, CmdScope, false, false},
    {ShortSize, 0, CmdShortSize, false, false},
    {SmallPointerSize, 0, CmdSmallPointerSize, false, false},
    {Source, SourceShort, CmdSource, false, false},
    {StateText, 0, CmdStateText, false, false},
    {Step, StepShort, CmdStep, false, false},
    {Next, NextShort, CmdNext, false, false},
    {Stop, 0, CmdStop, false, false},
    {Symbol, SymbolShort, CmdSymbol, false, false},
    {Time, 0, CmdTime, false, false},
    {Unasm, UnasmShort, CmdUnasm, false, false},
    {Value, ValueShort, CmdValue, false, false},
    {Version, VersionShort, CmdVersion, false, false},
    {View, ViewShort, CmdView, false, false},
    {Wait, 0, CmdWait, false, false},
    {WaitForStop, WaitForStopShort, CmdWaitForStop, false, false},
    {Watch, WatchShort, CmdWatch, false, false},
    {0, 0, nullptr, false, false},
};
// Ties the table to the count published in the header: 83 command rows plus the closing zero row
// make 84 elements. A row added or removed without changing kBuiltInCommandCount stops the build
// here. The check sees only the number of rows, not their order, so the zero row has to be kept
// last by hand; a command placed after it would still satisfy the count.
static_assert(std::size(kBuiltInCommands) == kBuiltInCommandCount + 1);

}  // namespace

// The table sits in the unnamed namespace, so this accessor is the way other source files reach
// it. The rows are constant and live as long as the program, so the caller may keep the pointer
// and must not free it.
const GrCommandDescription* BuiltInCommandRows()
{
    // The array turns into a pointer to its first row here and its size is lost. A reader has to
    // stop at the row with name id 0 or count to kBuiltInCommandCount.
    return kBuiltInCommands;
}

// Has the handler signature, so it can stand in the handler column of a row. It leaves the parser
// unread, so the answer is the same whatever arguments follow the command.
int CmdNotYetAvailable(DCommandContext&)
{
    return GrError::NotSupported;
}
