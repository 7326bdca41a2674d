// The entry and settings dialogs as their windows drive them: fields filled, OK pressed, the line
// the interpreter receives; refused fields keep the dialog open.
#include <gtest/gtest.h>

#include <filesystem>

#include "ModelFixture.h"
#include "debugger/app/dialogs/DDialogMemory.h"
#include "debugger/app/dialogs/DAnimateDialogModel.h"
#include "debugger/app/dialogs/DEntryDialogModels.h"
#include "debugger/app/dialogs/DSettingsDialogModels.h"
#include "debugger/target/DBreakTable.h"
#include "grlib/GrErrors.h"
#include "grlib/GrStrings.h"

namespace {

// The tests work in two ways: some build a dialog model on the fixture's frame and call Validate
// or Accept themselves, others put a function into ui.dialogAnswers that plays the window when a
// command or service runs its dialog.
class EntryDialogModelsTest : public ModelFixture {
protected:
    // The command line of the last failed command, from its error box.
    std::string LastCommandInErrorBox() const
    {
        if (ui.errorBoxes.empty())
            return "<no error box>";
        const std::string& box = ui.errorBoxes.back();
        const std::string marker = GrLoadString(StrId::CommandWas);
        const size_t at = box.find(marker);
        return at == std::string::npos ? "<no command>" : box.substr(at + marker.size());
    }
};

// Validate checks the fields without issuing a command, so Line can be examined alone. It holds
// only the arguments, never the command's own name.
TEST_F(EntryDialogModelsTest, LinesTheDialogsBuild)
{
    // Blanks around the number are dropped: " 42 " passes validation and gives "42".
    DNumberDialogModel number(*frame, DNumberDialogModel::Template::GotoLine, 1, StrId::Line);
    number.valueText = " 42 ";
    ASSERT_EQ(number.Validate(), 0);
    EXPECT_EQ(number.Line(), "42");

    DAddressDialogModel address(*frame, StrId::GoFromCaption, StrId::Go);
    address.AddressText() = "1000";
    ASSERT_EQ(address.Validate(), 0);
    EXPECT_EQ(address.Line(), "1000");

    // A two-field dialog joins its fields with one blank, the address first and the value second.
    DOutputToPortDialogModel out(*frame, StrId::Out, StrId::Out);
    out.AddressText() = "90";
    out.secondText = "A5";
    ASSERT_EQ(out.Validate(), 0);
    EXPECT_EQ(out.Line(), "90 A5");

    // The file name is put in quotes, and the checked boxes follow as letters in the fixed order
    // B, W, S. Watches and symbols alone give WS.
    DRecordCommandsDialogModel record(*frame);
    record.fileName = "rec.dbr";
    record.watches = true;
    record.symbols = true;
    ASSERT_EQ(record.Validate(), 0);
    EXPECT_EQ(record.Line(), "\"rec.dbr\" WS");
    // Line is built from the fields as they stand at the call, so checking one more box turns WS
    // into BWS without another Validate.
    record.breakpoints = true;
    EXPECT_EQ(record.Line(), "\"rec.dbr\" BWS");
}

// A caption id other than 0 picks the string to show. With id 0 the caption belongs to the
// template, so the two address forms differ although they share one class.
TEST_F(EntryDialogModelsTest, CaptionsComeFromTheStringOrTheTemplate)
{
    struct Case {
        int captionId;
        DAddressDialogModel::Template form;
        const char* caption;
    };
    const Case cases[] = {
        {StrId::GoFromCaption, DAddressDialogModel::Template::Address, "Go From Address"},
        {StrId::SymbolForCaption, DAddressDialogModel::Template::Expression, "Symbol for Expression"},
        {0, DAddressDialogModel::Template::Address, "Address"},
        {0, DAddressDialogModel::Template::Expression, "Expression"},
    };
    for (const Case& c : cases) {
        DAddressDialogModel dialog(*frame, c.captionId, StrId::Go, c.form);
        EXPECT_EQ(dialog.Caption(), c.caption);
    }
    // The same rule holds for the other entry dialogs: id 0 leaves them their template's caption.
    DOutputToPortDialogModel out(*frame, 0, StrId::Out);
    EXPECT_EQ(out.Caption(), "Output to Port");
    DNumberDialogModel delay(*frame, DNumberDialogModel::Template::Delay, 0, StrId::Delay);
    EXPECT_EQ(delay.Caption(), "Set Delay Between Commands From File");
}

// Accept must return a negative code and leave an error text, while the delay, the breakpoint
// table and the recording state stay as they were.
TEST_F(EntryDialogModelsTest, RefusedFieldsKeepTheDialogOpenAndIssueNothing)
{
    struct Case {
        const char* name;
        std::function<int(std::string& error)> accept;
        int failingField;
    };
    // Each row makes its own dialog, which ends with the function, so the error text is copied out
    // before the return.
    const Case cases[] = {
        {"number with a letter",
         [&](std::string& error) {
             DNumberDialogModel d(*frame, DNumberDialogModel::Template::Delay, 0, StrId::Delay);
             // Digits followed by a letter are refused as a whole; the leading 12 is not taken as
             // the value.
             d.valueText = "12x";
             const int rc = d.Accept();
             error = d.ErrorText();
             return rc;
         },
         DNumberDialogModel::kValueField},
        {"negative number",
         [&](std::string& error) {
             DNumberDialogModel d(*frame, DNumberDialogModel::Template::Delay, 0, StrId::Delay);
             // A well-formed number is refused too when it is below zero.
             d.valueText = "-5";
             const int rc = d.Accept();
             error = d.ErrorText();
             return rc;
         },
         DNumberDialogModel::kValueField},
        {"unparsable address",
         [&](std::string& error) {
             DAddressDialogModel d(*frame, StrId::InsertBreakpointCaption, StrId::Breakpoint);
             d.AddressText() = "10zz";
             const int rc = d.Accept();
             error = d.ErrorText();
             return rc;
         },
         DAddressDialogModel::kExpressionField},
        {"empty value",
         [&](std::string& error) {
             DOutputToPortDialogModel d(*frame, 0, StrId::Out);
             // The address is valid here, so the empty second field is what makes Accept fail.
             d.AddressText() = "90";
             d.secondText = "";
             const int rc = d.Accept();
             error = d.ErrorText();
             return rc;
         },
         DOutputToPortDialogModel::kSecondField},
        {"record without a file",
         [&](std::string& error) {
             DRecordCommandsDialogModel d(*frame);
             // A name of blanks counts as no name at all.
             d.fileName = "  ";
             const int rc = d.Accept();
             error = d.ErrorText();
             return rc;
         },
         DRecordCommandsDialogModel::kFileField},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        // Read again for each row, so a row is compared with the state just before its own Accept.
        const uint32_t delayBefore = frame->Delay();
        EXPECT_LT(c.accept(error), 0);
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(frame->Delay(), delayBefore);
        // The table starts empty, so a count of 0 shows that the refused address did not reach
        // BREAKPOINT.
        EXPECT_EQ(DModel::BreakTable().Count(), 0);
        EXPECT_FALSE(frame->IsRecording());
    }
    // This dialog's text is compared word for word, where the loop only asks for some text.
    DRecordCommandsDialogModel record(*frame);
    record.fileName = "";
    record.Accept();
    EXPECT_EQ(record.ErrorText(), "Please enter a file name");
}

// Accept validates the fields and then runs the dialog's command with the built line, so the
// effect can be read from the frame and the model right after it.
TEST_F(EntryDialogModelsTest, OkReachesTheCommand)
{
    DNumberDialogModel delay(*frame, DNumberDialogModel::Template::Delay, frame->Delay(), StrId::Delay);
    delay.valueText = "250";
    ASSERT_EQ(delay.Accept(), 0);
    EXPECT_EQ(frame->Delay(), 250u);

    DAddressDialogModel insert(*frame, StrId::InsertBreakpointCaption, StrId::Breakpoint);
    insert.AddressText() = "1234";
    ASSERT_EQ(insert.Accept(), 0);
    // Addresses are read as hexadecimal, so the text 1234 becomes 0x1234. Find gives the
    // breakpoint's index, and 0 means the first entry here, not a failure.
    EXPECT_EQ(DModel::BreakTable().Find(MappedAddress(0, 0x1234)), 0);
    // The accepted text heads the shared history, which the next address field offers.
    EXPECT_EQ(frame->DialogMemory().Expressions().Entry(0), "1234");
}

// Records once without and once with the breakpoint box checked, and looks in the written file for
// the breakpoint's command.
TEST_F(EntryDialogModelsTest, RecordWritesWhatIsCheckedFirst)
{
    const std::string path = (std::filesystem::temp_directory_path() / "entry-dialogs-rec.dbr").string();
    // There must be a breakpoint to write; without one the pass with the box checked would find
    // nothing in the file.
    ASSERT_EQ(Run("B 1300"), 0);
    for (bool breakpoints : {false, true}) {
        SCOPED_TRACE(breakpoints);
        // Removes what an earlier pass or run left, so the text read below comes from this
        // recording.
        std::filesystem::remove(path);
        DRecordCommandsDialogModel record(*frame);
        record.fileName = path;
        record.breakpoints = breakpoints;
        ASSERT_EQ(record.Accept(), 0);
        // Accept's result and the result of the command it issued are kept apart, so both are
        // checked.
        ASSERT_EQ(record.CommandResult(), 0);
        EXPECT_TRUE(frame->IsRecording());
        // The recording is closed before the file is read, so that its text is complete on disk.
        frame->CloseRecord();
        const std::string text = ReadTextFile(path);
        // One comparison serves both passes: the command must be absent when the flag is false and
        // present when it is true.
        EXPECT_EQ(text.find("BREAKPOINT 1300") != std::string::npos, breakpoints) << text;
        // The next dialog starts with the file just used.
        DRecordCommandsDialogModel again(*frame);
        EXPECT_EQ(again.fileName, path);
    }
    std::filesystem::remove(path);
}

TEST_F(EntryDialogModelsTest, OutToAPortWithoutArgumentsOpensTheRangeDialog)
{
    std::string caption;
    std::string line;
    // The answer copies the caption and line into locals of the test, because the model is at hand
    // only while the dialog runs. It returns true for OK without calling Accept itself.
    ui.dialogAnswers[DialogId::OutputToPort] = [&](DialogModel& model) {
        auto& dialog = static_cast<DOutputToPortDialogModel&>(model);
        caption = dialog.Caption();
        dialog.AddressText() = "90";
        dialog.secondText = "A5";
        line = dialog.Line();
        return true;
    };
    EXPECT_EQ(Run("OUT"), 0);
    // The caption is the command's own name here, not the template's "Output to Port" that id 0
    // would give.
    EXPECT_EQ(caption, "OUT");
    EXPECT_EQ(line, "90 A5");
}

// Follows the delay and step count through their sources: the built-in defaults, the profile, the
// typed text, and the AnimateMemory that passes them to the next dialog.
TEST_F(EntryDialogModelsTest, AnimateStaticsAndProfile)
{
    AnimateMemory memory;
    {
        // First use without a stored delay: 1000 and 0 steps.
        DAnimateDialogModel dialog(*frame, memory);
        EXPECT_EQ(dialog.delayText, "1000");
        EXPECT_EQ(dialog.stepsText, "0");
    }
    // A new memory has nothing kept from an earlier dialog, so the delay of 300 written to the
    // profile shows up in the field.
    AnimateMemory stored;
    profile.WriteInteger("Settings", "Animation delay", 300);
    DAnimateDialogModel dialog(*frame, stored);
    EXPECT_EQ(dialog.delayText, "300");

    // One above the upper limit: 59999 is the largest delay taken, so 60000 is refused with the
    // range in the message.
    dialog.delayText = "60000";
    EXPECT_EQ(dialog.Accept(), GrError::ValueTooLarge);
    EXPECT_EQ(dialog.FailingField(), DAnimateDialogModel::kDelayField);
    EXPECT_EQ(dialog.ErrorText(), "Please enter an integer between 0 and 59999.");
    // The delay is made valid first, so the refusal that follows belongs to the steps field.
    dialog.delayText = "250";
    // One more than a signed 32-bit integer can hold (2147483647).
    dialog.stepsText = "2147483648";
    EXPECT_EQ(dialog.Accept(), GrError::ValueTooLarge);
    EXPECT_EQ(dialog.FailingField(), DAnimateDialogModel::kStepsField);

    struct Case {
        DAnimateDialogModel::Step step;
        const char* command;
    };
    const Case cases[] = {{DAnimateDialogModel::Step::Into, "STEP"},
                          {DAnimateDialogModel::Step::Over, "NEXT"},
                          {DAnimateDialogModel::Step::Instructions, "ISTEP"}};
    // The chosen step decides only which command is issued. The line stays the delay followed by
    // the steps, "250 0", in all three cases.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        dialog.stepsText = "0";
        dialog.Choose(c.step);
        ASSERT_EQ(dialog.Validate(), 0);
        EXPECT_EQ(GrLoadString(dialog.CommandId()), c.command);
        EXPECT_EQ(dialog.Line(), "250 0");
    }
    // The loop ended on Instructions, so this Accept issues ISTEP with "250 7".
    dialog.stepsText = "7";
    EXPECT_EQ(dialog.Accept(), 0);
    // The changed delay is stored at once; both are kept for the next dialog.
    int storedDelay = 0;
    ASSERT_TRUE(profile.ReadInteger("Settings", "Animation delay", storedDelay));
    EXPECT_EQ(storedDelay, 250);
    // Built on the same memory as the accepted dialog, which is how the 7 steps come back.
    DAnimateDialogModel next(*frame, stored);
    EXPECT_EQ(next.delayText, "250");
    EXPECT_EQ(next.stepsText, "7");
}

// The eight values are the start-up program and its action, plus a command line and a close flag
// for each of LOAD, EX1 and EX2.
TEST_F(EntryDialogModelsTest, ExtensionsDialogCarriesTheEightValues)
{
    DAppOptions options;
    options.runAtStartup = "/usr/bin/monitor";
    options.startupAction = StartupAction::LeaveRunning;
    // The close flags of load and ex2 are false, unlike the true a new dialog starts with, so the
    // round trip below fails if CopyFrom leaves a flag out.
    options.load = {"loader %1%", false};
    options.ex1 = {"ex1", true};
    options.ex2 = {"", false};
    DExtensionsDialogModel fresh;
    EXPECT_EQ(fresh.startupAction, 0);
    EXPECT_TRUE(fresh.closeComms[0] && fresh.closeComms[1] && fresh.closeComms[2]);
    DExtensionsDialogModel dialog;
    dialog.CopyFrom(options);
    // Starts from default options, so equality with the source shows that CopyTo wrote the values
    // that differ from the defaults.
    DAppOptions back;
    dialog.CopyTo(back);
    EXPECT_EQ(back, options);

    services->Options() = options;
    // Changes only EX2's fields; load is compared afterwards to show that OK leaves untouched
    // entries as they were.
    ui.dialogAnswers[DialogId::Extensions] = [](DialogModel& model) {
        auto& d = static_cast<DExtensionsDialogModel&>(model);
        d.paths[DExtensionsDialogModel::kEx2Path] = "ex2 %2%";
        d.closeComms[2] = true;
        return true;
    };
    EXPECT_TRUE(services->EditExtensions(ui));
    EXPECT_EQ(services->Options().ex2.commandLine, "ex2 %2%");
    EXPECT_TRUE(services->Options().ex2.closeComms);
    EXPECT_EQ(services->Options().load, options.load);
    // Edits a field and then cancels: the change stays in the dialog's model and does not reach
    // the options.
    ui.dialogAnswers[DialogId::Extensions] = [](DialogModel& model) {
        static_cast<DExtensionsDialogModel&>(model).paths[0] = "changed";
        return false;
    };
    EXPECT_FALSE(services->EditExtensions(ui));
    EXPECT_EQ(services->Options().runAtStartup, options.runAtStartup);
}

// Walks through the panes as a user would, noting which colour controls each one shows, then edits
// the register pane.
TEST_F(EntryDialogModelsTest, FontsAndColorsListsThePanesAndShowsControlsByColourCount)
{
    std::vector<std::string> names;
    std::vector<bool> highlight;
    std::vector<bool> mixed;
    ui.dialogAnswers[DialogId::FontAndColor] = [&](DialogModel& model) {
        auto& d = static_cast<DFontAndColorDialogModel&>(model);
        for (int i = 0; i < d.CategoryCount(); ++i) {
            d.Select(i);
            names.push_back(d.CategoryName(i));
            highlight.push_back(d.HighlightVisible());
            mixed.push_back(d.MixedVisible());
        }
        // An index of -1 selects the first pane, so the edits below go to the register window and
        // not to the last pane visited.
        d.Select(-1);
        EXPECT_EQ(d.Selected(), 0);
        EXPECT_EQ(d.FontText(), " Courier New 10");
        d.FontChosen("DejaVu Sans Mono", 12);
        EXPECT_FALSE(d.ColorChosen(3, 0x123456));  // the register pane has two colours
        EXPECT_TRUE(d.ColorChosen(2, 0x123456));
        EXPECT_TRUE(d.Changed());
        return true;
    };
    const int updatesBefore = ui.viewUpdates;
    services->EditFontsAndColors(*frame);
    EXPECT_EQ(names, (std::vector<std::string>{"Register Window", "Source Window", "Data Window", "Output Window",
                                               "Watch Window", "Memory Window"}));
    // Only the output pane has no highlight colour, and only the source pane has a mixed one.
    EXPECT_EQ(highlight, (std::vector<bool>{true, true, true, false, true, true}));
    EXPECT_EQ(mixed, (std::vector<bool>{false, true, false, false, false, false}));
    EXPECT_GT(ui.viewUpdates, updatesBefore);
    // The edits are in the profile at once.
    std::string face;
    int colour = 0;
    ASSERT_TRUE(profile.ReadString("Register Window", "Font", face));
    EXPECT_EQ(face, "DejaVu Sans Mono");
    // Colour number 2 of the register pane is the one stored under "Highlight Color".
    ASSERT_TRUE(profile.ReadInteger("Register Window", "Highlight Color", colour));
    EXPECT_EQ(colour, 0x123456);
}

// The option keeps its value from row to row: 4 is taken, 11 and 0 leave that 4 in place, then the
// two limits 10 and 1 are taken.
TEST_F(EntryDialogModelsTest, TabSizeTakesOneToTenOnly)
{
    struct Case {
        const char* typed;
        int expected;
    };
    const Case cases[] = {{"4", 4}, {"11", 4}, {"0", 4}, {"10", 10}, {"1", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        ui.dialogAnswers[DialogId::Number] = [&](DialogModel& model) {
            auto& d = static_cast<DNumberDialogModel&>(model);
            EXPECT_EQ(d.Caption(), "Tab Size");
            d.valueText = c.typed;
            // A refused number ends the dialog as cancelled, since the scripted window does not
            // try again.
            return d.Accept() == 0;
        };
        services->EditTabSize(*frame);
        EXPECT_EQ(services->Options().tabSize, c.expected);
    }
}

}  // namespace
