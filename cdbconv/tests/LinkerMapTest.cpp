// Symbol values read from sdcc's linker map.
#include "cdbconv/LinkerMap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <sstream>

namespace {

// Feeds small linker map texts from a table to FindLinkerMapValue, each time asking for _bp, and
// compares the answer with the row's expected value. An empty optional stands for a name that must
// not be found.
struct MapCase {
    const char* name;
    const char* mapText;
    std::optional<uint32_t> value;
};

// The number wanted is the one just before the name: in the row with several pairs, 0008 goes with
// _bp_old and 0009 with _bp, so 9 is expected.
const MapCase kMapCases[] = {
    {"wide form with the module column",
     "Area                                    Addr        Size        Decimal Bytes (Attributes)\n"
     "DSEG                                00000000    00000080 =         128. bytes (REL,CON)\n"
     "\n"
     "      Value  Global                              Global Defined In Module\n"
     "      -----  --------------------------------   ------------------------\n"
     "     00000008  _bp                                _bp\n",
     0x08},
    {"narrow form", "      Value  Global\n   0021  _bp\n", 0x21},
    {"area letter before the value", "C:   0000011E  __sdcc_external_startup\nC:   0000003A  _bp\n", 0x3A},
    {"CR LF line ends", "     0000001C  _bp   _bp\r\n", 0x1C},
    {"several pairs on one line", "   0008  _bp_old   0009  _bp   000A  _x\n", 0x09},
    {"a longer name is another symbol", "     00000008  _bp_save   mod\n", std::nullopt},
    {"only the module column names it", "                                          [ _bp.rel ]\n"
                                        "     00000100  _other                             _bp\n",
     std::nullopt},
    {"not in the map", "     00000008  _main   prog\n", std::nullopt},
    {"empty map", "", std::nullopt},
};

TEST(LinkerMap, FindsTheValueWrittenBeforeTheName)
{
    for (const MapCase& c : kMapCases) {
        // A mismatch does not end the loop, so the trace is what tells which row failed.
        SCOPED_TRACE(c.name);
        std::istringstream map(c.mapText);
        EXPECT_EQ(FindLinkerMapValue(map, "_bp"), c.value);
    }
}

} // namespace
