#pragma once
#include <string>
#include <string_view>

// Result codes shared by every operation of the debugger: 0 success, -N error N (its text is string
// 3000 + N), a positive code is itself the id of its message string.
namespace GrError {
inline constexpr int Ok = 0;
inline constexpr int FatalError = -7;
inline constexpr int Quit = -8;
inline constexpr int OutOfMemory = -9;
inline constexpr int CannotOpenFile = -10;
inline constexpr int CannotInitComms = -11;
inline constexpr int CommsError = -12;
inline constexpr int NoResponse = -13;
inline constexpr int NoSuchFile = -14;
inline constexpr int FileExists = -15;
inline constexpr int NoFileSpecified = -16;
inline constexpr int UnknownFileFormat = -17;
inline constexpr int InconsistentFileData = -18;
inline constexpr int UnknownCommand = -19;
inline constexpr int NestingTooDeep = -20;
inline constexpr int Aborted = -21;
inline constexpr int KeyNotAllowed = -22;
inline constexpr int OperandMissing = -23;
inline constexpr int UnknownOperator = -24;
inline constexpr int IllegalSymbolName = -25;
inline constexpr int IllegalDigit = -26;
inline constexpr int IllegalValue = -27;
inline constexpr int NegativeValue = -28;
inline constexpr int ValueTooLarge = -29;
inline constexpr int NotFoundForward = -30;
inline constexpr int NotFoundBackward = -31;
inline constexpr int NoSuchRegister = -101;
inline constexpr int BadResponse = -102;
inline constexpr int WriteFailed = -103;
inline constexpr int WrongTargetType = -104;
inline constexpr int SymbolNameMissing = -105;
inline constexpr int NoSuchSymbol = -106;
inline constexpr int BreakpointExists = -107;
inline constexpr int NoSuchBreakpoint = -108;
inline constexpr int NoBreakpointStorage = -109;
inline constexpr int OverlapsNextBreakpoint = -110;
inline constexpr int OverlapsPreviousBreakpoint = -111;
inline constexpr int OverlapsPcInstruction = -112;
inline constexpr int NoSuchWatch = -113;
inline constexpr int NoWatchStorage = -114;
inline constexpr int WatchTooLong = -115;
inline constexpr int DuplicateLineAddress = -116;
inline constexpr int NoTraceStorage = -117;
inline constexpr int NoFunctionSpecified = -118;
inline constexpr int UnknownFunction = -119;
inline constexpr int NoSuchDataType = -120;
inline constexpr int TooManyPointerLevels = -121;
inline constexpr int TooManyArrayDimensions = -122;
inline constexpr int NotAStructure = -123;
inline constexpr int NotAStructureMember = -124;
inline constexpr int ZeroSizeVariable = -125;
inline constexpr int UnknownOpcode = -126;
inline constexpr int RegisterNotAllowed = -127;
inline constexpr int ExtraCharacters = -128;
inline constexpr int BadArgument = -129;
inline constexpr int NotASimulator = -130;
inline constexpr int TargetRunning = -131;
inline constexpr int NoSuchLine = -132;
inline constexpr int OutOfScope = -133;
inline constexpr int CannotWriteType = -134;
inline constexpr int PermanentRegister = -135;
inline constexpr int NotSupported = -136;
inline constexpr int BreakpointUpdateFailed = -137;
inline constexpr int BreakpointUpdateFailedAt = -138;
inline constexpr int Ieee695Error = -139;
inline constexpr int TextMessage = -140;
inline constexpr int OverlapsJumpLabel = -141;
inline constexpr int BadOutputFormat = -142;
inline constexpr int BadReplyFormat = -143;
inline constexpr int InsufficientReply = -144;
inline constexpr int HardwareBreakpointLimit = -145;
inline constexpr int UnsupportedVersion = -146;
inline constexpr int IllegalRegisterVariable = -147;
inline constexpr int UnknownProcessorVariant = -148;
inline constexpr int FlashEraseFailed = -149;
inline constexpr int FlashProgramFailed = -150;
// The wait for a quiet line before a run reached its bound: nothing was sent.
inline constexpr int LineNeverQuiet = -151;
// A run or step was halted while it waited to be sent: the target never started. Not an error to
// show; the run's command ends as after a stop.
inline constexpr int HaltedBeforeStart = -152;

// The dispatcher's positive result for a word that is neither a command nor a command file.
inline constexpr int UnknownCommandMessage = 3019;
}  // namespace GrError

// The string id that holds the text of `code`: 3000 + N for -N, the code itself when positive.
int GrErrorStringId(int code);

// True when `code` has a text of its own (otherwise GrErrorMessage shows the fallback text).
bool GrErrorHasText(int code);

// The message the user sees for `code`. `messageArgument` is the frame's message argument (the file,
// address, number or offset concerned); it replaces every "%s" of the text. Nothing else of the text is
// interpreted, so texts and arguments holding "%" are shown as they are. A code without a text shows
// "Unknown error with numerical value %i" with the code in place of "%i".
std::string GrErrorMessage(int code, std::string_view messageArgument);
