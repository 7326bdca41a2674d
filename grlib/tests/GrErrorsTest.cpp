/*
 * Pins the error messages word for word, and with them which codes have a message at all.
 * GrErrorStringId maps a negative code to a string id, while a positive code is taken as a string
 * id already; a code that leads to no string gets a fallback text with its number. The table runs
 * GrErrorMessage over both kinds, and a sweep over -1 to -200 checks the limits of the ranges
 * through GrErrorHasText.
 */
#include "grlib/GrErrors.h"

#include "grlib/GrStrings.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// One code with its argument and the full message. IEEE-695 error with "4711" must end in "offset
// 4711", so the argument has replaced the placeholder in the text.
struct MessageCase {
    const char* name;
    int code;
    // Inserted as plain data. An argument such as "%s%i%n.dbr" has to appear unchanged; using it
    // as a format would read arguments that were not passed. Texts without a placeholder ignore
    // it.
    const char* argument;
    // Compared as a whole, so double blanks inside the texts matter and tidying them up fails the
    // test.
    const char* message;
};

// The last rows cover codes without a text. Small ones such as -1 and -2 must give the numeric
// fallback and not some unrelated string, and INT_MIN is there because its negation does not fit
// in an int.
const MessageCase kMessageCases[] = {
    {"fatal error", GrError::FatalError, "", "Fatal error"},
    {"quit has a text though it is never shown", GrError::Quit, "", "Quit"},
    {"file name fills %s", GrError::CannotOpenFile, "blink.ihx",
     "Cannot open file blink.ihx. This may indicate that the file does not exist, or that it is locked or open "
     "by another application."},
    {"unknown command", GrError::UnknownCommand, "", "Unknown command"},
    {"nesting", GrError::NestingTooDeep, "", "Command file nesting too deep"},
    {"aborted", GrError::Aborted, "", "Operation aborted by user"},
    {"illegal digit", GrError::IllegalDigit, "",
     "Illegal digit: a character was encountered during numeric conversion which is not legal in the current "
     "radix."},
    {"double blank kept", GrError::ValueTooLarge, "",
     "The specified value is too large for the intended purpose.  For example, a value larger than 0xFF "
     "specified as an argument to an assembly instruction which expects a byte value."},
    {"bad response", GrError::BadResponse, "",
     "The target has responded to a request with an incorrect response.  This may indicate that the target has "
     "unexpectedly been reset, or is otherwise confused."},
    {"double blank inside a sentence", GrError::ZeroSizeVariable, "",
     "An attempt was made to EDIT or WATCH a variable whose size is declared as zero bytes.  Such variables "
     "cannot be  displayed."},
    {"dummy target", GrError::NotASimulator, "",
     "Debrix is a remote debugger, not a simulator. The 'Dummy Target' performs memory simulation only: it will "
     "not execute processor instructions.  It is intended only to give a 'look and feel' demonstration of "
     "Debrix."},
    {"not supported", GrError::NotSupported, "", "Function is not supported by target or communications protocol."},
    {"address argument", GrError::BreakpointUpdateFailedAt, "0:1234",
     "Breakpoint insertion or removal failed at address 0:1234.  Memory may be corrupted."},
    {"offset argument", GrError::Ieee695Error, "4711", "Error in IEEE-695 file at offset 4711"},
    {"whole message is the argument", GrError::TextMessage, "Target said no", "Target said no"},
    {"number argument", GrError::HardwareBreakpointLimit, "2",
     "Breakpoint insertion failed: limited to 2 hardware breakpoint(s)"},
    {"last code with a text", GrError::HaltedBeforeStart, "", "The target was halted before it started."},
    {"text without %s ignores the argument", GrError::NoSuchRegister, "ignored", "No such register"},
    {"argument holding %s stays literal", GrError::CannotOpenFile, "%s%i%n.dbr",
     "Cannot open file %s%i%n.dbr. This may indicate that the file does not exist, or that it is locked or open "
     "by another application."},
    {"argument holding %s as the whole message", GrError::TextMessage, "100% %s %i", "100% %s %i"},
    {"positive code is a string id", GrError::UnknownCommandMessage, "x", "Unknown command"},
    {"positive id of another message keeps its %i", StrId::LineInFile, "a.dbr", "Line %i%c in a.dbr"},
    {"negative value", GrError::NegativeValue, "",
     "The specified value is negative.  A size, count or time cannot be less than zero."},
    {"code without a text", -100, "", "Unknown error with numerical value -100"},
    {"-1 is no fallback text with a file name", -1, "x.dbr", "Unknown error with numerical value -1"},
    {"-2 is not the command separator", -2, "", "Unknown error with numerical value -2"},
    {"codes -3 to -6 have no text", -5, "file", "Unknown error with numerical value -5"},
    {"gap between the two ranges", -32, "", "Unknown error with numerical value -32"},
    {"code beyond the table", -153, "", "Unknown error with numerical value -153"},
    {"positive code that names no string", 2999, "", "Unknown error with numerical value 2999"},
    {"most negative code", INT_MIN, "", "Unknown error with numerical value -2147483648"},
};

TEST(GrErrorMessage, TextsArgumentsAndFallback)
{
    for (const MessageCase& c : kMessageCases) {
        SCOPED_TRACE(c.name);
        // A positive id yields that string with only %s filled in: LineInFile with "a.dbr" gives
        // "Line %i%c in a.dbr", its other placeholders left for the caller.
        EXPECT_EQ(GrErrorMessage(c.code, c.argument), c.message);
    }
}

TEST(GrErrorMessage, EveryErrorRangeHasItsTextsAndNoOthers)
{
    // n is the code without its sign, so a failure traced as 32 concerns code -32.
    for (int n = 1; n <= 200; ++n) {
        SCOPED_TRACE(n);
        // Texts exist for -7 to -31 and for -101 to -152, with nothing between. A new code at
        // either edge needs these limits moved as well, or the sweep fails.
        const bool expected = (n >= 7 && n <= 31) || (n >= 101 && n <= 152);
        EXPECT_EQ(GrErrorHasText(-n), expected);
    }
    // A negative code is subtracted from 3000, so -21 gives 3021. A positive one comes back
    // unchanged.
    EXPECT_EQ(GrErrorStringId(-21), 3021);
    EXPECT_EQ(GrErrorStringId(3019), 3019);
}

}  // namespace
