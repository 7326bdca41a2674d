// Names match alike whatever the locale: under a Turkish locale the C library turns "i" into a
// dotted capital I and "I" into a dotless small i, which no command, option or register name means.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "debugger/app/frame/DCommandHistory.h"
#include "debugger/app/frame/DStartupCommandLine.h"
#include "debugger/app/commands/DCommandTable.h"
#include "grlib/GrStrings.h"

namespace {

namespace fs = std::filesystem;

class TurkishLocale : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_folder = fs::temp_directory_path() / ("turkish-locale-" + std::to_string(::getpid()));
        fs::create_directories(m_folder);
        // Made from the system's locale sources, as no Turkish locale need be installed.
        const std::string command =
            "localedef -i tr_TR -f ISO-8859-9 '" + (m_folder / "tr_TR.ISO-8859-9").string() + "' >/dev/null 2>&1";
        [[maybe_unused]] const int made = std::system(command.c_str());
        ::setenv("LOCPATH", m_folder.c_str(), 1);
        if (!std::setlocale(LC_ALL, "tr_TR.ISO-8859-9"))
            GTEST_SKIP() << "no Turkish locale could be made (localedef and the locale sources are needed)";
        ASSERT_NE(std::toupper('i'), 'I') << "the locale folds case its own way";
    }
    void TearDown() override
    {
        std::setlocale(LC_ALL, "C");
        ::unsetenv("LOCPATH");
        fs::remove_all(m_folder);
    }

private:
    fs::path m_folder;
};

int NoHandler(DCommandContext&)
{
    return 0;
}

TEST_F(TurkishLocale, NamesMatchAsInAnyOtherLocale)
{
    const DStartupCommandLine line = DStartupCommandLine::Parse({"-SETTINGS=Lab", "-SHOW", "blink.hex"});
    EXPECT_EQ(line.settingsName, "Lab");
    EXPECT_TRUE(line.show);

    DCommandHistory history;
    history.Add("FILL 0 10 1");
    history.Add("fill 0 10 1");
    EXPECT_EQ(history.Count(), 1);

    GrCommandTable table;
    GrCommand command;
    command.Initialize(StrId::Fill, 0, NoHandler, false);
    table.Add(command, false);
    EXPECT_EQ(table.Find("fIll"), 0);
    EXPECT_EQ(table.Find("FILL"), 0);
}

}  // namespace
