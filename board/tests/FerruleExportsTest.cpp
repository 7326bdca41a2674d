// The built library exports its 13 C functions and nothing else.
#include <set>
#include <sstream>

#include "FerruleTestSupport.h"

namespace board::testing {
namespace {

// Compares names only, as a set, so the order in which nm lists the symbols does not matter.
TEST(FerruleLibrary, ExportsExactlyItsThirteenFunctions)
{
    if (!HasProgram("nm"))
        GTEST_SKIP() << "nm is not installed (Debian package binutils)";
    const std::string library = std::string(DEBRIX_BIN_DIR) + "/libferrule.so";
    // -D lists the dynamic symbols, the ones other programs can link against. --defined-only drops
    // what the library imports, which would otherwise appear as surplus names.
    const CommandResult listed = RunCommand("nm -D --defined-only '" + library + "'");
    ASSERT_EQ(listed.exitStatus, 0) << library;

    // Lines read "<value> <type> <name>".
    std::set<std::string> names;
    std::istringstream lines(listed.output);
    std::string line;
    while (std::getline(lines, line)) {
        // A line with fewer than three fields fails the test instead of being skipped, so no
        // symbol can slip past the comparison.
        std::istringstream fields(line);
        std::string value, type, name;
        if (fields >> value >> type >> name)
            names.insert(name);
        else if (!line.empty())
            ADD_FAILURE() << "unexpected line: " << line;
    }
    const std::set<std::string> expected = {"setCallback", "set_delay", "get_delay",   "reset",     "read_ram",
                                            "write_ram",   "read_file", "write_file",  "get_version", "get_bufsize",
                                            "get_chsum",   "get_LastError", "set_Port"};
    // Equality works in both directions: a lost function fails the test just as an additional
    // export does.
    EXPECT_EQ(names, expected);
}

}  // namespace
}  // namespace board::testing
