#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "WorkbenchTestSupport.h"
#include "workbench/WorkbenchPaths.h"

namespace {

namespace fs = std::filesystem;

const std::string kPages = DEBRIX_SOURCE_DIR "/doc/quorbel/";

// Every link of the shipped pages leads to a page that exists and, with an anchor, to an id on it;
// the stylesheet they name is shipped one folder up.
TEST(HelpPages, EveryLinkLeadsSomewhere)
{
    const std::regex link(R"((href)="([^"#]*)(#([^"]*))?")");
    int pages = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(kPages)) {
        if (entry.path().extension() != ".htm")
            continue;
        ++pages;
        SCOPED_TRACE(entry.path().filename().string());
        const std::string text = ReadTextFile(entry.path().string());
        for (std::sregex_iterator it(text.begin(), text.end(), link), end; it != end; ++it) {
            const std::string file = (*it)[2].str();
            const std::string anchor = (*it)[4].str();
            SCOPED_TRACE(file + "#" + anchor);
            const std::string target = file.empty() ? entry.path().string() : kPages + file;
            ASSERT_TRUE(PathExists(target));
            if (!anchor.empty()) {
                EXPECT_NE(ReadTextFile(target).find("id=\"" + anchor + "\""), std::string::npos);
            }
        }
    }
    EXPECT_GE(pages, 4);
}

// The tools page says what the program does with the start project: New Project and Open
// Project make the project the one the next start opens.
TEST(HelpPages, TheToolsPageSaysWhichProjectOpensAtStart)
{
    const std::string text = ReadTextFile(kPages + "tools.htm");
    const std::size_t at = text.find("id=\"start-project\"");
    ASSERT_NE(at, std::string::npos);
    const std::string paragraph = text.substr(at, text.find("</p>", at) - at);
    for (const char* said : {"created or opened last", "New Project", "Open Project", "next start"})
        EXPECT_NE(paragraph.find(said), std::string::npos) << said;
}

class HelpPagePathTest : public WorkbenchTest {};

TEST_F(HelpPagePathTest, TheBuildTreeFirstThenTheInstalledFolder)
{
    const std::string bin = Folder() + "prefix/bin/";
    fs::create_directories(bin);
    fs::create_directories(Folder() + "prefix/doc/quorbel");
    fs::create_directories(Folder() + "prefix/share/quorbel/help");
    WriteTextFile(Folder() + "prefix/doc/quorbel/index.htm", "");
    WriteTextFile(Folder() + "prefix/share/quorbel/help/index.htm", "");
    WriteTextFile(Folder() + "prefix/share/quorbel/help/vardel.htm", "");
    EXPECT_EQ(HelpPagePath("index.htm"), "");  // no program folder known
    SetProgramFolder(bin);
    EXPECT_EQ(HelpPagePath("index.htm"), Folder() + "prefix/doc/quorbel/index.htm");
    EXPECT_EQ(HelpPagePath("vardel.htm"), Folder() + "prefix/share/quorbel/help/vardel.htm");
    EXPECT_EQ(HelpPagePath("missing.htm"), "");
    EXPECT_EQ(HelpPagePath(""), "");
}

}  // namespace
