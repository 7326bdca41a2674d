#include <gtest/gtest.h>

#include <string>

#include "debugger/app/frame/DOpenFileRoute.h"
#include "debugger/app/dialogs/DebuggerFileDialogs.h"
#include "grlib/GrProfileStore.h"
#include "grlib/GrStrings.h"

namespace {

struct RouteCase {
    std::string name;
    int commandId;
    std::string quoted;
    std::string folder;
};

class OpenFileRouteTable : public ::testing::TestWithParam<RouteCase> {
protected:
    void SetUp() override { GrProfileStore::SetCurrent(&profile); }
    void TearDown() override { GrProfileStore::SetCurrent(nullptr); }
    GrMemoryProfileStore profile;
};

TEST_P(OpenFileRouteTable, Routes)
{
    DebuggerFileDialogs dialogs;
    const RouteCase& c = GetParam();
    const DOpenFileRoute route = DOpenFileRoute::For(c.name, dialogs.Spec("LoadSpec"), dialogs.Spec("PlaySpec"));
    EXPECT_EQ(route.commandId, c.commandId);
    EXPECT_EQ(route.quoted, c.quoted);
    EXPECT_EQ(route.folder, c.folder);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OpenFileRouteTable,
    ::testing::Values(RouteCase{"/home/u/prog.hex", StrId::Load, "\"/home/u/prog.hex\"", ""},
                      RouteCase{"\"/home/u/my prog.HEX\"", StrId::Load, "\"/home/u/my prog.HEX\"", ""},
                      RouteCase{"/home/u/run.dbr", StrId::Play, "\"/home/u/run.dbr\"", "/home/u/"},
                      RouteCase{"/home/u/RUN.DBR", StrId::Play, "\"/home/u/RUN.DBR\"", "/home/u/"},
                      RouteCase{"notes.txt", StrId::View, "\"notes.txt\"", ""},
                      // Quotes are stripped only as a matching pair.
                      RouteCase{"\"", 0, "", ""}, RouteCase{"\"abc", 0, "", ""}, RouteCase{"\"\"", 0, "", ""},
                      RouteCase{"abc\"", StrId::View, "\"abc\"\"", ""}, RouteCase{"", 0, "", ""}));

}  // namespace
