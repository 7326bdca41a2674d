// While the leading-digit rule is on (LEADINGDIGIT 1, or CASE 2 as every sdcc command file starts),
// a word made only of hex digits is a name: 0:F0 is the bit F0 read in page 0, and F8 no number at
// all. The rules stay; what the user reads makes them visible: "No such symbol" for such a word adds
// that a hex number needs a leading digit, and an explicit page that replaced the page of a symbol
// of another memory is named in the status bar.
#include "ModelFixture.h"

#include <algorithm>

#include "debugger/core/DDataInfo.h"
#include "grlib/GrErrors.h"

namespace {

using Bytes = std::vector<uint8_t>;

class LeadingDigitNotesTest : public ModelFixture {
protected:
    void SetUp() override
    {
        ModelFixture::SetUp();
        // Pages are apart, as on an 8051 with its memories.
        DTargetInfo info = DModel::TargetInfo();
        info.SetMappedWindow(0, 0xFFFF);
        DModel::TargetInfo().SetInfo(info);
    }
    void TearDown() override
    {
        MappedAddress::SetMappedRange(0, 0);
        ModelFixture::TearDown();
    }
    std::string LastErrorBox() const { return ui.errorBoxes.empty() ? "" : ui.errorBoxes.back(); }
    bool StatusMentions(const std::string& text) const
    {
        return std::any_of(ui.statusTexts.begin(), ui.statusTexts.end(),
                           [&](const std::string& status) { return status.find(text) != std::string::npos; });
    }
};

TEST_F(LeadingDigitNotesTest, NoSuchSymbolForAHexWordSaysANumberNeedsALeadingDigit)
{
    ASSERT_EQ(Run("CASE 2"), 0);
    ASSERT_TRUE(CurrentDataInfo()->LeadingDigitRequired());
    struct Case {
        const char* line;
        const char* word;   // the hex word the hint names; null: no hint
    };
    const Case cases[] = {
        {"DUMP 0:F8 10", "F8"},
        {"DUMP F8", "F8"},
        {"FILL 0 ABC 0", "ABC"},          // where a size is read
        {"DUMP 10+fe 1", "fe"},           // inside an expression
        {"DUMP nosuch 1", nullptr},       // a name that is no number in any case
        {"DUMP 0:F8x 10", nullptr},
        {"DUMP 'F8 10", nullptr},         // written as a name on purpose
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ui.errorBoxes.clear();
        EXPECT_EQ(Run(c.line), GrError::NoSuchSymbol);
        const std::string box = LastErrorBox();
        EXPECT_EQ(box.rfind("No such symbol", 0), 0u) << box;
        if (c.word != nullptr) {
            const std::string word = c.word;
            EXPECT_NE(box.find("\r\n\r\n" + word + " is read as a name while the leading-digit rule is on"),
                      std::string::npos)
                << box;
            EXPECT_NE(box.find("a hex number needs a leading digit (0" + word + ")."), std::string::npos) << box;
        } else {
            EXPECT_EQ(box.find("leading digit"), std::string::npos) << box;
        }
    }
    // Without the rule the word is a number, and there is nothing to explain.
    ASSERT_EQ(Run("LEADINGDIGIT 0"), 0);
    ui.errorBoxes.clear();
    EXPECT_EQ(Run("DUMP 0:F8 10"), 0);
    EXPECT_EQ(Run("DUMP ghost 1"), GrError::NoSuchSymbol);
    EXPECT_EQ(LastErrorBox().find("leading digit"), std::string::npos) << LastErrorBox();
}

TEST_F(LeadingDigitNotesTest, AnExplicitPageThatReplacesASymbolsPageIsNamedInTheStatusBar)
{
    ASSERT_EQ(Run("CASE 2"), 0);
    ASSERT_EQ(Run("DEFINE F0 B:0D5"), 0);
    ASSERT_EQ(Run("DEFINE buffer 0:40"), 0);
    ui.statusTexts.clear();
    // The rule stands: the bit's address in page 0.
    ASSERT_EQ(Run("FILL 0:F0 11 33"), 0);
    EXPECT_TRUE(StatusMentions("0:F0 is the symbol F0 (B:00D5) with its page replaced: 0:00D5"));
    Bytes filled(0x11);
    ASSERT_EQ(comm->ReadMemory(MappedAddress(0, 0xD5), filled.data(), 0x11), 0);
    EXPECT_EQ(filled, Bytes(0x11, 0x33));
    // Also where the term stands inside an expression of another command.
    ui.statusTexts.clear();
    ASSERT_EQ(Run("DUMP 0:F0+1 1"), 0);
    EXPECT_TRUE(StatusMentions("0:F0 is the symbol F0 (B:00D5) with its page replaced: 0:00D5"));
    // A page that is the symbol's own, or no page, replaces nothing.
    const char* const quiet[] = {"DUMP 0:buffer 1", "DUMP B:F0 1", "DUMP F0 1", "DUMP 0:40 1"};
    for (const char* line : quiet) {
        SCOPED_TRACE(line);
        ui.statusTexts.clear();
        ASSERT_EQ(Run(line), 0);
        EXPECT_FALSE(StatusMentions("replaced"));
    }
}

}  // namespace
