#include "debugger/target/tests/DCommFactoryTestSupport.h"

namespace {

TEST_F(DCommFactoryTest, ListsDefaultThenEveryNamedInterfaceOfMatchingLibrariesAndRefusesTheOthers)
{
    std::string otherMessage;
    std::string unstampedMessage;
    ASSERT_EQ(CheckDCommVersion("DComTestOther.so", otherMessage), StrId::VersionMismatch);
    ASSERT_EQ(CheckDCommVersion("DComTestUnstamped.so", unstampedMessage), StrId::NoVersionInformation);
    const std::vector<DCommEntry> expected = {
        {"Default", "", 0, ""},
        {"DComTestGood zero", "DComTestGood.so", 0, ""},
        {"DComTestGood two", "DComTestGood.so", 2, ""},  // index 1 has an empty name
        {"DComTestNoMake zero", "DComTestNoMake.so", 0, ""},
        {"DComTestNoMake two", "DComTestNoMake.so", 2, ""},
        // Listed by file, never loaded, with the message that refuses them.
        {"DComTestOther.so", "DComTestOther.so", 0, otherMessage},
        {"DComTestUnstamped.so", "DComTestUnstamped.so", 0, unstampedMessage},
    };
    EXPECT_EQ(ListDComms("Default", kProcessor8051), expected);
    // Listing frees what it loaded, and never loads a library of another version or without a stamp.
    for (const char* dll : {"DComTestGood.so", "DComTestNoMake.so", "DComTestOther.so", "DComTestUnstamped.so"}) {
        SCOPED_TRACE(dll);
        EXPECT_FALSE(IsLoaded(dll));
    }
}

TEST_F(DCommFactoryTest, ListingAnEmptyFolderGivesTheDefaultOnly)
{
    SetDCommFolder(kPluginDir + "/no-such-folder");
    EXPECT_EQ(ListDComms("Default", kProcessor8051), (std::vector<DCommEntry>{{"Default", "", 0}}));
}

TEST_F(DCommFactoryTest, AnInterfaceKeepsItsLibraryUntilDestroy)
{
    DComm* comm = DComm::Make("DComTestGood.so", 0);
    ASSERT_NE(comm, nullptr);
    EXPECT_TRUE(IsLoaded("DComTestGood.so"));
    EXPECT_EQ(LoadedDCommLibraryCount(), 1);
    EXPECT_EQ(comm->Validate(false), GrError::CannotInitComms);  // made, not opened
    DComm::Destroy(comm, "DComTestGood.so");
    EXPECT_FALSE(IsLoaded("DComTestGood.so"));
    EXPECT_EQ(LoadedDCommLibraryCount(), 0);
}

TEST_F(DCommFactoryTest, ALibraryThatMakesNothingIsFreedAgain)
{
    struct Case {
        const char* name;
        const char* dll;
        int index;
    };
    const Case cases[] = {
        {"MakeDComm2 returns null", "DComTestGood.so", 1},
        {"no MakeDComm2 export", "DComTestNoMake.so", 0},
        {"no such file", "DComMissing.so", 0},
        {"name outside the folder", "../DComTestGood.so", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DComm::Make(c.dll, c.index), nullptr);
        EXPECT_FALSE(IsLoaded("DComTestGood.so"));
        EXPECT_FALSE(IsLoaded("DComTestNoMake.so"));
        EXPECT_EQ(LoadedDCommLibraryCount(), 0);
    }
}

TEST_F(DCommFactoryTest, AnEmptyNameMakesTheFrontEndsDefault)
{
    DComm* comm = DComm::Make("", 0);
    ASSERT_NE(comm, nullptr);
    EXPECT_NE(dynamic_cast<RecordingDefaultComm*>(comm), nullptr);
    DComm::Destroy(comm, "");
    SetDefaultDCommMaker(nullptr);
    EXPECT_EQ(DComm::Make("", 0), nullptr);
}

TEST_F(DCommFactoryTest, BindingRefusesOrReplacesWhatCannotServe)
{
    const platform::VersionNumber suite = platform::SuiteVersion();
    const std::string library =
        platform::BinaryPathOf(reinterpret_cast<const void*>(&CheckDCommVersion)).substr(
            platform::BinaryPathOf(reinterpret_cast<const void*>(&CheckDCommVersion)).find_last_of('/') + 1);
    const std::string suiteText = std::to_string(suite.major) + "." + std::to_string(suite.minor) + "." +
                                  std::to_string(suite.patch) + ".0";
    struct Case {
        const char* name;
        DCommChoice choice;
        std::string message;  // empty: the plug-in's interface is made
    };
    const Case cases[] = {
        {"matching plug-in", {"DComTestGood.so", 0}, ""},
        {"another minor version", {"DComTestOther.so", 0},
         "DComTestOther.so version " DEBRIX_TEST_DCOMM_OTHER_VERSION ".0 is not compatible with " + library +
             " version " + suiteText},
        {"no version stamp", {"DComTestUnstamped.so", 0},
         "DComTestUnstamped.so not found, or no version information available.\r\n\r\n"},
        {"no such file", {"DComNone.so", 3}, "DComNone.so not found, or no version information available.\r\n\r\n"},
        {"makes nothing", {"DComTestGood.so", 2},
         "Cannot create communications interface of type 2 in DLL DComTestGood.so.  Will use memory simulation "
         "instead."},
        {"no MakeDComm2", {"DComTestNoMake.so", 0},
         "Cannot create communications interface of type 0 in DLL DComTestNoMake.so.  Will use memory simulation "
         "instead."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_messages.clear();
        DCommChoice choice = c.choice;
        DCommHandle comm = BindDComm(choice, kProcessor8051, Messages());
        ASSERT_TRUE(comm);
        if (c.message.empty()) {
            EXPECT_TRUE(m_messages.empty());
            EXPECT_EQ(choice, c.choice);
            EXPECT_EQ(dynamic_cast<RecordingDefaultComm*>(comm.get()), nullptr);
        } else {
            EXPECT_EQ(m_messages, std::vector<std::string>{c.message});
            EXPECT_EQ(choice, DCommChoice{});
            EXPECT_NE(dynamic_cast<RecordingDefaultComm*>(comm.get()), nullptr);
        }
        // A library of another version, or one without a stamp, was never loaded.
        EXPECT_FALSE(IsLoaded("DComTestOther.so"));
        EXPECT_FALSE(IsLoaded("DComTestUnstamped.so"));
    }
    EXPECT_EQ(LoadedDCommLibraryCount(), 0);
}

TEST_F(DCommFactoryTest, ProfileKeepsTheChoice)
{
    bool everChosen = true;
    EXPECT_EQ(ReadDCommChoice(everChosen), DCommChoice{});
    EXPECT_FALSE(everChosen);
    WriteDCommChoice({"DComTestGood.so", 2});
    EXPECT_EQ(ReadDCommChoice(everChosen), (DCommChoice{"DComTestGood.so", 2}));
    EXPECT_TRUE(everChosen);
    std::string stored;
    ASSERT_TRUE(m_profile.ReadString("Target", "CommunicationsDLL", stored));
    EXPECT_EQ(stored, "DComTestGood.so");
}

TEST_F(DCommFactoryTest, ChangingInstallsTheNewInterfaceBeforeTheOldOneGoes)
{
    HeadlessFrameUi ui([](const std::string&) {}, [](const std::string&) {});
    DCommChoice choice;
    DCommHandle comm = BindDComm(choice, kProcessor8051, Messages());
    ASSERT_TRUE(comm);
    DModel::SetCommInterface(comm.get());
    ASSERT_EQ(comm->Open(ui), 0);
    const DComm* old = comm.get();

    ASSERT_EQ(ChangeDComm(comm, choice, {"DComTestGood.so", 0}, ui, Messages()), 0);
    EXPECT_NE(comm.get(), old);
    EXPECT_EQ(&DModel::TargetComm(), comm.get());
    EXPECT_EQ(m_modelCommAtDefaultDelete, comm.get());
    EXPECT_EQ(choice, (DCommChoice{"DComTestGood.so", 0}));
    bool everChosen = false;
    EXPECT_EQ(ReadDCommChoice(everChosen), (DCommChoice{"DComTestGood.so", 0}));
    EXPECT_TRUE(IsLoaded("DComTestGood.so"));

    // The same choice again closes and reopens the interface without making a new one.
    const DComm* plugin = comm.get();
    EXPECT_EQ(ChangeDComm(comm, choice, {"DComTestGood.so", 0}, ui, Messages()), 0);
    EXPECT_EQ(comm.get(), plugin);

    // Back to the default: the plug-in's library is freed with its interface.
    EXPECT_EQ(ChangeDComm(comm, choice, {}, ui, Messages()), 0);
    EXPECT_FALSE(IsLoaded("DComTestGood.so"));
    EXPECT_EQ(&DModel::TargetComm(), comm.get());
    DModel::SetCommInterface(nullptr);
}

TEST_F(DCommFactoryTest, TheInterfaceIsNotChangedWhileTheTargetRuns)
{
    class RunningComm : public DFakeComm {
    public:
        RunningComm() : DFakeComm(kProcessor8051) {}
        void StartRunning(DCommCallback& callback) { DComm::RunTarget(callback); }
    };
    class NoCallback : public DCommCallback {
        void ShowTTY_Byte(char) override {}
        void ShowRunTime(unsigned) override {}
        int TargetStopped(DComm&) override { return 0; }
        void EndRun(int) override {}
    } callback;
    HeadlessFrameUi ui([](const std::string&) {}, [](const std::string&) {});
    auto running = new RunningComm;
    DCommHandle comm(running, DCommDestroyer{});
    DCommChoice choice;
    ASSERT_EQ(comm->Open(ui), 0);
    running->StartRunning(callback);
    EXPECT_EQ(ChangeDComm(comm, choice, {"DComTestGood.so", 0}, ui, Messages()), GrError::TargetRunning);
    EXPECT_EQ(comm.get(), running);
    EXPECT_TRUE(comm->IsOpen());
    EXPECT_FALSE(IsLoaded("DComTestGood.so"));
    running->SetNotRunning();
}

}  // namespace
