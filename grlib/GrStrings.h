#pragma once
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

// The string table of the debugger library: every command name, message, caption and error text by
// its numeric id. Engine code and the front ends look texts up here; none keeps a copy of its own.

struct GrStringEntry {
    int id;
    std::string_view text;
};

// The text of string `id`, or nothing when the table has no such string.
std::optional<std::string_view> GrFindString(int id);

// The text of string `id`; empty when there is none (use GrHasString to tell the two apart).
std::string GrLoadString(int id);

bool GrHasString(int id);

// The whole table, sorted by id (for tests and for listing the command names).
const GrStringEntry* GrStringTableBegin();
const GrStringEntry* GrStringTableEnd();

// One argument of GrFormat: a number or a text.
class GrFormatArg {
public:
    GrFormatArg(int value) : m_kind(Kind::Signed), m_signed(value) {}
    GrFormatArg(long value) : m_kind(Kind::Signed), m_signed(value) {}
    GrFormatArg(long long value) : m_kind(Kind::Signed), m_signed(value) {}
    GrFormatArg(unsigned value) : m_kind(Kind::Unsigned), m_unsigned(value) {}
    GrFormatArg(unsigned long value) : m_kind(Kind::Unsigned), m_unsigned(value) {}
    GrFormatArg(unsigned long long value) : m_kind(Kind::Unsigned), m_unsigned(value) {}
    GrFormatArg(char value) : m_kind(Kind::Character), m_signed(static_cast<unsigned char>(value)) {}
    GrFormatArg(const char* text) : m_kind(Kind::Text), m_text(text ? text : "") {}
    GrFormatArg(std::string_view text) : m_kind(Kind::Text), m_text(text) {}
    GrFormatArg(const std::string& text) : m_kind(Kind::Text), m_text(text) {}

    bool IsText() const { return m_kind == Kind::Text; }
    std::string_view Text() const { return m_text; }
    long long Signed() const;
    unsigned long long Unsigned() const;

private:
    enum class Kind { Signed, Unsigned, Character, Text };
    Kind m_kind;
    long long m_signed = 0;
    unsigned long long m_unsigned = 0;
    std::string_view m_text;
};

// printf-like formatting of a table text, safe for any pattern and any argument: the arguments are typed
// values, never formats themselves. Understood: %% and %[-][0][width][l|ll|h](d|i|u|x|X|c|s). An argument
// that is missing formats as 0 or empty text; a conversion the formatter does not know is copied as it
// stands. Numbers are formatted without the locale.
std::string GrFormat(std::string_view pattern, std::initializer_list<GrFormatArg> args);

// Named ids of the table. The command names: every row of the built-in command table has a name and
// possibly a short name; INIT, KEY and TABSIZE are names without a row.
namespace StrId {
inline constexpr int Assemble = 1101;            // "ASSEMBLE"
inline constexpr int AssembleShort = 1102;       // "ASM"
inline constexpr int Breakpoint = 1103;          // "BREAKPOINT"
inline constexpr int AutoGenerate = 1104;        // "AUTOGENERATE"
inline constexpr int Capture = 1105;             // "CAPTURE"
inline constexpr int AutoGenerateShort = 1106;   // "AUTOGEN"
inline constexpr int BreakpointShort = 1107;     // "B"
inline constexpr int Checksum = 1108;            // "CHECKSUM"
inline constexpr int Brk = 1109;                 // "BRK"
inline constexpr int CallShort = 1110;           // "C"
inline constexpr int Copy = 1111;                // "COPY"
inline constexpr int DefBase = 1112;             // "DEFBASE"
inline constexpr int CallSkip = 1113;            // "CALLSKIP"
inline constexpr int Define = 1114;              // "DEFINE"
inline constexpr int CaptureShort = 1115;        // "CAP"
inline constexpr int DefScoped = 1116;           // "DEFSCOPED"
inline constexpr int Case = 1117;                // "CASE"
inline constexpr int ChecksumShort = 1118;       // "CHECK"
inline constexpr int ClearLineInfo = 1119;       // "CLEARLINEINFO"
inline constexpr int ClearLineInfoShort = 1120;  // "NOFILES"
inline constexpr int Delay = 1121;               // "DELAY"
inline constexpr int Dump = 1122;                // "DUMP"
inline constexpr int ClearSymbols = 1123;        // "CLEARSYMBOLS"
inline constexpr int Custom = 1124;              // "CUSTOM"
inline constexpr int DefBaseShort = 1125;        // "DEFB"
inline constexpr int DefineShort = 1126;         // "DEF"
inline constexpr int DefReg = 1127;              // "DEFREG"
inline constexpr int EndFile = 1128;             // "ENDFILE"
inline constexpr int EndFunction = 1129;         // "ENDFUNCTION"
inline constexpr int DefScopedShort = 1130;      // "DEFS"
inline constexpr int DefType = 1131;             // "DEFTYPE"
inline constexpr int DefTypeShort = 1132;        // "DEFT"
inline constexpr int Dtr = 1133;                 // "DTR"
inline constexpr int DumpShort = 1134;           // "D"
inline constexpr int Echo = 1135;                // "ECHO"
inline constexpr int File = 1136;                // "FILE"
inline constexpr int Fill = 1137;                // "FILL"
inline constexpr int Init = 1138;                // "INIT"
inline constexpr int Edit = 1139;                // "EDIT"
inline constexpr int EditShort = 1140;           // "E"
inline constexpr int EndEnum = 1141;             // "ENDENUM"
inline constexpr int Function = 1142;            // "FUNCTION"
inline constexpr int EndFunctionShort = 1143;    // "ENDF"
inline constexpr int Go = 1144;                  // "GO"
inline constexpr int EndStruct = 1145;           // "ENDSTRUCT"
inline constexpr int In = 1146;                  // "IN"
inline constexpr int EndStructShort = 1147;      // "ENDS"
inline constexpr int Enum = 1148;                // "ENUM"
inline constexpr int IStep = 1149;               // "ISTEP"
inline constexpr int EnumVal = 1150;             // "ENUMVAL"
inline constexpr int Key = 1151;                 // "KEY"
inline constexpr int Line = 1152;                // "LINE"
inline constexpr int Load = 1153;                // "LOAD"
inline constexpr int Ex1 = 1154;                 // "EX1"
inline constexpr int Ex2 = 1155;                 // "EX2"
inline constexpr int FCall = 1156;               // "FCALL"
inline constexpr int Out = 1157;                 // "OUT"
inline constexpr int FCallShort = 1158;          // "FC"
inline constexpr int Play = 1159;                // "PLAY"
inline constexpr int Find = 1160;                // "FIND"
inline constexpr int Open = 1161;                // "OPEN"
inline constexpr int FindShort = 1162;           // "F"
inline constexpr int FramePointer = 1163;        // "FRAMEPOINTER"
inline constexpr int Radix = 1164;               // "RADIX"
inline constexpr int Register = 1165;            // "REGISTER"
inline constexpr int FunctionShort = 1166;       // "FUNC"
inline constexpr int GoShort = 1167;             // "G"
inline constexpr int Record = 1168;              // "RECORD"
inline constexpr int Halt = 1169;                // "HALT"
inline constexpr int Save = 1170;                // "SAVE"
inline constexpr int HaltShort = 1171;           // "BREAK"
inline constexpr int InShort = 1172;             // "I"
inline constexpr int Source = 1173;              // "SOURCE"
inline constexpr int IntSize = 1174;             // "INTSIZE"
inline constexpr int IStepShort = 1175;          // "IS"
inline constexpr int LargePointerSize = 1176;    // "LARGEPOINTERSIZE"
inline constexpr int Step = 1177;                // "STEP"
inline constexpr int LastFileLoaded = 1178;      // "LASTFILELOADED"
inline constexpr int Next = 1179;                // "NEXT"
inline constexpr int LeadingDigit = 1180;        // "LEADINGDIGIT"
inline constexpr int LoadShort = 1181;           // "L"
inline constexpr int LongSize = 1182;            // "LONGSIZE"
inline constexpr int MemShort = 1183;            // "M"
inline constexpr int Symbol = 1184;              // "SYMBOL"
inline constexpr int Mode = 1185;                // "MODE"
inline constexpr int TabSize = 1186;             // "TABSIZE"
inline constexpr int NextShort = 1187;           // "N"
inline constexpr int Unasm = 1188;               // "UNASM"
inline constexpr int OutShort = 1189;            // "O"
inline constexpr int Value = 1190;               // "VALUE"
inline constexpr int PointerSize = 1191;         // "POINTERSIZE"
inline constexpr int Version = 1192;             // "VERSION"
inline constexpr int Quit = 1193;                // "QUIT"
inline constexpr int View = 1194;                // "VIEW"
inline constexpr int QuitShort = 1195;           // "Q"
inline constexpr int Wait = 1196;                // "WAIT"
inline constexpr int Watch = 1197;               // "WATCH"
inline constexpr int RecordShort = 1198;         // "REC"
inline constexpr int Scope = 1199;               // "SCOPE"
inline constexpr int Reg = 1200;                 // "REG"
inline constexpr int RegisterShort = 1201;       // "R"
inline constexpr int Rem = 1202;                 // "REM"
inline constexpr int RemShort = 1203;            // ";"
inline constexpr int Reset = 1204;               // "RESET"
inline constexpr int Rts = 1205;                 // "RTS"
inline constexpr int S2Format = 1206;            // "S2FORMAT"
inline constexpr int ShortSize = 1207;           // "SHORTSIZE"
inline constexpr int SmallPointerSize = 1208;    // "SMALLPOINTERSIZE"
inline constexpr int Mem = 1209;                 // "MEM"
inline constexpr int SourceShort = 1210;         // "S"
inline constexpr int StateText = 1211;           // "STATETEXT"
inline constexpr int StaticFunction = 1212;      // "STATICFUNCTION"
inline constexpr int StaticFunctionShort = 1213; // "SFUNC"
inline constexpr int StepShort = 1214;           // "ST"
inline constexpr int Stop = 1215;                // "STOP"
inline constexpr int Call = 1216;                // "CALL"
inline constexpr int Struct = 1217;              // "STRUCT"
inline constexpr int StructShort = 1218;         // "STR"
inline constexpr int SymbolShort = 1219;         // "SYM"
inline constexpr int Time = 1220;                // "TIME"
inline constexpr int UnasmShort = 1221;          // "U"
inline constexpr int ValueShort = 1222;          // "VAL"
inline constexpr int VersionShort = 1223;        // "VER"
inline constexpr int ViewShort = 1224;           // "V"
inline constexpr int WaitForStop = 1225;         // "WAITFORSTOP"
inline constexpr int WaitForStopShort = 1226;    // "WFS"
inline constexpr int WatchShort = 1227;          // "W"

inline constexpr int FirstCommandName = 1101;
inline constexpr int LastCommandName = 1227;

// Captions of the address entry dialogs and other labels.
inline constexpr int DumpMemoryCaption = 1502;
inline constexpr int EditMemoryCaption = 1503;
inline constexpr int SelectCommsCaption = 1504;
inline constexpr int DisassembleCaption = 1505;
inline constexpr int GoFromCaption = 1506;
inline constexpr int ChecksumCaption = 1507;
inline constexpr int InsertBreakpointCaption = 1508;
inline constexpr int Running = 1509;
inline constexpr int ShowSourceCaption = 1510;
inline constexpr int SymbolForCaption = 1511;
inline constexpr int ValueOfCaption = 1512;
inline constexpr int CallNeedsBreakpoint = 1515;
inline constexpr int CallSubroutineCaption = 1516;

// Messages quoted by the parts of the system that show them.
inline constexpr int TargetTypeAndBuffer = 2000;
inline constexpr int MappedFrom = 2001;
inline constexpr int BreakpointInstruction = 2002;
inline constexpr int StateNumber = 2003;
inline constexpr int ClickToModifyRegister = 2004;
inline constexpr int Playing = 2005;
inline constexpr int ChecksumOn = 2006;
inline constexpr int InputFromPort = 2008;
inline constexpr int RemovedBreakpoint = 2009;
inline constexpr int RemovedAllBreakpoints = 2010;
inline constexpr int InsertedBreakpoint = 2011;
inline constexpr int LineInFile = 2012;
inline constexpr int CannotCreateComms = 2013;
inline constexpr int ColumnValue = 2014;
inline constexpr int ColumnName = 2015;
inline constexpr int ColumnFunction = 2016;
inline constexpr int ColumnFile = 2017;
inline constexpr int ColumnDataType = 2018;
inline constexpr int ScopeGlobal = 2019;
inline constexpr int ScopeFunctionInFile = 2020;
inline constexpr int ScopeFile = 2021;
inline constexpr int ColumnAddressRange = 2022;
inline constexpr int ConfirmClearSymbols = 2023;
inline constexpr int BaseMarker = 2024;
inline constexpr int NoSymbolFound = 2025;
inline constexpr int SymbolWithValue = 2026;
inline constexpr int ValueOf = 2027;
inline constexpr int AsSignedDecimal = 2028;
inline constexpr int As16BitSignedDecimal = 2029;
inline constexpr int AsAscii = 2030;
inline constexpr int GlobalMarker = 2031;
inline constexpr int Anonymous = 2032;
inline constexpr int UnknownDataType = 2033;
inline constexpr int UnknownValue = 2034;
inline constexpr int CannotShowType = 2035;
inline constexpr int NotInScope = 2036;
inline constexpr int CannotReadMemory = 2037;
inline constexpr int ColumnAddress = 2038;
inline constexpr int ColumnLineNumber = 2039;
inline constexpr int ColumnNumber = 2040;
inline constexpr int LineColonText = 2041;
inline constexpr int RunTime = 2042;
inline constexpr int ConfirmClearLineInfo = 2043;
inline constexpr int NoClipboardMemory = 2044;
inline constexpr int AskIfStopped = 2045;
inline constexpr int RunningOnSystem = 2047;
inline constexpr int FileVersion = 2048;
inline constexpr int DummyTargetName = 2049;
inline constexpr int NoVersionInformation = 2050;
inline constexpr int CannotSetClipboard = 2051;
inline constexpr int TabData = 2052;
inline constexpr int TabOutput = 2053;
inline constexpr int TabView = 2054;
inline constexpr int TabWatch = 2055;
inline constexpr int WindowMenu = 2056;
inline constexpr int EnterFileName = 2057;
inline constexpr int RegisterWindow = 2058;
inline constexpr int SourceWindow = 2059;
inline constexpr int DataWindow = 2060;
inline constexpr int WatchWindow = 2061;
inline constexpr int OutputWindow = 2062;
inline constexpr int TabMemory = 2065;
inline constexpr int ReadButton = 2066;
inline constexpr int ColumnPath = 2067;
inline constexpr int ConfirmOverwrite = 2069;
inline constexpr int MemoryWindow = 2070;
inline constexpr int VersionMismatch = 2071;
inline constexpr int ColumnHardware = 2072;
inline constexpr int MoveHardwareBreakpoint = 2073;
inline constexpr int ColumnSymbol = 2074;
inline constexpr int ContinueWaiting = 2075;
inline constexpr int WaitingForStop = 2076;
inline constexpr int LineInMissingFile = 2077;
inline constexpr int UpdateAfterRun = 2078;
inline constexpr int RefreshWatchesEvery = 2079;
inline constexpr int RefreshWatchesEveryX = 2080;
inline constexpr int WaitingForQuietLine = 2081;
inline constexpr int WaitingForTarget = 2082;
inline constexpr int RegionPastTop = 2095;         // "%s runs past the top of %s, %s"
inline constexpr int WholeMemory = 2096;           // "memory"
inline constexpr int LeadingDigitHint = 2097;      // after "No such symbol" for a hex word read as a name
inline constexpr int PageReplacedNote = 2098;      // "%s is the symbol %s (%s) with its page replaced: %s"

// Error texts: code -N has string ErrorBase + N.
inline constexpr int ErrorBase = 3000;
inline constexpr int Normal = 3000;
inline constexpr int UnknownErrorNumber = 3001;
inline constexpr int CommandWas = 3002;
inline constexpr int UnknownCommand = 3019;

// 8051 target-state names (state n is string FirstStateName + n) and processor names (type n is
// string ProcessorNameBase + n).
inline constexpr int FirstStateName = 4000;
inline constexpr int LastStateName = 4023;
inline constexpr int UnknownTarget = 4099;
inline constexpr int ProcessorNameBase = 4100;

inline constexpr int RetryStatus = 5000;
inline constexpr int MsbFirst = 5001;
}  // namespace StrId
