#pragma once
#include <cstdint>
#include <string>

// The command-line tokenizer: walks over one NUL-terminated text that it does not own (the caller keeps
// it alive) and hands out tokens, quoted tokens, characters and numbers. It never fails: an exhausted
// text gives empty tokens, NUL characters and no number. Copies share the text and copy the position.
class GrParser {
public:
    // The default token delimiters: space, tab, CR, LF.
    static const char* const s_white;

    GrParser() = default;
    explicit GrParser(const char* text) : m_pos(text) {}

    void Set(const char* text) { m_pos = text; }

    // The rest of the text, not yet consumed.
    const char* String() const { return m_pos; }
    bool IsEmpty() const { return *m_pos == '\0'; }
    char PeekChar() const { return *m_pos; }
    // One character forward; the caller tests for the end first.
    void Next() { ++m_pos; }

    // Skips 0x09..0x0D and blanks. A vertical tab or form feed is skipped here but ends no default token.
    void EatWhite();

    // Skips white space, then takes the longest run of characters outside `delimiters` (null: s_white).
    // The delimiter that ends it is not consumed.
    std::string GetToken(const char* delimiters = nullptr);

    // Skips white space; a token in double quotes (which may hold blanks, or be empty, and whose closing
    // quote may be missing at the end of the text) comes without its quotes; otherwise GetToken().
    // Inside the quotes two double quotes in a row stand for one, so any name can be written as a
    // token (GrQuoted writes it so).
    std::string GetQuotedToken();

    // The current character, consumed; NUL at the end, without moving.
    char GetChar();
    // Consumes `c` when it is the current character (no white space is skipped).
    bool GetChar(char c);

    // The one reader of numbers. An unsigned number: "$" or "0x" prefixes, a "." suffix (decimal) and an
    // "h" suffix (hex). Returns the count of digits taken (*value set); 0 when there is no number; -26
    // when a hex digit or prefix stands in a number that its suffix or radix makes decimal; -29 when
    // the number is above `maximum` (it never wraps). On 0 or less the position goes back to the first
    // character after the white space and *value is untouched.
    // With `nameMayFollow` (where a name may stand as well as a number) a number above `maximum` that
    // goes on with a name character is no number (0): deadbeefcafe_count is a name, not too large.
    int GetUnsigned(uint64_t* value, uint64_t maximum, int radix, bool leadingDigitRequired,
                    bool nameMayFollow = false);
    // GetUnsigned up to 2^32 - 1.
    int GetUINT(unsigned* value, int radix, bool leadingDigitRequired);

    // An optional '-' (white space allowed before and after it), then GetUnsigned within the range of
    // an int (-29 outside it). Returns GetUnsigned's result, plus one for a minus sign; on 0 or less
    // the position goes back to before the minus sign.
    int GetInteger(int* value, int radix, bool leadingDigitRequired);

    // A character that may stand in a symbol's name after its first: a letter, a digit, $ ? _ or the
    // # of a scope.
    static bool IsNameCharacter(char c);

private:
    const char* m_pos = nullptr;
};

// `text` as one quoted token that GetQuotedToken reads back unchanged: in double quotes, with each
// double quote inside it doubled. A name holding a quote or a blank thus stays one argument.
std::string GrQuoted(const std::string& text);
