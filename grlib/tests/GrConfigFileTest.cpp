/*
 * Runs GrConfigFile on files written into a temporary pair of folders, bin and config. The object
 * is built from the program folder and looks in the config folder beside it; after Open, each Read
 * moves both Line and Parser to the next line that counts. FillList needs no object: it scans the
 * same folder for one extension and lists the files that carry a title.
 */
#include "grlib/GrConfigFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// A program folder "bin" with its "config" folder beside it, in a fresh temporary folder.
class GrConfigFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_root = std::filesystem::temp_directory_path() /
                 ("grconfig-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_root / "bin");
        std::filesystem::create_directories(m_root / "config");
    }
    void TearDown() override { std::filesystem::remove_all(m_root); }

    void Write(const std::string& name, const std::string& text)
    {
        std::ofstream(m_root / "config" / name, std::ios::binary) << text;
    }
    // Ends in a separator, because the expected folder is formed by appending "../config/"
    // directly.
    std::string Base() const { return (m_root / "bin").string() + "/"; }

    std::filesystem::path m_root;
};

TEST_F(GrConfigFileTest, ReadSkipsCommentsAndEmptyLines)
{
    Write("board.brd", "; board description\r\n\r\nTITLE Board one\r\n;\n  BAUD 9600\nLAST");
    GrConfigFile file(Base());
    EXPECT_EQ(file.Folder(), Base() + "../config/");
    ASSERT_TRUE(file.Open("board.brd"));

    // Three of the seven lines survive. Line ends are removed but the indentation before BAUD
    // stays, and LAST counts although no line end follows it.
    const char* expectedLines[] = {"TITLE Board one", "  BAUD 9600", "LAST"};
    for (const char* expected : expectedLines) {
        SCOPED_TRACE(expected);
        ASSERT_TRUE(file.Read());
        EXPECT_EQ(file.Line(), expected);
    }
    EXPECT_FALSE(file.Read());
    // Line and parser are emptied at the end of the file, so a caller cannot take LAST for a new
    // line.
    EXPECT_EQ(file.Line(), "");
    EXPECT_TRUE(file.Parser().IsEmpty());
    file.Close();
    EXPECT_FALSE(file.IsOpen());
    EXPECT_FALSE(file.Read());
}

TEST_F(GrConfigFileTest, ParserReadsTheCurrentLine)
{
    Write("speed.brd", "BAUD 9600 8\n");
    GrConfigFile file(Base());
    ASSERT_TRUE(file.Open("speed.brd"));
    ASSERT_TRUE(file.Read());
    EXPECT_EQ(file.Parser().GetToken(), "BAUD");
    int baud = 0;
    // Reading goes on behind BAUD, since both calls share the parser's position in the line.
    EXPECT_GT(file.Parser().GetInteger(&baud, 10, false), 0);
    EXPECT_EQ(baud, 9600);
    // A failed Open also gives up the file that was open before.
    EXPECT_FALSE(file.Open("missing.brd"));
    EXPECT_FALSE(file.IsOpen());
}

TEST_F(GrConfigFileTest, BaseFolderWithoutSeparatorGetsOne)
{
    Write("x.brd", "TITLE X\n");
    // Without an added separator the path would contain "bin../config/", a folder that does not
    // exist.
    GrConfigFile file((m_root / "bin").string());
    EXPECT_TRUE(file.Open("x.brd"));
}

// Only a, c and g qualify. The extension is compared without regard to case, but TITLE must be in
// capitals, followed by a blank or tab, and may be indented.
TEST_F(GrConfigFileTest, FillListTakesFilesWithATitleLine)
{
    Write("a.brd", "; first board\n\nTITLE Board one\r\nmore\n");
    Write("b.brd", "title lower case\n");
    Write("c.BRD", "TITLE\tUpper-case extension\n");
    Write("d.txt", "TITLE Other extension\n");
    Write("e.brd", "");
    Write("f.brd", "TITLES are no title\n");
    Write("g.brd", "  TITLE indented\n");

    struct Case {
        const char* name;
        std::string selectName;
        int expectedSelected;
    };
    const Case cases[] = {
        {"selects by exact name", "c.BRD", 1},
        {"other case selects nothing", "c.brd", -1},
        {"an unlisted file selects nothing", "b.brd", -1},
        {"no name", "", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GrConfigList list = GrConfigFile::FillList(Base(), "brd", c.selectName);
        ASSERT_EQ(list.entries.size(), 3u);
        // The title is everything after the keyword, including the character that separates them.
        EXPECT_EQ(list.entries[0].title, " Board one");
        EXPECT_EQ(list.entries[0].fileName, "a.brd");
        EXPECT_EQ(list.entries[1].title, "\tUpper-case extension");
        EXPECT_EQ(list.entries[1].fileName, "c.BRD");
        EXPECT_EQ(list.entries[2].title, " indented");
        EXPECT_EQ(list.entries[2].fileName, "g.brd");
        // An index into the list, so c.BRD as the second entry gives 1. Without an exact match it
        // is -1 and SelectedFile is empty.
        EXPECT_EQ(list.selected, c.expectedSelected);
        EXPECT_EQ(list.SelectedFile(), c.expectedSelected < 0 ? "" : c.selectName);
    }
    // A missing folder gives an empty list and no exception.
    EXPECT_TRUE(GrConfigFile::FillList((m_root / "nowhere" / "bin").string(), "brd", "").entries.empty());
}

}  // namespace
