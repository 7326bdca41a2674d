// Help: the topic table, the pages it names, and the forwarding page written from the template.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <regex>

#include "FrameFakes.h"
#include "debugger/app/dialogs/DLoadOptionsDialogModel.h"
#include "debugger/app/frame/DHelpTopics.h"

namespace {

namespace fs = std::filesystem;

// Gives each test an empty help folder and a program folder under a temporary root named after the
// process id, so that test programs running side by side do not meet. The cache folder is only
// named, not created.
class HelpPagesTest : public ::testing::Test {
protected:
    fs::path root;
    std::vector<std::string> errors;

    void SetUp() override
    {
        root = fs::temp_directory_path() / ("debrix-help-" + std::to_string(getpid()));
        // Clears what an earlier process with the same id may have left behind.
        fs::remove_all(root);
        fs::create_directories(root / "doc");
        fs::create_directories(root / "bin");
    }
    void TearDown() override { fs::remove_all(root); }
    // Ends in a slash because callers append file names directly; Cache() does the same.
    std::string Help() const { return (root / "doc").string() + "/"; }
    std::string Cache() const { return (root / "cache").string() + "/"; }
    std::function<void(const std::string&)> Errors()
    {
        // The callback writes into this fixture's list, so it must not outlive the fixture.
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
    // The third row is 131218 in decimal; its low 16 bits are 146, so it must find the same topic
    // as the second row.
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
    // A context without a row gives false, and so does 0.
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
    // Guards the loop below, which would pass without checking anything if the table were empty.
    ASSERT_GT(count, 100);
    for (int i = 0; i < count; ++i) {
        const std::string text = ReadTextFile(folder + rows[i].page);
        // The closing quote is part of the search, so an id that merely begins with the anchor
        // does not count.
        EXPECT_NE(text.find(std::string("id=\"") + rows[i].anchor + "\""), std::string::npos)
            << rows[i].page << "#" << rows[i].anchor;
    }
}

// Every link of the shipped pages leads to a page that exists and, with an anchor, to an id on it.
TEST(HelpTopics, EveryLinkOfTheShippedPagesLeadsSomewhere)
{
    const std::string folder = DEBRIX_DOC_DIR;
    // Group 1 is the file and group 3 the anchor: "dialogs.htm#WINDOW" gives "dialogs.htm" and
    // "WINDOW". A colon cannot match in the file part, so links with a scheme such as "https:" are
    // passed over.
    const std::regex link(R"(href="([^"#:]*)(#([^"]*))?")");
    int pages = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        // The template is left out because its "%s" is a placeholder and not a target.
        if (entry.path().extension() != ".htm" || entry.path().filename() == "template.htm")
            continue;
        ++pages;
        SCOPED_TRACE(entry.path().filename().string());
        // The regex iterators point into this string, so it has to be a named variable that lives
        // through the loop.
        const std::string text = ReadTextFile(entry.path().string());
        for (std::sregex_iterator it(text.begin(), text.end(), link), end; it != end; ++it) {
            const std::string file = (*it)[1].str();
            const std::string anchor = (*it)[3].str();
            SCOPED_TRACE(file + "#" + anchor);
            // A link with an anchor alone, such as "#top", refers to the page it stands on.
            const std::string target = file.empty() ? entry.path().string() : folder + file;
            ASSERT_TRUE(fs::is_regular_file(target));
            if (!anchor.empty())
                EXPECT_NE(ReadTextFile(target).find("id=\"" + anchor + "\""), std::string::npos);
        }
    }
    // Keeps the test from passing on a folder with hardly any pages.
    EXPECT_GE(pages, 5);
}

// LOAD's options page sends the user to a help topic by its title: a page of that title is
// shipped, the contents link to it, and it tells how sdcc's files become a command file.
TEST(HelpTopics, TheTopicLoadsNoteNamesIsInTheContents)
{
    const std::string note = DLoadOptionsDialogModel::kNote;
    // The topic's title is the text between the first two double quotes of the note. If there is
    // no quote at all, open + 1 wraps round to 0, the second search fails too, and the assertion
    // below catches it.
    const std::size_t open = note.find('"');
    const std::size_t close = note.find('"', open + 1);
    ASSERT_NE(close, std::string::npos) << note;
    const std::string topic = note.substr(open + 1, close - open - 1);
    const std::string folder = DEBRIX_DOC_DIR;
    std::string page;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() == ".htm" &&
            ReadTextFile(entry.path().string()).find("<title>" + topic + "</title>") != std::string::npos)
            page = entry.path().filename().string();
    }
    ASSERT_FALSE(page.empty()) << "no help page is titled \"" << topic << "\"";
    const std::string contents = ReadTextFile(folder + "help.htm");
    EXPECT_NE(contents.find("<a href=\"" + page + "\">" + topic + "</a>"), std::string::npos) << page;
    // Help from the LOAD menu entry leads there too.
    std::string loadPage;
    std::string loadAnchor;
    // 32800 is the context of the ID_FILE_LOAD row in the topic table.
    ASSERT_TRUE(debrix_help::GetTopic(32800, loadPage, loadAnchor));
    const std::string load = ReadTextFile(folder + loadPage);
    const std::size_t entry = load.find("id=\"" + loadAnchor + "\"");
    ASSERT_NE(entry, std::string::npos);
    // Cuts from the anchor to the end of its paragraph, so a link elsewhere on the page does not
    // count. Without a "</p>" the length is larger than what remains, and substr stops at the end
    // of the text.
    const std::string paragraph = load.substr(entry, load.find("</p>", entry) - entry);
    EXPECT_NE(paragraph.find("href=\"" + page + "\""), std::string::npos) << paragraph;
    const std::string text = ReadTextFile(folder + page);
    for (const char* said : {"--debug", ".cdb", ".ihx", "CDB2DBR blink.cdb", "blink.dbr", "PLAY blink.dbr"})
        EXPECT_NE(text.find(said), std::string::npos) << said;
}

TEST_F(HelpPagesTest, TheForwardingPageNamesTheTopic)
{
    // The sample mixes the awkward cases: two "%s" on one line, a "%d" that must survive
    // untouched, a "\r\n" ending, and a last line with no ending.
    WriteTextFile(Help() + "template.htm", "<a href=\"%s\">%s</a> 100%d\n<p>%s</p>\r\nend");
    // The page is written beside the help pages, so a relative link to dialogs.htm is enough.
    const std::string page = debrix_help::PageFor(146, Help(), Cache(), Errors());
    EXPECT_EQ(page, Help() + "vector.htm");
    // Only the first "%s" of each line, replaced as plain text; lines end in "\n".
    EXPECT_EQ(ReadTextFile(page),
              "<a href=\"dialogs.htm#IDD_MEMORY_EDIT\">%s</a> 100%d\n<p>dialogs.htm#IDD_MEMORY_EDIT</p>\nend\n");
    EXPECT_TRUE(errors.empty());
}

TEST_F(HelpPagesTest, UnknownContextsAndMissingTemplatesOpenTheContents)
{
    // Context 4242 has no topic, so the contents page is the proper answer and nothing is
    // reported. Context 182 has one, but the template it needs is absent: the contents page opens
    // again, this time with one message naming the template.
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
    // From the cache folder a relative link would not reach the help pages, so the link must be a
    // full file address, with the anchor added after it.
    const std::string target = "file://" + fs::absolute(Help() + "extensions.htm").lexically_normal().string();
    EXPECT_EQ(ReadTextFile(page), "go " + target + "#IDD_EXTENSIONS\n");
    // Falling back to the cache is a normal outcome and is not reported.
    EXPECT_TRUE(errors.empty());
}

TEST_F(HelpPagesTest, TheProductFolderWinsWhenItHoldsTheContents)
{
    const std::string bin = (root / "bin").string() + "/";
    EXPECT_EQ(debrix_help::HelpFolder(bin), bin + "../doc/");
    // An empty folder of that name is not enough; the choice changes only once help.htm is in it.
    // The results are compared as plain strings, so the "../" must stay as it is.
    fs::create_directories(root / "Debrix doc");
    EXPECT_EQ(debrix_help::HelpFolder(bin), bin + "../doc/");
    WriteTextFile((root / "Debrix doc" / "help.htm").string(), "contents");
    EXPECT_EQ(debrix_help::HelpFolder(bin), bin + "../Debrix doc/");
}

}  // namespace
