// EDIT with values and the memory edit session on the dummy target, and the region dialogs that
// COPY, FILL, CHECKSUM, DUMP and SAVE open when given nothing.
#include <gtest/gtest.h>

#include "ModelFixture.h"
#include "debugger/app/dialogs/DDialogMemory.h"
#include "debugger/app/dialogs/DMemoryEditModel.h"
#include "debugger/app/frame/CMainFrame.h"
#include "debugger/app/dialogs/DMemoryRegionDialogModel.h"
#include "grlib/GrErrors.h"

namespace {

// point has two 16-bit members, x at offset 0 and y at offset 2, and is 4 bytes long. The write
// sizes and the steps from element to element expected below follow from this layout.
class MemoryEditTest : public ModelFixture {
protected:
    void SetUp() override
    {
        ModelFixture::SetUp();
        ASSERT_EQ(Run("STRUCT 0 point"), 0);
        ASSERT_EQ(Run("DEFTYPE 0 x X16"), 0);
        ASSERT_EQ(Run("DEFTYPE 2 y X16"), 0);
        ASSERT_EQ(Run("ENDSTRUCT 4"), 0);
    }
    // The dialog's session for the next EDIT without values, answered by `act`.
    void OnDialog(std::function<void(DMemoryEditModel&)> act)
    {
        // The answer runs while Run("EDIT ...") is still at work, so the expectations inside `act`
        // see the session in the middle of the command. The cast relies on the MemoryEdit id being
        // used with a DMemoryEditModel.
        ui.dialogAnswers[DialogId::MemoryEdit] = [act](DialogModel& model) {
            act(static_cast<DMemoryEditModel&>(model));
            return false;
        };
    }
};

TEST_F(MemoryEditTest, ValuesFillElementsThenConsecutiveValues)
{
    // Each X16 value takes 2 bytes, so 12 goes to 1000 and 34 to 1002. The session's target stays
    // on the last element written, 1002, and does not move past it.
    EXPECT_EQ(Run("EDIT 1000 %X16 12 34"), 0);
    EXPECT_EQ(frame->DialogMemory().MemoryEdit().target.value.Address(), 0x1002u);
    // The dummy target keeps the model's byte order: compare with what X16 writes as one value.
    const std::vector<uint8_t> written = Peek(0x1000, 4);
    EXPECT_EQ(Run("EDIT 2000 %X16 12"), 0);
    EXPECT_EQ(Run("EDIT 2002 %X16 34"), 0);
    EXPECT_EQ(Peek(0x2000, 4), written);
    // Two ranges of zeros would compare equal as well, so this makes sure that the values really
    // arrived.
    EXPECT_NE(written, std::vector<uint8_t>(4, 0));
}

TEST_F(MemoryEditTest, ValuesNeverRunPastTheTopOfMemory)
{
    struct Case {
        const char* command;
        int result;
        // A command that fails keeps the writes of the values before the one that did not fit, so
        // a failing case can still list sizes.
        std::vector<int> writeSizes;  // the writes made before the end
    };
    // Values are written one at a time, each only if all its bytes fit below 10000. EDIT FFFE %X16
    // 1 2 writes 2 bytes at FFFE, then would need 10000 and fails, which gives {2}. An X16 at FFFF
    // would need FFFF and 10000, so nothing is written. With %point at FFFC, x takes FFFC and y
    // takes FFFE, and the third value has no room left.
    const Case cases[] = {
        {"EDIT FFFE %X16 1234", 0, {2}},
        {"EDIT FFFF %U08 1", 0, {1}},
        {"EDIT FFFF %X16 1234", GrError::ValueTooLarge, {}},
        {"EDIT FFFE %X16 1 2", GrError::ValueTooLarge, {2}},
        {"EDIT FFFF %U08 1 2", GrError::ValueTooLarge, {1}},
        {"EDIT FFFE %point 1", 0, {2}},                           // x ends at the top
        {"EDIT FFFE %point 1 2", GrError::ValueTooLarge, {2}},    // y would stand at the bottom
        {"EDIT FFFC %point 1 2 3", GrError::ValueTooLarge, {2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // Both ends of memory are cleared in each round. An address that wrapped from FFFF to 0
        // would leave its value in the first four bytes, which are checked after the command.
        Poke(0xFFF8, std::vector<uint8_t>(8, 0));
        Poke(0, std::vector<uint8_t>(4, 0));
        EXPECT_EQ(Run(c.command), c.result);
        // The whole list is compared although nothing here clears it, so the test relies on the
        // list starting afresh in each round and on Poke adding nothing to it.
        EXPECT_EQ(comm->writeSizes, c.writeSizes);
        EXPECT_EQ(Peek(0, 4), std::vector<uint8_t>(4, 0));
    }
}

TEST_F(MemoryEditTest, PartialStructureWriteKeepsTheOtherMembers)
{
    Poke(0x3000, {0xAA, 0xBB, 0xCC, 0xDD});
    // One value for a structure reaches its first member only. Writing all of point would take 4
    // bytes and would have to supply something for y, whose bytes CC DD must survive.
    EXPECT_EQ(Run("EDIT 3000 %point 1"), 0);
    const std::vector<uint8_t> after = Peek(0x3000, 4);
    EXPECT_EQ(after[2], 0xCC);
    EXPECT_EQ(after[3], 0xDD);
    // Which of x's two bytes receives the 1 depends on the byte order, so the test asks only that
    // the pair has changed.
    EXPECT_NE(after[0] == 0xAA && after[1] == 0xBB, true);
    EXPECT_EQ(comm->writeSizes, std::vector<int>{2});   // the member's bytes only
}

TEST_F(MemoryEditTest, FailedBufferSetUpIsTheCommandsError)
{
    // The same address and type work while the connection is open, so the error below can only
    // come from closing it.
    EXPECT_EQ(Run("EDIT 1000 %X16 1"), 0);
    comm->Close();
    EXPECT_EQ(Run("EDIT 1000 %X16 5"), GrError::CannotInitComms);
}

TEST_F(MemoryEditTest, ParseErrorsOfAddressAndTypeAreReturned)
{
    // The trailing comma breaks the address before a type is looked at. The next command has a
    // good address and an unknown type, and there any negative result will do.
    EXPECT_EQ(Run("EDIT 1000,"), GrError::UnknownOperator);
    EXPECT_LT(Run("EDIT 1000 %nosuchtype 1"), 0);
    EXPECT_TRUE(comm->writeSizes.empty());
}

TEST_F(MemoryEditTest, DialogStepsOnAndTheNextEditStartsWhereItEnded)
{
    // As signed bytes these are 5 and -2: FE is 254, and 254 - 256 = -2, shown as "-0x2".
    Poke(0x2000, {0x05, 0xFE});
    OnDialog([](DMemoryEditModel& edit) {
        EXPECT_EQ(edit.ValueText(), "0x5");   // S08 in this model's hex conventions
        EXPECT_EQ(edit.Next(), 0);
        EXPECT_EQ(edit.Target().value.Address(), 0x2001u);
        EXPECT_EQ(edit.ValueText(), "-0x2");
    });
    EXPECT_EQ(Run("EDIT 2000 %S08"), 0);
    // This replaces the first answer. EDIT without arguments takes up the address that Next() left
    // behind, 2001, because the target outlives the dialog it was changed in.
    OnDialog([](DMemoryEditModel& edit) { EXPECT_EQ(edit.Target().value.Address(), 0x2001u); });
    EXPECT_EQ(Run("EDIT"), 0);
    EXPECT_EQ(ui.DialogCount(DialogId::MemoryEdit), 2);
}

TEST_F(MemoryEditTest, SkipReadNeverReadsTheTarget)
{
    // The flag belongs to the session kept in the dialog memory, so it has to be set before the
    // command opens the dialog.
    frame->DialogMemory().MemoryEdit().skipRead = true;
    OnDialog([this](DMemoryEditModel& edit) {
        EXPECT_EQ(edit.ValueText(), "??");
        edit.Next();
        edit.Next();
        edit.Previous();
        EXPECT_EQ(edit.ValueText(), "??");
        // Editing the value makes Write the default button, and Enter() carries out whichever
        // button is the default.
        edit.EditValue("7");
        EXPECT_EQ(edit.DefaultButton(), DMemoryEditModel::Button::Write);
        edit.Enter();
        // One byte holds the 7 and the other is zero, so joining them with OR gives 7 in either
        // byte order.
        EXPECT_EQ(Peek(0x4002, 2)[0] | Peek(0x4002, 2)[1], 7);
    });
    EXPECT_EQ(Run("EDIT 4000 %X16"), 0);
    // Stepping and writing must both do without a read. Peek is not counted here, or the list
    // would not be empty.
    EXPECT_TRUE(comm->readSizes.empty());
}

TEST_F(MemoryEditTest, WriteIntoAStructureStepsThroughItsMembersAndOn)
{
    OnDialog([](DMemoryEditModel& edit) {
        // The address text names the current member after the address, in capitals although the
        // structure was defined with x and y.
        EXPECT_EQ(edit.AddressText(), MappedAddress(0, 0x5000).String(false) + ".X");
        edit.EditValue("11");
        EXPECT_EQ(edit.Write(), 0);
        EXPECT_EQ(edit.AddressText(), MappedAddress(0, 0x5000).String(false) + ".Y");
        edit.EditValue("22");
        EXPECT_EQ(edit.Write(), 0);
        // After the last member the session goes on to the first member of the next structure:
        // 5000 + 4 = 5004.
        EXPECT_EQ(edit.AddressText(), MappedAddress(0, 0x5004).String(false) + ".X");
        EXPECT_NE(edit.Log().find(" = 22"), std::string::npos);
    });
    EXPECT_EQ(Run("EDIT 5000 %point"), 0);
    EXPECT_EQ(comm->writeSizes, (std::vector<int>{2, 2}));
}

TEST_F(MemoryEditTest, EditedAddressMakesReadTheDefaultAndEnterReadsThere)
{
    Poke(0x6000, {0x42});
    OnDialog([this](DMemoryEditModel& edit) {
        // Opening the dialog may already have read the target, so the count is taken here and
        // compared rather than expected to be zero.
        const size_t reads = comm->readSizes.size();
        edit.Read();   // nothing edited: the buffered value again, no read
        EXPECT_EQ(comm->readSizes.size(), reads);
        // A new address empties the value text, so the value of address 100 is never shown against
        // 6000. Read becomes the default, and Enter() then fetches the byte 42 from there.
        edit.EditAddress("6000");
        EXPECT_EQ(edit.DefaultButton(), DMemoryEditModel::Button::Read);
        EXPECT_TRUE(edit.ValueText().empty());
        EXPECT_FALSE(edit.Enter());
        EXPECT_EQ(edit.ValueText(), "42");
        EXPECT_EQ(edit.DefaultButton(), DMemoryEditModel::Button::Next);
        // An address that can't be parsed leaves the target where it was, at 6000. This failure
        // accounts for the single error box counted after the command.
        edit.EditAddress("6000,");
        EXPECT_LT(edit.Read(), 0);
        EXPECT_EQ(edit.Target().value.Address(), 0x6000u);
    });
    EXPECT_EQ(Run("EDIT 100 %X08"), 0);
    EXPECT_EQ(ui.errorBoxes.size(), 1u);
}

TEST_F(MemoryEditTest, RegionDialogsIssueTheirCompletedCommands)
{
    using Kind = DMemoryRegionDialogModel::Kind;
    struct Case {
        const char* line;
        Kind kind;
        const char* address;
        const char* size;
        // The meaning of the third field depends on the kind: the destination for COPY, the fill
        // value for FILL and the file name for SAVE. CHECKSUM leaves it empty.
        const char* third;
        const char* arguments;
    };
    // The arguments come in the order address, size, third field, except for SAVE, which puts the
    // file name first and ends with a B that none of the test's texts supplied.
    const Case cases[] = {
        {"COPY", Kind::Copy, "1000", "10", "2000", "1000 10 2000"},
        {"FILL", Kind::Fill, "3000", "4", "5A", "3000 4 5A"},
        {"CHECKSUM", Kind::Checksum, "3000", "4", "", "3000 4"},
        {"SAVE", Kind::Save, "3000", "4", "\"out.bin\"", "\"out.bin\" 3000 4 B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The lambda holds c by reference. That works because it is called inside Run(c.line) in
        // the same round and is replaced in the next one.
        ui.dialogAnswers[DialogId::MemoryRegion] = [&](DialogModel& model) {
            auto& region = static_cast<DMemoryRegionDialogModel&>(model);
            EXPECT_EQ(region.GetKind(), c.kind);
            region.AddressText() = c.address;
            region.SizeText() = c.size;
            if (c.kind == Kind::Save)
                region.FileNameChanged(c.third);
            else
                region.ThirdText() = c.third;
            std::string message;
            DMemoryRegionDialogModel::Field field;
            EXPECT_EQ(region.Validate(message, field), 0);
            EXPECT_EQ(region.CommandArguments(), c.arguments);
            // With this answer the completed command is not carried out: no write is recorded at
            // the end, although COPY and FILL had all their arguments.
            return false;
        };
        EXPECT_EQ(Run(c.line), 0);
    }
    // Four dialogs for four lines show that the expectations inside the answer were really
    // reached.
    EXPECT_EQ(ui.DialogCount(DialogId::MemoryRegion), 4);
    EXPECT_TRUE(comm->writeSizes.empty());
}

TEST_F(MemoryEditTest, RegionDialogRefusesTheSizesItsCommandRefuses)
{
    struct Case {
        const char* size;
        int result;
    };
    // Sizes are hex expressions. 10000 from address 0 covers the whole space, and 10001 is one
    // byte too many. 100000001 needs more than 32 bits: cut down to 32 bits it would be 1 and
    // would pass.
    const Case cases[] = {
        {"10000", 0},
        {"-1", GrError::NegativeValue},
        {"0-1", GrError::NegativeValue},
        {"100000001", GrError::ValueTooLarge},
        {"10001", GrError::ValueTooLarge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        DMemoryRegionDialogModel checksum(*frame, DMemoryRegionDialogModel::Kind::Checksum);
        checksum.AddressText() = "0";
        checksum.SizeText() = c.size;
        std::string message;
        // The field starts as Address so that finding Size later proves that Validate() set it.
        DMemoryRegionDialogModel::Field field = DMemoryRegionDialogModel::Field::Address;
        EXPECT_EQ(checksum.Validate(message, field), c.result);
        if (c.result != 0) {
            EXPECT_EQ(field, DMemoryRegionDialogModel::Field::Size);
        }
    }
}

// A region that would run past the top of its memory is refused where its command refuses it, with
// the command's message naming the region, the memory and its top; only a dump goes on from the
// bottom. A page the target gave a size ends there.
TEST_F(MemoryEditTest, RegionDialogRefusesARegionPastTheTopOfMemory)
{
    using Kind = DMemoryRegionDialogModel::Kind;
    using Field = DMemoryRegionDialogModel::Field;
    struct Case {
        const char* name;
        // True gives page 0 a size of 100 bytes and page D a size of 10000, with the mapped window
        // set up to FFFF. False leaves no window and no memory spaces.
        bool pagesApart;
        Kind kind;
        const char* address;
        const char* size;
        const char* third;
        int result;
        // For the accepted cases this is Address, the value the variable starts with, as
        // Validate() leaves the field alone when it succeeds.
        Field field;
        const char* message;
    };
    // The last byte is address + size - 1. For SAVE FFF0 11 that is 10000, one past FFFF, while
    // size 10 would end exactly at the top. COPY is checked at both ends: a bad source points to
    // the size and a bad destination to the third field. 1-2+3 comes to 2, so the -1 on the way
    // must not count as a negative size. Messages quote the address without its surrounding
    // blanks.
    const Case cases[] = {
        {"fill past the top", false, Kind::Fill, "D:FFFF", "2", "55", GrError::TextMessage, Field::Size,
         "FILL D:FFFF 2 runs past the top of memory, FFFF"},
        {"fill up to the top", false, Kind::Fill, "FFFF", "1", "55", 0, Field::Address, ""},
        {"checksum past the top", false, Kind::Checksum, " 8000 ", "10000", "", GrError::TextMessage, Field::Size,
         "CHECKSUM 8000 10000 runs past the top of memory, FFFF"},
        {"checksum of the whole space", false, Kind::Checksum, "0", "10000", "", 0, Field::Address, ""},
        {"copy from past the top", false, Kind::Copy, "FFFF", "2", "100", GrError::TextMessage, Field::Size,
         "COPY FFFF 2 runs past the top of memory, FFFF"},
        {"copy to past the top", false, Kind::Copy, "100", "2", "FFFF", GrError::TextMessage, Field::Third,
         "COPY to FFFF 2 runs past the top of memory, FFFF"},
        {"save past the top", false, Kind::Save, "FFF0", "11", "x.hex", GrError::TextMessage, Field::Size,
         "SAVE FFF0 11 runs past the top of memory, FFFF"},
        {"dump goes on from the bottom", false, Kind::Dump, "FFF0", "20", "", 0, Field::Address, ""},
        {"size worked out whole", false, Kind::Checksum, "0", "1-2+3", "", 0, Field::Address, ""},
        {"fill past a page's own top", true, Kind::Fill, "0:FF", "2", "55", GrError::TextMessage, Field::Size,
         "FILL 0:FF 2 runs past the top of internal RAM, 0:FF"},
        {"fill up to a page's own top", true, Kind::Fill, "0:F0", "10", "55", 0, Field::Address, ""},
        {"fill past the top of a named page", true, Kind::Fill, "D:FFF8", "9", "55", GrError::TextMessage,
         Field::Size, "FILL D:FFF8 9 runs past the top of external data, D:FFFF"},
        {"checksum past a page's own top", true, Kind::Checksum, "0:0", "101", "", GrError::TextMessage,
         Field::Size, "CHECKSUM 0:0 101 runs past the top of internal RAM, 0:FF"},
        {"copy into a page past its top", true, Kind::Copy, "D:0", "20", "0:F0", GrError::TextMessage, Field::Third,
         "COPY to 0:F0 20 runs past the top of internal RAM, 0:FF"},
        {"save past a page's own top", true, Kind::Save, "0:F0", "11", "x.bin", GrError::TextMessage, Field::Size,
         "SAVE 0:F0 11 runs past the top of internal RAM, 0:FF"},
        {"a page without a size reaches the top", true, Kind::Fill, "C:FF", "2", "55", 0, Field::Address, ""},
        {"dump goes on in its page", true, Kind::Dump, "0:F0", "20", "", 0, Field::Address, ""},
    };
    // The mapped window is program-wide: the next test starts without one.
    struct WindowReset {
        ~WindowReset() { MappedAddress::SetMappedRange(0, 0); }
    } windowReset;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The current information is copied and put back with both settings replaced in every
        // round, so no case inherits the window or the spaces of the one before.
        DTargetInfo info = DModel::TargetInfo();
        info.SetMappedWindow(0, c.pagesApart ? 0xFFFF : 0);
        // Page 0 ends at 0:FF, so 0:F0 with size 10 just fits and size 11 does not. Page C is not
        // in the list and therefore has no top of its own: C:FF with size 2 passes.
        info.SetMemorySpaces(c.pagesApart ? std::vector<DMemorySpace>{{0, 0x100, "internal RAM"},
                                                                       {0xD, 0x10000, "external data"}}
                                          : std::vector<DMemorySpace>{});
        DModel::TargetInfo().SetInfo(info);
        DMemoryRegionDialogModel region(*frame, c.kind);
        region.AddressText() = c.address;
        region.SizeText() = c.size;
        region.ThirdText() = c.third;
        std::string message;
        Field field = Field::Address;
        EXPECT_EQ(region.Validate(message, field), c.result);
        EXPECT_EQ(field, c.field);
        if (c.result != 0) {
            EXPECT_EQ(message, c.message);
        }
    }
}

TEST_F(MemoryEditTest, RegionDialogRefusesAnEmptySizeAndAnEmptyFileName)
{
    DMemoryRegionDialogModel dump(*frame, DMemoryRegionDialogModel::Kind::Dump);
    dump.AddressText() = "1000";
    dump.SizeText() = "";
    std::string message;
    DMemoryRegionDialogModel::Field field = DMemoryRegionDialogModel::Field::Address;
    EXPECT_EQ(dump.Validate(message, field), GrError::OperandMissing);
    EXPECT_EQ(field, DMemoryRegionDialogModel::Field::Size);
    DMemoryRegionDialogModel save(*frame, DMemoryRegionDialogModel::Kind::Save);
    save.AddressText() = "1000";
    save.SizeText() = "10";
    // A file name made only of blanks counts as missing.
    save.ThirdText() = " ";
    EXPECT_LT(save.Validate(message, field), 0);
    EXPECT_EQ(message, "Please enter a file name");
    dump.SizeText() = "20";
    // Unlike Validate(), Accept() also carries out the command. The size 20 is hex, so 32 bytes
    // are dumped.
    EXPECT_EQ(dump.Accept(), 0);
    EXPECT_EQ(DataLines().size(), 3u);   // the separating line and two lines of 16
    DMemoryRegionDialogModel next(*frame, DMemoryRegionDialogModel::Kind::Fill);
    EXPECT_EQ(next.AddressText(), "1000");   // the most recent entry of the shared history
}

}  // namespace
