#pragma once
#include <cstdint>
#include <string>

#include "debugger/symbols/DTypeTable.h"

class DParser;

// A value of a type of the table as text and back: the formatting and parsing of typed values in
// the target's byte order, by the table's types and the data conventions it reads.
class DTypeValues {
public:
    explicit DTypeValues(const DTypeTable& table) : m_table(table) {}

    // `available` is the number of bytes at `bytes`: an element needing more is never touched
    // (shown as "??", refused with -27 when parsed).
    std::string ValueText(const uint8_t* bytes, int available, int type) const;
    int ParseValue(DParser& parser, uint8_t* bytes, int available, int type) const;
    // Bytes a scalar of this type reads and writes; 0 for types that are not scalars.
    int ScalarBytes(int type) const;

private:
    const DTypeTable& m_table;
};
