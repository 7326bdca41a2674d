/*
 * Turns the text of a type expression into the index of a record in a type table. One pass
 * collects the pointer marks, the base type, the dimensions and the bit-field part; after that the
 * records are derived from the base outward. A base in parentheses goes through the same routine
 * on a copy of its text. Define lets the table add missing records, LookUp searches for existing
 * ones. An error while building does not take back records that were already derived.
 */
#include "debugger/symbols/DTypeExpression.h"

#include <cctype>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "debugger/core/DDataInfo.h"
#include "debugger/core/DParser.h"
#include "grlib/GrAscii.h"
#include "grlib/GrErrors.h"

namespace {

// Parenthesised type expressions nest no deeper than this: text is input, the stack is not.
constexpr int kMaxTypeNesting = 16;

}  // namespace

// The table goes in twice, once to read and once to extend; the non-null second argument selects
// building.
int DTypeExpression::Define(DTypeTable& table, DParser& parser, int* type)
{
    DTypeExpression expression(table, &table);
    return expression.Parse(parser, type, 0);
}

// The null building table keeps every path in Parse on searching, which is why a const table is
// enough.
int DTypeExpression::LookUp(const DTypeTable& table, DParser& parser, int* type)
{
    DTypeExpression expression(table, nullptr);
    return expression.Parse(parser, type, 0);
}

// *X08[4] gives one pointer mark, base X08 and dimension 4, and becomes an array of 4 pointers; a
// pointer to an array needs *(X08[4]). Text left after the expression is not an error here, so a
// caller that wants the whole text used must check the parser. *type is set on success alone.
int DTypeExpression::Parse(DParser& parser, int* type, int nesting)
{
    const bool lookupOnly = m_mode == Mode::LookUpOnly;
    // The outermost expression has nesting 0, so 16 levels of parentheses still parse and the 17th
    // fails.
    if (nesting > kMaxTypeNesting)
        return GrError::IllegalValue;
    const DDataInfo& dataInfo = m_table.DataInfo();
    parser.EatWhite();
    parser.GetChar('%');

    // Pointer marks: the size mark before the k-th '*' from the left sizes the k-th pointer counted
    // from the outside, as TypeName writes them; a memory mark ("^d": page d, "^?": the tag byte
    // says, "^p": the target's paged memory) gives the memory it points into.
    std::vector<int> pointerSizes;
    std::vector<int> pointerPages;
    int pendingSize = dataInfo.pointerSize;
    int pendingPage = TypeRecord::kOwnPage;
    // Size and memory marks wait for the next '*', which takes them and sets both back to the
    // defaults. In <** the left pointer is small and the right one has the default size.
    for (;;) {
        const char c = parser.PeekChar();
        if (c == '*') {
            parser.Next();
            if (static_cast<int>(pointerSizes.size()) >= DTypeTable::kMaxPointerLevels)
                return GrError::TooManyPointerLevels;
            pointerSizes.push_back(pendingSize);
            pointerPages.push_back(pendingPage);
            pendingSize = dataInfo.pointerSize;
            pendingPage = TypeRecord::kOwnPage;
        } else if (c == '^') {
            parser.Next();
            if (parser.GetChar('?')) {
                pendingPage = TypeRecord::kTaggedPage;
                continue;
            }
            if (parser.GetChar('p')) {
                pendingPage = TypeRecord::kPagedPage;
                continue;
            }
            int page = 0;
            int digits = 0;
            // Four digits at most keep the page within 0xFFFF; ^1f gives 1, then 1*16+15 = 31.
            for (char d = parser.PeekChar(); std::isxdigit(static_cast<unsigned char>(d)) && digits < 4;
                 d = parser.PeekChar(), ++digits) {
                parser.Next();
                page = page * 16 + (std::isdigit(static_cast<unsigned char>(d)) ? d - '0' : GrAsciiLower(d) - 'a' + 10);
            }
            if (digits == 0)
                return GrError::IllegalDigit;
            pendingPage = page;
        } else if (c == '<') {
            parser.Next();
            pendingSize = dataInfo.smallPointerSize;
        } else if (c == '>') {
            parser.Next();
            pendingSize = dataInfo.largePointerSize;
        } else {
            break;
        }
    }

    int base = -1;
    if (parser.PeekChar() == '(') {
        parser.Next();
        // Finds the matching parenthesis by counting levels, so inner pairs are passed over. The
        // text between gets its own parser and cannot read beyond it.
        const char* start = parser.String();
        int level = 1;
        const char* p = start;
        for (; *p; ++p) {
            if (*p == '(')
                ++level;
            else if (*p == ')' && --level == 0)
                break;
        }
        // The scan also stops at the end of the text, which means the closing parenthesis is
        // missing.
        if (*p != ')')
            return GrError::OperandMissing;
        const std::string inner(start, p);
        parser.Set(p + 1);
        DParser innerParser(inner.c_str(), parser.LeadingDigitRequired());
        if (int rc = Parse(innerParser, &base, nesting + 1); rc < 0)
            return rc;
    } else {
        const std::string name = parser.GetToken(DTypeTable::kTypeNameEnd);
        if (name.empty())
            return GrError::NoSuchDataType;
        parser.EatWhite();
        base = m_table.FindTopLevel(name);
        if (base < 0)
            return GrError::NoSuchDataType;
    }

    std::vector<int> dimensions;
    while (parser.PeekChar() == '[') {
        parser.Next();
        if (static_cast<int>(dimensions.size()) >= DTypeTable::kMaxDimensions)
            return GrError::TooManyArrayDimensions;
        int count = 0;
        if (int rc = parser.GetInteger(&count, 10); rc < 0)
            return rc;
        if (count < 0)
            return GrError::IllegalValue;
        parser.EatWhite();
        if (!parser.GetChar(']'))
            return GrError::IllegalDigit;
        dimensions.push_back(count);
    }

    int bitCount = 0;
    int firstBit = 0;
    bool isBitField = false;
    if (parser.GetChar(':')) {
        isBitField = true;
        if (int rc = parser.GetInteger(&bitCount, 10); rc < 0)
            return rc;
        if (!parser.GetChar('@'))
            return GrError::OperandMissing;
        if (int rc = parser.GetInteger(&firstBit, 10); rc < 0)
            return rc;
    }

    // Build from the inside out: the innermost pointer first.
    int current = base;
    auto derive = [&](int typeClass, int derivedBase, int count, int size,
                      int targetPage = TypeRecord::kOwnPage) -> int {
        if (!lookupOnly)
            return m_building->MakeDerived(typeClass, derivedBase, count, size, targetPage);
        // A derived record is appended after its base, so nothing before the base can match. The
        // fields compared are those MakeDerived compares, so that both modes find the same record.
        const int from = (typeClass == DTypeTable::SignedBits || typeClass == DTypeTable::UnsignedBits) ? 0 : derivedBase;
        for (int i = from < 0 ? 0 : from; i < m_table.Count(); ++i) {
            const TypeRecord& r = *m_table.GetType(i);
            if (r.typeClass == typeClass && r.nest == DTypeTable::kNoLevel && r.index == derivedBase && r.size == size &&
                r.count == count && r.targetPage == targetPage)
                return i;
        }
        return GrError::NoSuchDataType;
    };
    // Counts down because the rightmost mark is the innermost pointer: <*>*X08 first derives the
    // large pointer to X08, then the small pointer to that.
    for (size_t level = pointerSizes.size(); level-- > 0;) {
        const int size = pointerSizes[level];
        if (size < 1 || size > 4)
            return GrError::IllegalValue;
        current = derive(DTypeTable::Pointer, current, 1, size, pointerPages[level]);
        if (current < 0)
            return current;
    }
    // The last dimension is the innermost: X08[2][3] derives an array of 3 with size 3, then an
    // array of 2 of those with size 6.
    for (auto count = dimensions.rbegin(); count != dimensions.rend(); ++count) {
        const int elementSize = m_table.GetType(current)->size;
        // MakeArray's limit is tested here again because derive goes straight to MakeDerived. An
        // element size of 0 must skip the division.
        if (elementSize > 0 && *count > INT_MAX / elementSize)
            return GrError::IllegalValue;
        current = derive(DTypeTable::Array, current, *count, *count * elementSize);
        if (current < 0)
            return current;
    }
    if (isBitField) {
        // The range can be tested only now that the container is known: U08:3@5 ends at bit 8 and
        // fits, U08:3@6 would need 9. The 64-bit sum cannot overflow for a huge first bit.
        const int size = m_table.GetType(current)->size;
        if (size < 1 || size > 4 || bitCount < 1 || bitCount > 32 || firstBit < 0 ||
            static_cast<int64_t>(firstBit) + bitCount > size * 8)
            return GrError::IllegalValue;
        if (lookupOnly) {
            // The choice of class must stay the same as in MakeBitField, or a lookup would miss
            // fields that Define has made.
            const bool isUnsigned = current == DTypeTable::U08 || current == DTypeTable::U16 || current == DTypeTable::U32 ||
                                    current == DTypeTable::U24;
            current = derive(isUnsigned ? DTypeTable::UnsignedBits : DTypeTable::SignedBits, firstBit, bitCount, size);
        } else {
            current = m_building->MakeBitField(bitCount, firstBit, current);
        }
        if (current < 0)
            return current;
    }
    *type = current;
    return 0;
}
