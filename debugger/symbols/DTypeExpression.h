#pragma once

#include "debugger/symbols/DTypeTable.h"

class DParser;

// The type-expression parser over a type table: [%] pointer marks ('<' and '>' size the next one),
// a base name or a parenthesised expression, [dimensions], and :bits@first for a bit field. The
// pointer marks size the pointers from the outside in, as DTypeTable::TypeName writes them.
class DTypeExpression {
public:
    // Reads the expression at the parser, adding the derived types it needs to the table. 0 with the
    // index in *type, or an error.
    static int Define(DTypeTable& table, DParser& parser, int* type);
    // The same without changing the table: -120 when a derived type the expression needs is missing.
    static int LookUp(const DTypeTable& table, DParser& parser, int* type);

private:
    enum class Mode { Define, LookUpOnly };

    DTypeExpression(const DTypeTable& table, DTypeTable* building)
        : m_table(table), m_building(building), m_mode(building ? Mode::Define : Mode::LookUpOnly)
    {
    }
    // `nesting`: the depth of parenthesised expressions around this one.
    int Parse(DParser& parser, int* type, int nesting);

    const DTypeTable& m_table;
    // The table that takes new derived types; null when looking up only.
    DTypeTable* m_building;
    Mode m_mode;
};
