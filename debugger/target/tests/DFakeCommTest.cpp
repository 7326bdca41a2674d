/*
 * Checks the interface that stands in for a target with nothing but memory of its own. Calls have
 * to come in order: Open makes memory usable, and GetTargetStatus must follow before registers
 * answer; a run is refused even then, only with another code. The address bounds travel through
 * the current profile store, written when a settings page is accepted and read again by Open.
 */
#include <gtest/gtest.h>

#include "TargetTestSupport.h"
#include "debugger/core/HeadlessFrameUi.h"
#include "debugger/target/DFakeComm.h"
#include "grlib/GrErrors.h"
#include "grlib/GrProfileStore.h"

namespace {

// The store must be current before Open, which reads the bounds from it. TearDown takes it back
// because the store is destroyed with the fixture, while the current pointer would remain.
class DFakeCommTest : public ::testing::Test {
protected:
    GrMemoryProfileStore profile;
    HeadlessFrameUi ui{[](const std::string&) {}, [](const std::string&) {}};
    DFakeComm comm{4};

    void SetUp() override
    {
        GrProfileStore::SetCurrent(&profile);
        ASSERT_EQ(comm.Open(ui), 0);
    }
    void TearDown() override { GrProfileStore::SetCurrent(nullptr); }

    // A failed read is recorded but does not end the test, since the fatal gtest checks cannot be
    // used in a function that returns a value. Callers index the result, so count must be at least
    // 1.
    std::vector<uint8_t> Read(uint32_t page, uint32_t address, int count)
    {
        std::vector<uint8_t> bytes(static_cast<size_t>(count));
        EXPECT_EQ(comm.ReadMemory(MappedAddress(page, address), bytes.data(), count), 0);
        return bytes;
    }
};

// Being closed is checked before the target type: an open interface whose status was not read
// answers RunTarget with WrongTargetType instead.
TEST_F(DFakeCommTest, ClosedInterfaceRefusesStatusMemoryAndRuns)
{
    DFakeComm closed(4);
    DTargetInfo info;
    uint8_t byte = 0;
    RecordingCallback callback;
    EXPECT_EQ(closed.GetTargetStatus(info), GrError::CannotInitComms);
    EXPECT_EQ(closed.ReadMemory(MappedAddress(0, 0), &byte, 1), GrError::CannotInitComms);
    EXPECT_EQ(closed.WriteMemory(MappedAddress(0, 0), &byte, 1), GrError::CannotInitComms);
    EXPECT_EQ(closed.RunTarget(callback), GrError::CannotInitComms);
}

// The four bytes go to 0xFFFE, 0xFFFF, 0x0000 and 0x0001.
TEST_F(DFakeCommTest, WriteAtTheTopOfMemoryWrapsToTheBottom)
{
    const uint8_t bytes[] = {1, 2, 3, 4};
    ASSERT_EQ(comm.WriteMemory(MappedAddress(0, 0xFFFE), bytes, 4), 0);
    EXPECT_EQ(Read(0, 0xFFFE, 2), (std::vector<uint8_t>{1, 2}));
    EXPECT_EQ(Read(0, 0x0000, 2), (std::vector<uint8_t>{3, 4}));
}

// The page plays no part in finding a byte; a write on page 3 is seen on pages 0 and 7.
TEST_F(DFakeCommTest, MemoryOfOnePageReadsBackOnEveryPage)
{
    const uint8_t byte = 0x5A;
    ASSERT_EQ(comm.WriteMemory(MappedAddress(3, 0x1234), &byte, 1), 0);
    EXPECT_EQ(Read(0, 0x1234, 1)[0], 0x5A);
    EXPECT_EQ(Read(7, 0x1234, 1)[0], 0x5A);
}

TEST_F(DFakeCommTest, ReopeningClearsTheMemory)
{
    const uint8_t byte = 0x77;
    comm.WriteMemory(MappedAddress(0, 0x10), &byte, 1);
    ASSERT_EQ(comm.Open(ui), 0);
    EXPECT_EQ(Read(0, 0x10, 1)[0], 0);
}

TEST_F(DFakeCommTest, RegistersAnswerWrongTypeUntilTheStatusWasRead)
{
    uint8_t block[4] = {};
    EXPECT_EQ(comm.ReadRegisters(block, 4), GrError::WrongTargetType);
    EXPECT_EQ(comm.WriteRegisters(block, 4), GrError::WrongTargetType);
    DTargetInfo info;
    ASSERT_EQ(comm.GetTargetStatus(info), 0);
    EXPECT_EQ(comm.ReadRegisters(block, 4), 0);
    EXPECT_EQ(comm.WriteRegisters(block, 4), 0);
}

TEST_F(DFakeCommTest, StatusNamesTheDummyTarget)
{
    DTargetInfo info;
    MappedAddress call(0, 0x4321);
    // Set beforehand to show that the status call fills in only part of the information and keeps
    // this address.
    info.SetCallAddress(call);
    ASSERT_EQ(comm.GetTargetStatus(info), 0);
    EXPECT_EQ(info.ProcessorType(), 4);
    EXPECT_EQ(info.TargetName(), "Dummy Target (memory simulation only)");
    EXPECT_EQ(info.TargetBufferSize(), 16);
    EXPECT_EQ(info.BreakLength(), 1);
    EXPECT_EQ(info.BreakBytes()[0], 0xFF);
    EXPECT_EQ(info.MappedHigh(), 0u);
    EXPECT_EQ(info.CallAddress().Address(), 0x4321u);  // left as it was
}

// The refusal changes with the state: WrongTargetType before the status was read, NotASimulator
// after it. Neither starts a run.
TEST_F(DFakeCommTest, RunsAreRefusedWithTheExplanation)
{
    RecordingCallback callback;
    EXPECT_EQ(comm.RunTarget(callback), GrError::WrongTargetType);
    DTargetInfo info;
    comm.GetTargetStatus(info);
    EXPECT_EQ(comm.RunTarget(callback), GrError::NotASimulator);
    EXPECT_FALSE(comm.IsRunning());
    EXPECT_EQ(comm.StepOneInstruction(callback), GrError::NotSupported);
}

// Setting and removing both report one entry done, but nothing is exchanged with memory. A writer
// that patched the byte would make the first read give 0xFF.
TEST_F(DFakeCommTest, BreakpointsLeaveTheMemoryAlone)
{
    const uint8_t byte = 0x12;
    comm.WriteMemory(MappedAddress(0, 0x200), &byte, 1);
    BreakPointTableEntry entry;
    entry.address = MappedAddress(0, 0x200);
    entry.bytes[0] = 0xFF;
    EXPECT_EQ(comm.SetBreakpoints(&entry, 1, true), 1);
    EXPECT_EQ(Read(0, 0x200, 1)[0], 0x12);
    EXPECT_EQ(comm.SetBreakpoints(&entry, 1, false), 1);
    EXPECT_EQ(Read(0, 0x200, 1)[0], 0x12);
}

TEST_F(DFakeCommTest, PortsReadZeroAndTakeAnything)
{
    // Starts at a value other than 0, so the check proves that the read stored its result.
    uint8_t value = 0x99;
    EXPECT_EQ(comm.ReadPort(0x80, &value), 0);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(comm.WritePort(0x90, 0x55), 0);
}

// EndSettingsPage takes the page by reference. On acceptance it returns 1 and leaves the pointer
// null; on a refusal it returns the error and leaves the page with the caller, marked with the
// failing field. A bad low bound also keeps the good "ffff" from being stored.
TEST_F(DFakeCommTest, SettingsPageStoresHexBoundsOrRefusesATextWithoutNumber)
{
    struct Case {
        const char* name;
        const char* low;
        const char* high;
        int result;
        int failingField;
        int storedHigh;
    };
    const Case cases[] = {
        {"both hex", "8000", "ffff", 1, -1, 0xFFFF},
        {"low without number", "", "ffff", GrError::OperandMissing, 0, 0},
        {"high not hex", "8000", "xyz", GrError::OperandMissing, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Otherwise the 0xFFFF stored by the first case would still be found by the later ones.
        profile.Clear();
        DFakeComm target(4);
        std::unique_ptr<DCommSettingsPage> page = target.CreateSettingsPage();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->Field(DFakeComm::kLowBoundField).Text(), "0000");
        page->Field(DFakeComm::kLowBoundField).SetText(c.low);
        page->Field(DFakeComm::kHighBoundField).SetText(c.high);
        EXPECT_EQ(target.EndSettingsPage(page, 1), c.result);
        if (c.result == 1) {
            EXPECT_EQ(page, nullptr);
        } else {
            ASSERT_NE(page, nullptr);  // the page stays open
            EXPECT_EQ(page->FailingField(), c.failingField);
            EXPECT_EQ(page->ValidationMessage(), "Operand missing");
        }
        // A second interface has only the profile to take the bound from, so this shows what was
        // really stored and not what the first one remembers.
        DFakeComm reloaded(4);
        reloaded.Open(ui);
        EXPECT_EQ(reloaded.HighMapped(), c.storedHigh);
    }
}

// The bounds stay in the page as hidden fields, so their indexes remain valid for code that sets
// or reads them.
TEST_F(DFakeCommTest, SettingsPageShowsTheTextAndHidesThePagedRegion)
{
    std::unique_ptr<DCommSettingsPage> page = comm.CreateSettingsPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->description.find("Simulates target memory and registers."), 0u);
    EXPECT_NE(page->description.find("\n\nComplete operation requires a target."), std::string::npos);
    ASSERT_EQ(page->fields.size(), 2u);
    for (const DCommSettingsField& field : page->fields) {
        EXPECT_TRUE(field.IsHidden());
        EXPECT_EQ(field.Group(), "Paged Region");
    }
    EXPECT_EQ(page->Field(DFakeComm::kHighBoundField).Label(), "&High Bound");
}

// A result of 2 is handed back unchanged and the page is released without storing its texts. The
// profile key is "High Mapped", although the field is labelled "High Bound".
TEST_F(DFakeCommTest, CancelledSettingsPageStoresNothing)
{
    std::unique_ptr<DCommSettingsPage> page = comm.CreateSettingsPage();
    page->Field(DFakeComm::kHighBoundField).SetText("C000");
    EXPECT_EQ(comm.EndSettingsPage(page, 2), 2);
    EXPECT_EQ(page, nullptr);
    EXPECT_FALSE(profile.Contains(DFakeComm::kProfileSection, "High Mapped"));
}

}  // namespace
