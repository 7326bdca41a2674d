// The Target Communications menu entry over the test plug-ins of debugger/target/tests/plugins:
// the dialog opens on the application's choice, and its OK replaces the interface in use.
#include <gtest/gtest.h>

#include <set>

#include "FrameFakes.h"
#include "debugger/app/frame/CDebrixApp.h"
#include "debugger/app/frame/CMainFrame.h"
#include "debugger/app/frame/DTargetCommunications.h"
#include "debugger/target/DCommFactory.h"
#include "debugger/target/DFakeComm.h"
#include "debugger/target/DModel.h"
#include "grlib/GrErrors.h"
#include "grlib/GrProfileStore.h"

namespace {

// Default interfaces that know whether they still exist, and note which interface the model held
// when they went.
class TrackedComm : public DFakeComm {
public:
    // Holds the address of each TrackedComm from its construction to its destruction. The set is
    // static and so shared by the whole test program; tests look addresses up in it and never
    // follow them, because an address they kept may belong to an object already gone.
    static inline std::set<const DComm*> alive;
    // Overwritten by each destruction, so it speaks only of the latest one; null means that the
    // model held no interface at that moment.
    static inline const DComm* modelAtLastDelete = nullptr;
    explicit TrackedComm(int type) : DFakeComm(type) { alive.insert(this); }
    ~TrackedComm() override
    {
        alive.erase(this);
        // TargetComm() gives a reference, so HasCommInterface() is asked first and null stands for
        // a model that holds none.
        modelAtLastDelete = DModel::HasCommInterface() ? &DModel::TargetComm() : nullptr;
    }
};

// RunTarget needs a callback object, and the running test needs nothing from it, so its methods do
// nothing.
class IdleCallback : public DCommCallback {
public:
    void ShowTTY_Byte(char) override {}
    void ShowRunTime(unsigned) override {}
    int TargetStopped(DComm&) override { return 0; }
    void EndRun(int) override {}
};

class TrackingFrontEnd : public CLibraryApp {
public:
    std::unique_ptr<DComm> MakeDefaultDComm() override
    {
        // Every default interface the application asks for here is a TrackedComm, which lets a
        // test tell a default from a plug-in interface by dynamic_cast or by the set of live ones.
        // The processor type comes from the model, so the model must be built first.
        return std::make_unique<TrackedComm>(DModel::Model().ProcessorType());
    }
};

class DTargetCommunicationsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The order matters: the profile store and the plug-in folder are set before the
        // application starts work, the model is built before the default interface that reads its
        // processor type, and the frame is attached before the interface is opened through it.
        GrProfileStore::SetCurrent(&profile);
        SetDCommFolder(DEBRIX_TEST_DCOMM_DIR);
        ASSERT_EQ(app.BuildTargetModel(), 0);
        ASSERT_EQ(app.CreateDefaultInterface(), 0);
        frame = std::make_unique<CMainFrame>(ui, app, clock);
        app.AttachFrame(*frame);
        ASSERT_EQ(app.OpenAndSynchronise(*frame, true), 0);
    }
    void TearDown() override
    {
        // Taken down in reverse: the frame was built on the application and goes before it shuts
        // down. The current profile store is cleared last, since it points at a member of this
        // fixture.
        frame.reset();
        app.Shutdown();
        SetDCommFolder("");
        GrProfileStore::SetCurrent(nullptr);
    }
    // The dialog's answer: pick the entry at `position` and press OK.
    void AnswerWithEntry(int position)
    {
        // The entries and the opening selection are noted before Select() changes anything, so
        // openedOn is what the dialog chose by itself. The result is true only when Ok() returns
        // 0.
        ui.dialogAnswers[DialogId::TargetCommunications] = [this, position](DialogModel& model) {
            auto& dialog = static_cast<DTargetCommDialogModel&>(model);
            listed = dialog.Entries();
            openedOn = dialog.Selected();
            dialog.Select(position);
            return dialog.Ok() == 0;
        };
    }

    GrMemoryProfileStore profile;
    RecordingFrameUi ui;
    FakeClock clock;
    TrackingFrontEnd app;
    std::unique_ptr<CMainFrame> frame;
    std::vector<DCommEntry> listed;
    // No entry has this position, so a comparison fails if the dialog was never shown.
    int openedOn = -2;
};

TEST_F(DTargetCommunicationsTest, CancelKeepsTheInterfaceAndWritesNothing)
{
    // No answer is set for the dialog in this test, and that counts as Cancel; the command still
    // returns 0.
    DComm* before = app.Interface();
    EXPECT_EQ(RunTargetCommunications(*frame), 0);
    EXPECT_EQ(ui.DialogCount(DialogId::TargetCommunications), 1);
    EXPECT_EQ(app.Interface(), before);
    EXPECT_TRUE(before->IsOpen());
    std::string dll;
    // A false result means that the key is absent, so cancelling did not even store the default
    // choice.
    EXPECT_FALSE(profile.ReadString("Target", "CommunicationsDLL", dll));
}

TEST_F(DTargetCommunicationsTest, ChoosingAPluginInterfaceInstallsItAndDestroysTheOldOneLast)
{
    // Kept for comparison only: once the command has run, this pointer leads to a destroyed
    // object.
    const DComm* before = app.Interface();
    AnswerWithEntry(1);  // "DComTestGood zero"
    RunTargetCommunications(*frame);
    ASSERT_EQ(listed.size(), 7u);
    EXPECT_EQ(listed[0].name, "Dummy Target (memory simulation only)");
    EXPECT_EQ(openedOn, 0);
    EXPECT_EQ(app.CurrentChoice(), (DCommChoice{"DComTestGood.so", 0}));
    EXPECT_NE(app.Interface(), before);
    EXPECT_EQ(&DModel::TargetComm(), app.Interface());
    // The old interface went only once the model held the new one.
    EXPECT_EQ(TrackedComm::alive.count(before), 0u);
    // Had the old interface been destroyed before the exchange, its destructor would have noted
    // itself or null here instead of the new interface.
    EXPECT_EQ(TrackedComm::modelAtLastDelete, app.Interface());
    std::string dll;
    ASSERT_TRUE(profile.ReadString("Target", "CommunicationsDLL", dll));
    EXPECT_EQ(dll, "DComTestGood.so");

    // The dialog opens on the new choice next time.
    AnswerWithEntry(0);
    // This run starts from the plug-in at position 1, so openedOn must be 1 before entry 0 is
    // picked, and the way back to the default is covered as well.
    RunTargetCommunications(*frame);
    EXPECT_EQ(openedOn, 1);
    EXPECT_EQ(app.CurrentChoice(), DCommChoice{});
    EXPECT_NE(dynamic_cast<TrackedComm*>(app.Interface()), nullptr);
    EXPECT_TRUE(app.Interface()->IsOpen());
}

TEST_F(DTargetCommunicationsTest, AnInterfaceThatCannotBeMadeFallsBackToTheDefaultWithItsMessage)
{
    const DComm* before = app.Interface();
    AnswerWithEntry(3);  // "DComTestNoMake zero": the library lacks MakeDComm2
    RunTargetCommunications(*frame);
    ASSERT_EQ(ui.errorBoxes.size(), 1u);
    EXPECT_NE(ui.errorBoxes[0].find("Cannot create communications interface of type 0 in DLL DComTestNoMake.so"),
              std::string::npos);
    // A fresh default interface, installed before the old one went.
    EXPECT_NE(app.Interface(), before);
    // Being in the live set proves that the replacement came from MakeDefaultDComm() and not from
    // a library.
    EXPECT_EQ(TrackedComm::alive.count(app.Interface()), 1u);
    EXPECT_EQ(TrackedComm::modelAtLastDelete, app.Interface());
    EXPECT_EQ(app.CurrentChoice(), DCommChoice{});
}

TEST_F(DTargetCommunicationsTest, TheSameChoiceAgainReopensTheInterfaceWithoutMakingAnother)
{
    DComm* before = app.Interface();
    // Entry 0 is already in use, so the pointer must stay the same and the interface must be open
    // afterwards.
    AnswerWithEntry(0);
    EXPECT_EQ(RunTargetCommunications(*frame), 0);
    EXPECT_EQ(app.Interface(), before);
    EXPECT_TRUE(before->IsOpen());
    EXPECT_TRUE(ui.errorBoxes.empty());
}

TEST_F(DTargetCommunicationsTest, ShowCommunicationsKeepsItsStateAcrossAChangeOfInterface)
{
    struct Case {
        const char* name;
        int entry;
    };
    const Case cases[] = {{"a plug-in interface", 1}, {"the default again", 0}, {"the same choice", 0}};
    // The cases build on each other: entry 1 replaces the default, entry 0 replaces the plug-in,
    // and entry 0 again keeps what is there. With both states that makes six runs, and each must
    // leave the interface in use showing what the application says.
    for (const bool on : {true, false}) {
        app.SetShowCommunications(on);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (on ? ", on" : ", off"));
            AnswerWithEntry(c.entry);
            EXPECT_EQ(RunTargetCommunications(*frame), 0);
            EXPECT_EQ(app.Interface()->GetShow(), on);
            EXPECT_EQ(app.ShowCommunications(), on);
        }
    }
}

TEST_F(DTargetCommunicationsTest, RefusedWhileTheTargetRuns)
{
    IdleCallback callback;
    // The qualified name calls the base class version directly, without virtual dispatch. It
    // leaves the target marked as running until SetNotRunning() below.
    ASSERT_EQ(DModel::TargetComm().DComm::RunTarget(callback), 0);
    EXPECT_EQ(RunTargetCommunications(*frame), GrError::TargetRunning);
    // The refusal comes before the dialog is shown, with a single error box to explain it.
    EXPECT_TRUE(ui.dialogs.empty());
    ASSERT_EQ(ui.errorBoxes.size(), 1u);
    DModel::TargetComm().SetNotRunning();
    EXPECT_TRUE(TargetCommunicationsEnabled());
}

}  // namespace
