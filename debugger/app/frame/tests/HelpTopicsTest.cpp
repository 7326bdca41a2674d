// Help: the topic table, the pages it names, and the forwarding page written from the template.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "FrameFakes.h"
#include "debugger/app/frame/DHelpTopics.h"

namespace {

namespace fs = std::filesystem;

class HelpPagesTest : public ::testing::Test {
protected:
    fs::path root;
    std::vector<std::string> errors;

    void SetUp() override
    {
        root = fs::temp_directory_path() / ("debrix-help-" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "doc");
        fs::create_directories(root / "bin");
    }
    void TearDown() override { fs::remove_all(root); }
    std::string Help() const { return (root / "doc").string() + "/"; }
    std::string Cache() const { return (root / "cache").string() + "/"; }
    std::function<void(const std::string&)> Errors()
    {
        return [this](const std::string& text) { errors.push_back(text); };
    }
};

TEST(HelpTopics, ContextsFindTheirRowByTheLow16Bits)
{
    struct Case {
        uint32_t context;
        const char* page;
        const char* anchor;
    };
    const Case cases[] = {
        {32863, "dialogs.htm", "IDD_MEMORY_EDIT"},
        {146, "dialogs.htm", "IDD_MEMORY_EDIT"},
        {0x20000 | 146, "dialogs.htm", "IDD_MEMORY_EDIT"},
        {182, "extensions.htm", "IDD_EXTENSIONS"},
        {33064, "extensions.htm", "ID_OPTION_EX2"},
        {32800, "mainhelp.htm", "ID_FILE_LOAD"},
        {104, "mainhelp.htm", "WINDOW"},
        {33033, "mainhelp.htm", "ID_HELP_HELP"},
    };
    for (const Case& c : cases) {
        std::string page;
        std::string anchor;
        ASSERT_TRUE(debrix_help::GetTopic(c.context, page, anchor)) << c.context;
        EXPECT_EQ(page, c.page);
        EXPECT_EQ(anchor, c.anchor);
    }
    std::string page;
    std::string anchor;
    EXPECT_FALSE(debrix_help::GetTopic(12345, page, anchor));
    EXPECT_FALSE(debrix_help::GetTopic(0, page, anchor));
}

TEST(HelpTopics, EveryPageAndAnchorOfTheTableIsShipped)
{
    const std::string folder = DEBRIX_DOC_DIR;
    for (const char* page : {"help.htm", "template.htm"})
        EXPECT_TRUE(fs::is_regular_file(folder + page)) << page;
    EXPECT_NE(ReadTextFile(folder + "template.htm").find("%s"), std::string::npos);
    int count = 0;
    const debrix_help::TopicRow* rows = debrix_help::TopicRows(count);
    ASSERT_GT(count, 100);
    for (int i = 0; i < count; ++i) {
        const std::string text = ReadTextFile(folder + rows[i].page);
        EXPECT_NE(text.find(std::string("id=\"") + rows[i].anchor + "\""), std::string::npos)
            << rows[i].page << "#" << rows[i].anchor;
    }
}

TEST_F(HelpPagesTest, TheForwardingPageNamesTheTopic)
{
    WriteTextFile(Help() + "template.htm", "<a href=\"%s\">%s</a> 100%d\n<p>%s</p>\r\nend");
    const std::string page = debrix_help::PageFor(146, Help(), Cache(), Errors());
    EXPECT_EQ(page, Help() + "vector.htm");
    // Only the first "%s" of each line, replaced as plain text; lines end in "\n".
    EXPECT_EQ(ReadTextFile(page),
              "<a href=\"dialogs.htm#IDD_MEMORY_EDIT\">%s</a> 100%d\n<p>dialogs.htm#IDD_MEMORY_EDIT</p>\nend\n");
    EXPECT_TRUE(errors.empty());
}

TEST_F(HelpPagesTest, UnknownContextsAndMissingTemplatesOpenTheContents)
{
    EXPECT_EQ(debrix_help::PageFor(4242, Help(), Cache(), Errors()), Help() + "help.htm");
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(debrix_help::PageFor(182, Help(), Cache(), Errors()), Help() + "help.htm");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(Help() + "template.htm"), std::string::npos) << errors[0];
}

TEST_F(HelpPagesTest, AHelpFolderThatCannotBeWrittenSendsThePageToTheCache)
{
    WriteTextFile(Help() + "template.htm", "go %s\n");
    // vector.htm cannot be created where a folder of that name stands.
    fs::create_directories(Help() + "vector.htm");
    const std::string page = debrix_help::PageFor(182, Help(), Cache(), Errors());
    EXPECT_EQ(page, Cache() + "vector.htm");
    const std::string target = "file://" + fs::absolute(Help() + "extensions.htm").lexically_normal().string();
    EXPECT_EQ(ReadTextFile(page), "go " + target + "#IDD_EXTENSIONS\n");
    EXPECT_TRUE(errors.empty());
}

TEST_F(HelpPagesTest, TheProductFolderWinsWhenItHoldsTheContents)
{
    const std::string bin = (root / "bin").string() + "/";
    EXPECT_EQ(debrix_help::HelpFolder(bin), bin + "../doc/");
    fs::create_directories(root / "Debrix doc");
    EXPECT_EQ(debrix_help::HelpFolder(bin), bin + "../doc/");
    WriteTextFile((root / "Debrix doc" / "help.htm").string(), "contents");
    EXPECT_EQ(debrix_help::HelpFolder(bin), bin + "../Debrix doc/");
}

}  // namespace
