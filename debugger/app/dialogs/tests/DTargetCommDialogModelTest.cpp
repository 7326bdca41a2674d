// The Target Communications dialog over the test plug-ins of debugger/target/tests/plugins.
#include "debugger/app/dialogs/DTargetCommDialogModel.h"

#include "debugger/target/tests/DCommFactoryTestSupport.h"

namespace {

TEST_F(DCommFactoryTest, DialogHostsThePageOfATemporaryInterfaceAndCancelChangesNothing)
{
    {
        // The empty choice stands for the default interface, which is entry 0.
        DTargetCommDialogModel dialog({}, "Default", kProcessor8051);
        ASSERT_EQ(dialog.Entries().size(), 7u);
        EXPECT_EQ(dialog.Selected(), 0);
        DCommSettingsPage* page = dialog.Page();
        ASSERT_NE(page, nullptr);  // the default interface's page
        page->Field(DFakeComm::kLowBoundField).SetText("8000");

        dialog.Select(2);  // "DComTestGood two": its library makes nothing for index 2
        EXPECT_EQ(dialog.Choice(), (DCommChoice{"DComTestGood.so", 2}));
        EXPECT_EQ(dialog.PageInterface(), nullptr);
        EXPECT_EQ(dialog.Page(), nullptr);
        // The library has to be let go again when it makes no interface, so a failed selection
        // doesn't leave it loaded.
        EXPECT_FALSE(IsLoaded("DComTestGood.so"));

        dialog.Select(1);  // "DComTestGood zero": an interface without a page
        EXPECT_NE(dialog.PageInterface(), nullptr);
        EXPECT_EQ(dialog.Page(), nullptr);
        EXPECT_TRUE(IsLoaded("DComTestGood.so"));
        dialog.Cancel();
        EXPECT_FALSE(IsLoaded("DComTestGood.so"));
    }
    // The profile is read after the dialog has been destroyed, so this covers its destructor as
    // well as Cancel().
    int low = -1;
    EXPECT_FALSE(m_profile.ReadInteger("Target\\DFakeComm", "Low Mapped", low));  // the edit was discarded
    // Starting with true makes sure that the false below comes from ReadDCommChoice().
    bool everChosen = true;
    ReadDCommChoice(everChosen);
    EXPECT_FALSE(everChosen);
}

TEST_F(DCommFactoryTest, DialogRefusesALibraryOfAnotherVersionWithItsMessage)
{
    DTargetCommDialogModel dialog({"DComTestGood.so", 0}, "Default", kProcessor8051);
    ASSERT_EQ(dialog.Entries().size(), 7u);
    struct Case {
        int position;
        const char* dll;
        const char* message;  // the message's own text, after the library's name
    };
    // The positions are indexes into the dialog's entries, and the name check in the loop guards
    // against a change in their order.
    const Case cases[] = {
        {5, "DComTestOther.so", " is not compatible with "},
        {6, "DComTestUnstamped.so", " not found, or no version information available."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dll);
        EXPECT_EQ(dialog.Entries()[static_cast<size_t>(c.position)].name, c.dll);
        const std::string refusal = dialog.Select(c.position);
        // rfind with position 0 can match only at the start, so the refusal has to begin with the
        // library's name.
        EXPECT_EQ(refusal.rfind(c.dll, 0), 0u) << refusal;
        EXPECT_NE(refusal.find(c.message), std::string::npos) << refusal;
        // The choice and its page stay; the library was never loaded.
        EXPECT_EQ(dialog.Choice(), (DCommChoice{"DComTestGood.so", 0}));
        // Library index 0 of DComTestGood.so is entry 1 of the dialog, because the default
        // interface takes entry 0.
        EXPECT_EQ(dialog.Selected(), 1);
        EXPECT_NE(dialog.PageInterface(), nullptr);
        EXPECT_FALSE(IsLoaded(c.dll));
    }
    // An empty text means that the selection was accepted, so earlier refusals don't block a later
    // change.
    EXPECT_EQ(dialog.Select(0), "");
    EXPECT_EQ(dialog.Choice(), DCommChoice{});
}

TEST_F(DCommFactoryTest, DialogOkStoresThePageOrKeepsItOpenOnARefusal)
{
    DTargetCommDialogModel dialog({"DComTestGood.so", 0}, "Default", kProcessor8051);
    EXPECT_EQ(dialog.Selected(), 1);
    EXPECT_TRUE(IsLoaded("DComTestGood.so"));
    dialog.Select(0);
    EXPECT_FALSE(IsLoaded("DComTestGood.so"));
    DCommSettingsPage* page = dialog.Page();
    ASSERT_NE(page, nullptr);
    // "zz" is not a number, so Ok() fails. It has to keep the same page object, with the failing
    // field marked, so that the text can be corrected and Ok() called again.
    page->Field(DFakeComm::kLowBoundField).SetText("zz");
    EXPECT_EQ(dialog.Ok(), GrError::OperandMissing);
    ASSERT_EQ(dialog.Page(), page);  // still open
    EXPECT_EQ(page->FailingField(), DFakeComm::kLowBoundField);
    page->Field(DFakeComm::kLowBoundField).SetText("8000");
    EXPECT_EQ(dialog.Ok(), 0);
    // A successful Ok() gives up the page, so the pointer `page` must not be used from here on.
    // The text 8000 was read as hex.
    EXPECT_EQ(dialog.Page(), nullptr);
    int low = -1;
    ASSERT_TRUE(m_profile.ReadInteger("Target\\DFakeComm", "Low Mapped", low));
    EXPECT_EQ(low, 0x8000);
    EXPECT_EQ(dialog.Choice(), DCommChoice{});
}

}  // namespace
