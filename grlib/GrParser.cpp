/*
 * Scans NUL-terminated command text through one cursor, m_pos, that advances past whatever is
 * accepted. GetUINT and GetInteger set a range and leave the digits to GetUnsigned. A positive
 * result from these counts the characters that made up the value, without prefix or suffix; with 0
 * or an error the cursor goes back to the number's start and the value stays unset. GrQuoted
 * produces the form that GetQuotedToken reads back.
 */
#include "grlib/GrParser.h"

#include <cstring>

#include "grlib/GrErrors.h"

const char* const GrParser::s_white = " \t\r\n";

namespace {

bool IsWhite(char c)
{
    // The range from tab to carriage return includes vertical tab and form feed, which s_white
    // lacks: they are skipped before a token but don't end one.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool IsDecimalDigit(char c)
{
    return c >= '0' && c <= '9';
}

}  // namespace

void GrParser::EatWhite()
{
    while (IsWhite(*m_pos))
        ++m_pos;
}

std::string GrParser::GetToken(const char* delimiters)
{
    EatWhite();
    // The delimiter itself stays unread, so a token is empty when the cursor already stands on one
    // or at the end.
    size_t length = std::strcspn(m_pos, delimiters ? delimiters : s_white);
    std::string token(m_pos, length);
    m_pos += length;
    return token;
}

std::string GrParser::GetQuotedToken()
{
    EatWhite();
    if (*m_pos != '"')
        return GetToken();
    ++m_pos;
    std::string token;
    // Each pass copies up to the next quote or the end. For "a""b" the first pass takes a, the
    // doubled quote adds one quote, and the second pass takes b. Without a closing quote the token
    // runs to the end of the text.
    for (;;) {
        const char* start = m_pos;
        while (*m_pos != '\0' && *m_pos != '"')
            ++m_pos;
        token.append(start, static_cast<size_t>(m_pos - start));
        if (*m_pos == '"')
            ++m_pos;
        if (*m_pos != '"')
            return token;
        // A doubled quote: one quote of the token, and the token goes on.
        token += '"';
        ++m_pos;
    }
}

std::string GrQuoted(const std::string& text)
{
    std::string quoted(1, '"');
    quoted.reserve(text.size() + 2);
    for (const char c : text) {
        quoted += c;
        if (c == '"')
            quoted += '"';
    }
    quoted += '"';
    return quoted;
}

char GrParser::GetChar()
{
    // The cursor stays on the NUL, so further calls at the end keep returning it.
    char c = *m_pos;
    if (c != '\0')
        ++m_pos;
    return c;
}

bool GrParser::GetChar(char c)
{
    // A NUL never matches: consuming it would run past the end of the text.
    if (c == '\0' || *m_pos != c)
        return false;
    ++m_pos;
    return true;
}

int GrParser::GetUINT(unsigned* value, int radix, bool leadingDigitRequired)
{
    uint64_t number = 0;
    const int outcome = GetUnsigned(&number, UINT32_MAX, radix, leadingDigitRequired);
    if (outcome > 0)
        *value = static_cast<unsigned>(number);
    return outcome;
}

bool GrParser::IsNameCharacter(char c)
{
    return IsDecimalDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '$' || c == '?' ||
           c == '_' || c == '#';
}

int GrParser::GetUnsigned(uint64_t* value, uint64_t maximum, int radix, bool leadingDigitRequired,
                          bool nameMayFollow)
{
    EatWhite();
    const char* restorePoint = m_pos;
    // Set by a prefix or a letter digit and kept when the digits are read again, so that a clash
    // with radix 10 shows at the end.
    bool hexSeen = false;
    bool startsWithDecimalDigit = false;

    if (*m_pos == '$') {
        ++m_pos;
        radix = 16;
        leadingDigitRequired = false;
        hexSeen = true;
    } else if (m_pos[0] == '0' && (m_pos[1] == 'x' || m_pos[1] == 'X')) {
        m_pos += 2;
        radix = 16;
        leadingDigitRequired = false;
        hexSeen = true;
    }

    // A letter may open the number only in a radix above 10 with no leading digit required. A lone
    // "$" passes here, finds no digits and ends with outcome 0.
    if (!IsDecimalDigit(*m_pos) && !(radix > 10 && !leadingDigitRequired)) {
        m_pos = restorePoint;
        return 0;
    }

    const char* firstDigit = m_pos;
    int count = 0;
    uint64_t result = 0;
    bool overflowed = false;
    for (;;) {
        char c = *m_pos;
        unsigned digit = 0;
        if (IsDecimalDigit(c)) {
            digit = static_cast<unsigned>(c - '0');
            if (count == 0)
                startsWithDecimalDigit = true;
        } else if (c >= 'A' && c <= 'F') {
            digit = static_cast<unsigned>(c - 'A' + 10);
            hexSeen = true;
        } else if (c >= 'a' && c <= 'f') {
            digit = static_cast<unsigned>(c - 'a' + 10);
            hexSeen = true;
        } else if (c == '.' && count > 0) {
            if (radix == 10) {
                ++m_pos;
                break;
            }
            // With radix 16, "10." is first read as 16, then again as 10. The second pass meets
            // the same suffix with its radix already set and stops, so there is no endless loop.
            radix = 10;  // the suffix decides the radix: read the digits again
            m_pos = firstDigit;
            count = 0;
            result = 0;
            overflowed = false;
            continue;
        } else if ((c == 'h' || c == 'H') && count > 0) {
            if (radix == 16) {
                ++m_pos;
                break;
            }
            // In radix 10, "12h" is read again as 18. The overflow flag is cleared as well, since
            // it belonged to the old radix.
            radix = 16;
            m_pos = firstDigit;
            count = 0;
            result = 0;
            overflowed = false;
            continue;
        } else {
            break;
        }
        // Digits are not checked against the radix ("19" in radix 8 is 17). A number beyond 64 bits
        // is past every range; it is refused below, never wrapped.
        if (result > (UINT64_MAX - digit) / static_cast<unsigned>(radix))
            overflowed = true;
        // This may wrap once overflowed is set, but the flag then keeps the result from being
        // stored.
        result = result * static_cast<unsigned>(radix) + digit;
        ++count;
        ++m_pos;
    }

    int outcome = count;
    // In radix 10, "1A" gives -26 because it began as a number; "FF." read first in radix 16 gives
    // 0, as it may be a word.
    if (hexSeen && radix == 10)
        outcome = startsWithDecimalDigit ? -26 : 0;
    else if ((overflowed || result > maximum) && nameMayFollow && IsNameCharacter(*m_pos))
        outcome = 0;  // the start of a name that reads like a number, not a number too large
    else if (overflowed || result > maximum)
        outcome = GrError::ValueTooLarge;
    if (outcome <= 0) {
        m_pos = restorePoint;
        return outcome;
    }
    *value = result;
    return outcome;
}

int GrParser::GetInteger(int* value, int radix, bool leadingDigitRequired)
{
    EatWhite();
    // Taken before the sign because GetUnsigned can only return to the point after it; a "-"
    // without a number must be given back here. Blanks after the sign are skipped, so "- 5" is -5.
    const char* beforeSign = m_pos;
    const bool negative = GetChar('-');
    // The magnitude of INT_MIN is one more than INT_MAX.
    const uint64_t maximum = negative ? uint64_t{1} << 31 : (uint64_t{1} << 31) - 1;
    // Kept in 64 bits so that 2147483648 can be negated before it is narrowed to int.
    uint64_t magnitude = 0;
    const int outcome = GetUnsigned(&magnitude, maximum, radix, leadingDigitRequired);
    if (outcome <= 0) {
        m_pos = beforeSign;
        return outcome;
    }
    *value = negative ? static_cast<int>(-static_cast<int64_t>(magnitude)) : static_cast<int>(magnitude);
    // The sign counts as a character: "-12" returns 3.
    return outcome + (negative ? 1 : 0);
}
