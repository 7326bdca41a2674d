/*
 * Turns a numeric id into a fixed English text and fills printf-style patterns with typed
 * arguments. The texts sit in one constant table in rising id order; the order is checked at
 * compile time, and the binary search in GrFindString rests on it, with GrLoadString and
 * GrHasString built on top. GrFormat does not use the table: it copies plain text, has
 * ParseConversion read what follows a percent sign, takes the next argument and lets AppendNumber
 * or AppendText write it with padding. No state is kept between calls.
 */
#include "grlib/GrStrings.h"

#include <algorithm>
#include <charconv>

namespace {

// Columns: id, text. Sorted by id (checked below), looked up by binary search.
constexpr GrStringEntry kStrings[] = {
    // 1101-1227: command names and short names; the dispatcher looks command words up through them and
    // menus and dialogs build their command lines from them.
    {1101, "ASSEMBLE"},
    {1102, "ASM"},
    {1103, "BREAKPOINT"},
    {1104, "AUTOGENERATE"},
    {1105, "CAPTURE"},
    {1106, "AUTOGEN"},
    {1107, "B"},
    {1108, "CHECKSUM"},
    {1109, "BRK"},
    {1110, "C"},
    {1111, "COPY"},
    {1112, "DEFBASE"},
    {1113, "CALLSKIP"},
    {1114, "DEFINE"},
    {1115, "CAP"},
    {1116, "DEFSCOPED"},
    {1117, "CASE"},
    {1118, "CHECK"},
    {1119, "CLEARLINEINFO"},
    {1120, "NOFILES"},
    {1121, "DELAY"},
    {1122, "DUMP"},
    {1123, "CLEARSYMBOLS"},
    {1124, "CUSTOM"},
    {1125, "DEFB"},
    {1126, "DEF"},
    {1127, "DEFREG"},
    {1128, "ENDFILE"},
    {1129, "ENDFUNCTION"},
    {1130, "DEFS"},
    {1131, "DEFTYPE"},
    {1132, "DEFT"},
    {1133, "DTR"},
    {1134, "D"},
    {1135, "ECHO"},
    {1136, "FILE"},
    {1137, "FILL"},
    {1138, "INIT"},
    {1139, "EDIT"},
    {1140, "E"},
    {1141, "ENDENUM"},
    {1142, "FUNCTION"},
    {1143, "ENDF"},
    {1144, "GO"},
    {1145, "ENDSTRUCT"},
    {1146, "IN"},
    {1147, "ENDS"},
    {1148, "ENUM"},
    {1149, "ISTEP"},
    {1150, "ENUMVAL"},
    {1151, "KEY"},
    {1152, "LINE"},
    {1153, "LOAD"},
    {1154, "EX1"},
    {1155, "EX2"},
    {1156, "FCALL"},
    {1157, "OUT"},
    {1158, "FC"},
    {1159, "PLAY"},
    {1160, "FIND"},
    {1161, "OPEN"},
    {1162, "F"},
    {1163, "FRAMEPOINTER"},
    {1164, "RADIX"},
    {1165, "REGISTER"},
    {1166, "FUNC"},
    {1167, "G"},
    {1168, "RECORD"},
    {1169, "HALT"},
    {1170, "SAVE"},
    {1171, "BREAK"},
    {1172, "I"},
    {1173, "SOURCE"},
    {1174, "INTSIZE"},
    {1175, "IS"},
    {1176, "LARGEPOINTERSIZE"},
    {1177, "STEP"},
    {1178, "LASTFILELOADED"},
    {1179, "NEXT"},
    {1180, "LEADINGDIGIT"},
    {1181, "L"},
    {1182, "LONGSIZE"},
    {1183, "M"},
    {1184, "SYMBOL"},
    {1185, "MODE"},
    {1186, "TABSIZE"},
    {1187, "N"},
    {1188, "UNASM"},
    {1189, "O"},
    {1190, "VALUE"},
    {1191, "POINTERSIZE"},
    {1192, "VERSION"},
    {1193, "QUIT"},
    {1194, "VIEW"},
    {1195, "Q"},
    {1196, "WAIT"},
    {1197, "WATCH"},
    {1198, "REC"},
    {1199, "SCOPE"},
    {1200, "REG"},
    {1201, "R"},
    {1202, "REM"},
    {1203, ";"},
    {1204, "RESET"},
    {1205, "RTS"},
    {1206, "S2FORMAT"},
    {1207, "SHORTSIZE"},
    {1208, "SMALLPOINTERSIZE"},
    {1209, "MEM"},
    {1210, "S"},
    {1211, "STATETEXT"},
    {1212, "STATICFUNCTION"},
    {1213, "SFUNC"},
    {1214, "ST"},
    {1215, "STOP"},
    {1216, "CALL"},
    {1217, "STRUCT"},
    {1218, "STR"},
    {1219, "SYM"},
    {1220, "TIME"},
    {1221, "U"},
    {1222, "VAL"},
    {1223, "VER"},
    {1224, "V"},
    {1225, "WAITFORSTOP"},
    {1226, "WFS"},
    {1227, "W"},
    // 1502-1516: captions of the entry dialogs and the CALL address prompt.
    {1502, "Dump Memory in Hex"},
    {1503, "Edit Memory in Hex"},
    {1504, "&Select Target Communications"},
    {1505, "Disassemble Memory"},
    {1506, "Go From Address"},
    {1507, "Compute Checksum on Memory"},
    {1508, "Insert Breakpoint"},
    {1509, "Running"},
    {1510, "Show Source"},
    {1511, "Symbol for Expression"},
    {1512, "Value of Expression"},
    {1515, "In order to execute a CALL, Debrix needs the address of a breakpoint instruction (%s) in code memory, or the address of %i byte(s) of executable RAM at which Debrix can place the instruction.\n\nPlease enter such an address."},
    {1516, "Call subroutine at address"},
    // 2000-2082: messages, questions, column titles and labels of the panes and dialogs.
    {2000, "\r\nTarget type %s.  Target buffer %i bytes"},
    {2001, "\r\nMapped from %04X - %04X"},
    {2002, "\r\nBreakpoint instruction:"},
    {2003, "State: %i"},
    {2004, "Click to modify register"},
    {2005, "Playing: "},
    {2006, "Checksum on %s is %04X"},
    {2008, "\r\nInput from %s is %02X"},
    {2009, "\r\nRemoved breakpoint #%i"},
    {2010, "\r\nRemoved all breakpoints"},
    {2011, "\r\nInserted breakpoint #%i"},
    {2012, "Line %i%c in %s"},
    {2013, "Cannot create communications interface of type %i in DLL %s.  Will use memory simulation instead."},
    {2014, "Value"},
    {2015, "Name"},
    {2016, "Function"},
    {2017, "File"},
    {2018, "Data Type"},
    {2019, "Scope: (global)"},
    {2020, "Scope: %s in %s"},
    {2021, "Scope: %s"},
    {2022, "Address Range"},
    {2023, "Are you sure that you want to delete all symbols?"},
    {2024, "(base)"},
    {2025, "No symbol found"},
    {2026, "Symbol with value %s is %s"},
    {2027, "Value of %s is %s hex, %lu decimal"},
    {2028, " (%li as signed decimal)"},
    {2029, " (%i as 16 bit signed decimal)"},
    {2030, " ('%c' ASCII)"},
    {2031, " (global)"},
    {2032, "(anonymous)"},
    {2033, "unknown data type"},
    {2034, "unknown value: %i."},
    {2035, "Cannot show type %s"},
    {2036, "(not in scope)"},
    {2037, "(cannot read memory)"},
    {2038, "Address"},
    {2039, "Line Number"},
    {2040, "#"},
    {2041, "Line %i: %s"},
    {2042, "Run time: %u.%u seconds"},
    {2043, "Are you sure that you want to delete all line number, file, function, and local symbol information?"},
    {2044, "No Clipboard memory"},
    {2045, "Your target has no way for Debrix to stop it.  Do you want to see if it has stopped?"},
    {2047, "\r\n\r\nRunning on Windows %s version %u.%u build %u. %s\r\n\r\n"},
    {2048, "%s version %d.%d.%d.%d product version %d.%d.%d.%d\r\n"},
    {2049, "Dummy Target (memory simulation only)"},
    {2050, "%s not found, or no version information available.\r\n\r\n"},
    {2051, "Unable to set Clipboard data"},
    {2052, "Data"},
    {2053, "Output"},
    {2054, "View"},
    {2055, "Watch"},
    {2056, "&Window"},
    {2057, "Please enter a file name"},
    {2058, "Register Window"},
    {2059, "Source Window"},
    {2060, "Data Window"},
    {2061, "Watch Window"},
    {2062, "Output Window"},
    {2065, "Memory"},
    {2066, "Read"},
    {2067, "Path"},
    {2069, "The file %s already exists.  Do you want to overwrite it?"},
    {2070, "Memory Window"},
    {2071, "%s version %d.%d.%d.%d is not compatible with %s version %d.%d.%d.%d"},
    {2072, "Hardware"},
    {2073, "Your target has only one hardware breakpoint.\n\nDo you want Debrix to automatically move the breakpoint?"},
    {2074, "Symbol"},
    {2075, "Target is still running.  Do you want to continue waiting?"},
    {2076, "Waiting for target to stop"},
    {2077, "Line %i in missing file %s"},
    {2078, "Update after run"},
    {2079, "Refresh Watches e&very %u secconds"},
    {2080, "Refresh Watches e&very X seconds..."},
    {2081, "Waiting for the target's line to be quiet"},
    {2082, "Waiting for the target"},
    // A region refused: the command with its address and size, the memory it lies in, its last address.
    {2095, "%s runs past the top of %s, %s"},
    {2096, "memory"},
    // Why a word of hex digits was no number: the leading-digit rule made it a name.
    {2097, "%s is read as a name while the leading-digit rule is on (LEADINGDIGIT 1, also set by CASE 2): a hex number needs a leading digit (0%s)."},
    // An explicit page that replaced the page of a symbol of another memory.
    {2098, "%s is the symbol %s (%s) with its page replaced: %s"},
    // 3000-3152: result codes; code -N has string 3000 + N. 3001 and 3002 frame the error box.
    {3000, "Normal"},
    {3001, "Unknown error with numerical value %i"},
    {3002, "\r\n\r\nCommand was:\r\n"},
    {3007, "Fatal error"},
    {3008, "Quit"},
    {3009, "Out of memory"},
    {3010, "Cannot open file %s. This may indicate that the file does not exist, or that it is locked or open by another application."},
    {3011, "Cannot initialize target communications. This may mean that the port does not exist, or is in use by another application."},
    {3012, "Communications error. This may indicate an incorrect baud rate, or connection to a serial device other than a Debrix target."},
    {3013, "No response from target. A target that answers slowly needs a longer timeout in the Target Communications settings."},
    {3014, "No such file"},
    {3015, "File already exists"},
    {3016, "No file specified"},
    {3017, "Unknown file format"},
    {3018, "The file specified contains data inconsistent with the assumed file format."},
    {3019, "Unknown command"},
    {3020, "Command file nesting too deep"},
    {3021, "Operation aborted by user"},
    {3022, "That key is not allowed here"},
    {3023, "Operand missing"},
    {3024, "Unknown operator"},
    {3025, "The specified string is not a legal symbol name"},
    {3026, "Illegal digit: a character was encountered during numeric conversion which is not legal in the current radix."},
    {3027, "Illegal value"},
    {3028, "The specified value is negative.  A size, count or time cannot be less than zero."},
    {3029, "The specified value is too large for the intended purpose.  For example, a value larger than 0xFF specified as an argument to an assembly instruction which expects a byte value."},
    {3030, "Not found searching forward"},
    {3031, "Not found searching backward"},
    {3101, "No such register"},
    {3102, "The target has responded to a request with an incorrect response.  This may indicate that the target has unexpectedly been reset, or is otherwise confused."},
    {3103, "Write to target memory failed. This usually indicates an attempt to write into EPROM or an I/O device, or to an address where there is no memory device."},
    {3104, "The target is of a different type than expected by this debugger.  Debrix asks the target for type information as part of its initialization, and when the VERSION command is invoked.  Your target either responded incorrectly to this poll, or did not respond to it at all.  To resynchronize, be sure the target is on, and use VERSION to re-read the target type."},
    {3105, "Symbol name missing"},
    {3106, "No such symbol"},
    {3107, "A breakpoint already exists at the specified address"},
    {3108, "No such breakpoint"},
    {3109, "No breakpoint storage"},
    {3110, "Multiple byte breakpoint would overlap the following breakpoint"},
    {3111, "Multiple byte breakpoint would overlap the previous breakpoint"},
    {3112, "Breakpoint would overlap the instruction pointed to by the program counter."},
    {3113, "No such watch"},
    {3114, "No watch storage"},
    {3115, "Watch too long"},
    {3116, "Duplicate line address.  Debrix requires that the mapping from processor address to line number in a file be unique."},
    {3117, "No trace storage"},
    {3118, "No function specified"},
    {3119, "The specified function name is unknown in the current context."},
    {3120, "No such data type"},
    {3121, "Too many pointer levels"},
    {3122, "Too many array dimensions"},
    {3123, "Not a structure: an attempt was made to reference a member (using the '.' notation) of an expression which is not a structure."},
    {3124, "Not a structure member"},
    {3125, "An attempt was made to EDIT or WATCH a variable whose size is declared as zero bytes.  Such variables cannot be  displayed."},
    {3126, "Unknown Op-code"},
    {3127, "Register not allowed"},
    {3128, "Characters were found after the expected end of the command or assembly statement"},
    {3129, "Bad argument"},
    {3130, "Debrix is a remote debugger, not a simulator. The 'Dummy Target' performs memory simulation only: it will not execute processor instructions.  It is intended only to give a 'look and feel' demonstration of Debrix."},
    {3131, "The command cannot be executed because the target is currently running."},
    {3132, "No such line in file"},
    {3133, "The variable is currently out of scope and cannot be accessed."},
    {3134, "Cannot write to this data type. Debrix cannot modify arrays or structures as a unit.  You must specify an element to modify."},
    {3135, "Cannot delete a permanent register"},
    {3136, "Function is not supported by target or communications protocol."},
    {3137, "Breakpoint insertion or removal failed.  Memory may be corrupted."},
    {3138, "Breakpoint insertion or removal failed at address %s.  Memory may be corrupted."},
    {3139, "Error in IEEE-695 file at offset %s"},
    {3140, "%s"},
    {3141, "Multiple byte breakpoint would overlap a possible jump label"},
    {3142, "Bad character in output format string."},
    {3143, "Bad character in reply format string"},
    {3144, "Insufficient data in reply from target"},
    {3145, "Breakpoint insertion failed: limited to %s hardware breakpoint(s)"},
    {3146, "The file contains information of a version not supported by Debrix"},
    {3147, "Illegal use of register variable"},
    {3148, "Unknown processor variant.  Please report this problem, specifying the exact target chip that you are using."},
    {3149, "Failed erase of Flash"},
    {3150, "Failed programming of Flash"},
    {3151, "The line from the target never became quiet, so nothing was sent.  The target may still be sending, or the line may carry noise."},
    {3152, "The target was halted before it started."},
    // 4000-4023: names of the 8051 target states (the state register's values).
    {4000, "RESET"},
    {4001, "Breakpoint"},
    {4002, "IE0: External Int 0"},
    {4003, "TF0: Timer 0 Overflow"},
    {4004, "IE1: External Int 1"},
    {4005, "TF1: Timer 1 Overflow"},
    {4006, "RI & TI: Serial"},
    {4007, "TF2 & EXF2: Timer 2 Overflow"},
    {4008, "Int 0033"},
    {4009, "Int 003B"},
    {4010, "IADC: A/D Converter"},
    {4011, "IEX2: External Int 2"},
    {4012, "IEX3: External Int 3"},
    {4013, "IEX4: External Int 4"},
    {4014, "IEX5: External Int 5"},
    {4015, "IEX6: External Int 6"},
    {4016, "Int 0073"},
    {4017, "Wake-up from power-down mode"},
    {4018, "RI1 & TI1: Serial 1"},
    {4019, "CAN Controller"},
    {4020, "SSC Interface"},
    {4021, "CTF: Compare Timer Overflow"},
    {4022, "IEX7: External Int 7"},
    {4023, "IEX8: External Int 8"},
    // 4099, 4100 + type: processor names by processor type code.
    {4099, "Unknown Target: type %i"},
    {4100, "Z80/Z180"},
    {4101, "MELPS740"},
    {4102, "Z8"},
    {4103, "68HC11"},
    {4104, "8051"},
    {4105, "6809"},
    {4106, "6805"},
    {4107, "65(C)02"},
    {4108, "8096/80196"},
    {4109, "TMS370"},
    {4110, "H8/300"},
    {4111, "6303"},
    {4112, "65C816"},
    {4113, "68HC12"},
    {4114, "8080/8085"},
    {4115, "68HC08"},
    {4116, "MSP430"},
    // 5000: status text of a repeated serial transaction; 5001: the 8051 front end's own command.
    {5000, "Retry %i: %s"},
    {5001, "MSBFIRST"},
};

// Each id has to be greater than the one before it, which rules out both a wrong order and a
// repeated id in one pass. Being constexpr, it can be run by the assertion below during
// compilation, so nothing is checked at run time.
constexpr bool IsSortedAndUnique()
{
    for (size_t i = 1; i < std::size(kStrings); ++i)
        if (kStrings[i - 1].id >= kStrings[i].id)
            return false;
    return true;
}
// A new row goes in its place by id. Out of order, std::lower_bound could step past a row that
// exists, and GrFindString would report its id as unknown.
static_assert(IsSortedAndUnique(), "string table rows must be sorted by id, each id once");

}  // namespace

// The view refers to storage that lasts for the whole run, so callers may keep it without copying.
std::optional<std::string_view> GrFindString(int id)
{
    const GrStringEntry* end = std::end(kStrings);
    const GrStringEntry* it = std::lower_bound(std::begin(kStrings), end, id,
                                               [](const GrStringEntry& e, int key) { return e.id < key; });
    // lower_bound gives the first row whose id is not less than the one asked for, so a hit still
    // has to be confirmed. Id 1513 has no row and the search stops at 1515, which differs; an id
    // above 5001 gives `end`, which must be tested before `it` is read.
    if (it == end || it->id != id)
        return std::nullopt;
    return it->text;
}

// An unknown id gives an empty string, so a caller that has to tell it from a text asks
// GrHasString or GrFindString.
std::string GrLoadString(int id)
{
    std::optional<std::string_view> text = GrFindString(id);
    return text ? std::string(*text) : std::string();
}

bool GrHasString(int id)
{
    return GrFindString(id).has_value();
}

// Together with GrStringTableEnd this is a half-open range for walking the rows in rising id
// order; the end pointer must not be read.
const GrStringEntry* GrStringTableBegin()
{
    return std::begin(kStrings);
}

const GrStringEntry* GrStringTableEnd()
{
    return std::end(kStrings);
}

// An unsigned value keeps its bits and is only read as signed, so one of 2^63 or more comes out
// negative. A text has no number and gives 0.
long long GrFormatArg::Signed() const
{
    switch (m_kind) {
    case Kind::Signed:
    case Kind::Character:
        return m_signed;
    case Kind::Unsigned:
        return static_cast<long long>(m_unsigned);
    case Kind::Text:
        break;
    }
    return 0;
}

// A negative value wraps to its 64-bit pattern: -1 becomes 0xFFFFFFFFFFFFFFFF. AppendNumber cuts
// that to the length of the conversion, which is how -1 prints as FFFF under %hX.
unsigned long long GrFormatArg::Unsigned() const
{
    switch (m_kind) {
    case Kind::Signed:
    case Kind::Character:
        return static_cast<unsigned long long>(m_signed);
    case Kind::Unsigned:
        return m_unsigned;
    case Kind::Text:
        break;
    }
    return 0;
}

namespace {

// The result of ParseConversion and the instructions for the two Append functions. GrFormat also
// builds one by listing the values in order, so a new or moved field has to be matched there.
struct Conversion {
    bool leftAlign = false;
    bool zeroPad = false;
    // The least number of characters to write; longer output is not cut.
    size_t width = 0;
    int lengthBits = 32;  // h: 16, none: 32, l/ll: 64 (the 32-bit targets' int and long are both 32 bits)
    char kind = 0;
};

// Parses one conversion after its '%'; returns the characters it used, 0 when it is no conversion.
size_t ParseConversion(std::string_view text, Conversion& c)
{
    // For %04X the text here is 04X: the 0 sets zeroPad, 4 becomes the width, no length letter
    // follows, X is the kind, and the result is 3. When the result is 0, `c` may be partly filled,
    // so the caller must not use it.
    size_t i = 0;
    // Both flags may come in any order and be repeated. Leading zeros end here as flags, so a
    // width read next begins with a digit from 1 to 9.
    for (; i < text.size() && (text[i] == '-' || text[i] == '0'); ++i)
        (text[i] == '-' ? c.leftAlign : c.zeroPad) = true;
    // The limit is applied after each digit, so a long row of digits cannot overflow: 99999 goes
    // 9, 99, 256, 256, 256. It also bounds the padding that a pattern can ask for.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        c.width = std::min<size_t>(c.width * 10 + static_cast<size_t>(text[i] - '0'), 256);
    if (i < text.size() && text[i] == 'h') {
        c.lengthBits = 16;
        ++i;
    } else {
        // Takes l or ll with the same meaning. The length matters for signed output: an unsigned
        // 4294967295 prints as -1 under %i but as 4294967295 under %li, so a 32-bit value meant as
        // negative must arrive already signed.
        for (int n = 0; n < 2 && i < text.size() && text[i] == 'l'; ++n, ++i)
            c.lengthBits = 64;
    }
    // The pattern ended before a kind letter, as in a text that closes with a lone percent sign.
    if (i >= text.size())
        return 0;
    switch (text[i]) {
    case 'd': case 'i': case 'u': case 'x': case 'X': case 'c': case 's':
        c.kind = text[i];
        return i + 1;
    // Anything else, such as a precision point, a plus sign or a floating-point letter, is not
    // supported, and GrFormat then prints the characters as they stand.
    default:
        return 0;
    }
}

// Appends the number for one conversion to `out`, padded to the conversion's width.
void AppendNumber(std::string& out, const Conversion& c, const GrFormatArg* arg)
{
    // A missing argument counts as 0. The mask keeps the low bits of the conversion's length, so
    // -1 prints under %X as FFFFFFFF and not as sixteen digits.
    unsigned long long bits = arg ? arg->Unsigned() : 0;
    if (c.lengthBits == 16)
        bits &= 0xFFFFull;
    else if (c.lengthBits == 32)
        bits &= 0xFFFFFFFFull;
    // Room for the longest result, the 20 decimal digits of a 64-bit value; to_chars writes no
    // closing null, so `end` marks the length.
    char buffer[32];
    char* end = buffer;
    bool negative = false;
    if (c.kind == 'd' || c.kind == 'i') {
        // Signed kinds start again from the argument and not from `bits`, because the narrowing
        // cast must bring the sign back: 65535 under %hi becomes -1, where the masked bits would
        // print 65535.
        long long value = arg ? arg->Signed() : 0;
        if (c.lengthBits == 16)
            value = static_cast<short>(value);
        else if (c.lengthBits == 32)
            value = static_cast<int>(value);
        negative = value < 0;
        // The minus is taken in unsigned arithmetic, since the lowest 64-bit value has no positive
        // counterpart and negating it as signed would overflow. For -5 this gives 5, and the sign
        // is added later with the padding.
        unsigned long long magnitude = negative ? 0ull - static_cast<unsigned long long>(value)
                                                : static_cast<unsigned long long>(value);
        end = std::to_chars(buffer, std::end(buffer), magnitude).ptr;
    } else {
        end = std::to_chars(buffer, std::end(buffer), bits, c.kind == 'u' ? 10 : 16).ptr;
        // to_chars writes hex letters in lower case; 32 is the distance between the cases in ASCII
        // ('a' 97, 'A' 65), and digits pass unchanged.
        if (c.kind == 'X')
            std::transform(buffer, end, buffer, [](char ch) { return ch >= 'a' && ch <= 'f' ? char(ch - 32) : ch; });
    }
    const size_t digits = static_cast<size_t>(end - buffer);
    // The sign counts toward the width. -5 has length 2, so width 4 leaves a padding of 2: "-5  "
    // left aligned, "-005" with zeros, "  -5" otherwise.
    const size_t length = digits + (negative ? 1 : 0);
    const size_t padding = length < c.width ? c.width - length : 0;
    // Tested first, so a minus flag overrides a zero flag; zeros after the digits would change the
    // number.
    if (c.leftAlign) {
        if (negative)
            out += '-';
        out.append(buffer, digits);
        out.append(padding, ' ');
    } else if (c.zeroPad) {
        if (negative)
            out += '-';
        out.append(padding, '0');
        out.append(buffer, digits);
    } else {
        out.append(padding, ' ');
        if (negative)
            out += '-';
        out.append(buffer, digits);
    }
}

// Appends a text piece (a %s or %c conversion) padded to the conversion's width.
void AppendText(std::string& out, const Conversion& c, std::string_view piece)
{
    // Width counts bytes, a piece longer than the width is written whole, and the zero flag has no
    // effect on text, which is padded with blanks.
    const size_t padding = piece.size() < c.width ? c.width - piece.size() : 0;
    if (!c.leftAlign)
        out.append(padding, ' ');
    out.append(piece);
    if (c.leftAlign)
        out.append(padding, ' ');
}

}  // namespace

// Arguments are used strictly in order, one for each conversion, and left-over ones are ignored.
// With the pattern "%04X - %04X" and the values 0 and 255 the result is "0000 - 00FF".
std::string GrFormat(std::string_view pattern, std::initializer_list<GrFormatArg> args)
{
    std::string out;
    out.reserve(pattern.size() + 16);
    const GrFormatArg* next = args.begin();
    size_t i = 0;
    while (i < pattern.size()) {
        // The plain text up to the next conversion goes in one piece.
        const size_t percent = pattern.find('%', i);
        if (percent == std::string_view::npos) {
            out.append(pattern.substr(i));
            break;
        }
        out.append(pattern.substr(i, percent - i));
        i = percent;
        // This test must come before ParseConversion. In "%%d" it writes one percent sign and
        // skips both, leaving d as plain text; otherwise the second sign would start a %d and use
        // up an argument.
        if (i + 1 < pattern.size() && pattern[i + 1] == '%') {
            out += '%';
            i += 2;
            continue;
        }
        Conversion c;
        size_t used = ParseConversion(pattern.substr(i + 1), c);
        // Only the percent sign is written and skipped, so the characters after it are read again
        // as plain text, and no argument is used.
        if (used == 0) {
            out += '%';
            ++i;
            continue;
        }
        // `used` leaves out the percent sign: %04X uses 3 and the position moves on by 4.
        i += used + 1;
        // Once the arguments run out `arg` stays null, and the rest of the conversions still
        // print: numbers as 0, %s and %c as nothing but their padding.
        const GrFormatArg* arg = next != args.end() ? next++ : nullptr;
        if (c.kind == 's') {
            if (arg && arg->IsText()) {
                AppendText(out, c, arg->Text());
            } else if (arg) {
                // A number given for text: its decimal digits, padded as text.
                std::string digits;
                // Width 0 leaves all padding to AppendText, so the width is not applied twice, and
                // 64 bits keep the whole value whatever length letter stood before the s.
                AppendNumber(digits, Conversion{false, false, 0, 64, 'd'}, arg);
                AppendText(out, c, digits);
            } else {
                AppendText(out, c, {});
            }
        } else if (c.kind == 'c') {
            char ch = 0;
            // A flag is needed because a character with code 0 is a real one: it adds a null byte
            // to the result, while a missing argument or an empty text adds none.
            bool present = false;
            if (arg && !arg->IsText()) {
                ch = static_cast<char>(arg->Unsigned());
                present = true;
            } else if (arg && !arg->Text().empty()) {
                ch = arg->Text().front();
                present = true;
            }
            // The view points at the local `ch`, which is enough because AppendText copies the
            // bytes before returning.
            AppendText(out, c, present ? std::string_view(&ch, 1) : std::string_view());
        } else {
            // A text given for a number is treated like a missing argument and prints as 0, at the
            // width asked for.
            AppendNumber(out, c, arg && !arg->IsText() ? arg : nullptr);
        }
    }
    return out;
}
