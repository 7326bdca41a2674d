#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "debugger/core/TypedValue.h"
#include "debugger/core/MappedAddress.h"
#include "grlib/GrParser.h"

class CommandContext;

struct FileCloser {
    void operator()(std::FILE* file) const
    {
        if (file)
            std::fclose(file);
    }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// The reader of command arguments: numbers under the radix and leading-digit rules, booleans,
// symbol names, files, and expressions whose terms are joined by & * + - / | strictly left to right.
// Symbols, registers and types are looked up through CurrentParserLookup().
class DParser : public GrParser {
public:
    // Radix 16; the leading-digit rule of the current data info.
    DParser();
    explicit DParser(const char* text);
    DParser(const char* text, bool leadingDigitRequired);

    int Radix() const { return m_radix; }
    void SetRadix(int radix) { m_radix = radix; }
    bool LeadingDigitRequired() const { return m_leadingDigitRequired; }
    void SetLeadingDigitRequired(bool required) { m_leadingDigitRequired = required; }

    using GrParser::GetInteger;
    using GrParser::GetUINT;

    // 0 or 1, read in radix 10: 0, -23 without a number, -26 for another value.
    int GetBoolean(bool* out);
    // Radix 0 means the user's entry radix. 0, -23 without a number, or the reader's error;
    // white space after the number is skipped.
    int GetUINT(unsigned* out, int radix);
    int GetInteger(int* out, int radix);
    // An address expression with numbers in `radix` (0: the entry radix); stores the address part.
    int GetExpr(unsigned* out, int radix);
    // A byte count: an expression as GetExpr reads it, except that it is worked out exactly, in 64
    // bits, not cut to the address width: the size of the whole address space (10000, or FFFF+1, on a
    // 16-bit target) covers it, and 1-2+3 is 2. A value below zero gives -28, one above the whole
    // space -29, as does a number or a result beyond 64 bits.
    int GetSize(unsigned* out, int radix);
    // An address expression in the parser's own radix; stores the address part.
    int GetTargetAddress(unsigned* out);
    // An address expression; the page survives only inside the mapped window.
    int GetMappedAddress(MappedAddress* out);
    int GetRawMappedAddress(MappedAddress* out);
    // The expression reader. With addressOnly registers resolve to their contents and a register
    // variable is refused (-147). White space after the expression is skipped.
    int GetTypedValue(TypedValue* value, bool addressOnly);

    // After a term failed with -106 (no such symbol): what to tell the user when the missing name is
    // only hex digits, which the leading-digit rule made a name rather than a number ("F8 is read as
    // a name ...: a hex number needs a leading digit (0F8)."); "" otherwise.
    std::string UnknownNameHint() const;
    // What the expressions read meant where it is not what it looks like, for the status bar: a
    // symbol of another memory whose page an explicit page replaced ("0:F0 is the symbol F0 (B:00D5)
    // with its page replaced: 0:00D5"). The last such term read; "" when there was none.
    const std::string& PageReplacedNote() const { return m_pageReplacedNote; }

    // The next blank-separated token, checked against the naming rules; on failure the position
    // goes back to where the token began.
    int GetValidSymbolName(std::string& name);

    // Opens the file named by the next (quoted) token. mode: "r" or "w", optionally with "b".
    // -16 when no text is left; -10 when it cannot be opened, after storing the name as the
    // message argument of the error text.
    int OpenFile(FileHandle& file, const char* mode, std::string& name, std::string& messageArgument);
    // The same; a file to read that is not found is looked for beside the playing command file
    // (CommandContext::BesidePlayingFile), and `name` then becomes the path it was found at.
    int OpenFile(FileHandle& file, const char* mode, std::string& name, CommandContext& frame);

protected:
    int GetTerm(TypedValue* value, bool addressOnly);

private:
    // The expression reader behind GetTypedValue and GetSize. With `exact` the expression is also
    // worked out exactly (numbers up to 2^63 - 1, the address of any other term) into *exact;
    // without it a number above 2^32 - 1 is refused. Nothing wraps at 2^32 or 2^64: too large a
    // number or result gives -29.
    int ReadExpression(TypedValue* value, bool addressOnly, int64_t* exact);
    // One term. After an operator the term must follow at once: a blank there would take the next
    // argument into the expression (1+ B), so it gives -23.
    int ReadTerm(TypedValue* value, bool addressOnly, int64_t* exact, bool afterOperator);
    // The operator between two terms of an expression, taken: '\0' where the expression ends (the
    // line's end, or a blank, which is taken too); UnknownOperator for any other character.
    int NextOperator(char& op);
    // True when only line-end characters are left: a CR before the end of a line is no argument.
    bool AtLineEnd() const;
    const char* SymbolDelimiters() const;

    int m_radix = 16;
    bool m_leadingDigitRequired = false;
    // The name of the last term that was no symbol, when it is only hex digits read under the
    // leading-digit rule; else "".
    std::string m_unknownName;
    std::string m_pageReplacedNote;
};

// The user's entry radix: that of the current data info, 16 without one.
int EntryRadix();

// A region of `size` bytes from `start` that ends inside the address space: 0, or -29 when it would
// run past the top of memory (the address mask) and wrap round to its bottom.
int CheckAddressRange(const MappedAddress& start, uint64_t size);
