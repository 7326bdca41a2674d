/*
 * Runs memory commands as typed text and checks what reaches the user and the target. Poke and
 * Peek set and inspect target memory, and Run returns the command's error code. The outcome is
 * then read from the data pane's lines, the error boxes and the sizes of the reads and writes
 * logged by comm. Those logs, the pane and the boxes accumulate within a test, so they are cleared
 * wherever a check must speak for one command alone. Running VERSION first shrinks the transfer
 * buffer, which makes short regions split into several pieces.
 */
#include "ModelFixture.h"

#include <cstdio>
#include <filesystem>
#include <unistd.h>

#include "debugger/app/commands/MemoryCommands.h"
#include "grlib/CLongOperation.h"
#include "grlib/GrErrors.h"

namespace {

using Bytes = std::vector<uint8_t>;

class MemoryCommandsTest : public ModelFixture {};

// A line is 65 characters whatever the byte count: 16 slots of three characters, one space, then
// 16 text characters. With five bytes, 15 characters of hex are followed by 33 blanks, and five
// text characters by 11, so the text column stays aligned. 0x1F and 0x7F turn into dots, while
// 0xA0 and 0xFF pass through unchanged.
TEST(FormatDumpLine, ShowsHexSlotsAndPrintableCharacters)
{
    struct Case {
        const char* name;
        Bytes bytes;
        std::string text;
    };
    const Case cases[] = {
        {"five bytes, printable and not", {0x41, 0x7F, 0xA0, 0x1F, 0x20},
         "41 7F A0 1F 20 " + std::string(33, ' ') + " A.\xA0. " + std::string(11, ' ')},
        {"one byte", {0x00}, "00 " + std::string(45, ' ') + " ." + std::string(15, ' ')},
        {"sixteen bytes", {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'a', 'b', 'c', 'd', 'e', 0xFF},
         "30 31 32 33 34 35 36 37 38 39 61 62 63 64 65 FF  0123456789abcde\xFF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string line = FormatDumpLine(c.bytes.data(), static_cast<int>(c.bytes.size()));
        EXPECT_EQ(line.size(), 65u);
        EXPECT_EQ(line, c.text);
    }
}

TEST_F(MemoryCommandsTest, DumpShowsTwoLinesAndTheNextDumpContinues)
{
    Bytes bytes;
    for (int i = 0; i < 0x20; ++i)
        bytes.push_back(static_cast<uint8_t>(i + 0x30));
    Poke(0x1000, bytes);
    Poke(0x1020, {0x80, 0x7E});

    ASSERT_EQ(Run("DUMP 1000 20"), 0);
    // Without arguments the dump resumes at 1020, where the last one stopped, and again shows 20
    // hex bytes. It adds no second separating line, so the expected list has a single empty string
    // at its top.
    ASSERT_EQ(Run("d"), 0);
    const std::vector<std::string> expected = {
        "",
        "1000  30 31 32 33 34 35 36 37 38 39 3A 3B 3C 3D 3E 3F  0123456789:;<=>?",
        "1010  40 41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F  @ABCDEFGHIJKLMNO",
        "1020  80 7E 00 00 00 00 00 00 00 00 00 00 00 00 00 00  .~..............",
        "1030  00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00  ................",
    };
    EXPECT_EQ(DataLines(), expected);
    // Two dumps of 0x20 bytes from 0x1000 leave the next address at 0x1040.
    EXPECT_EQ(frame->DumpAddress().Address(), 0x1040u);
    EXPECT_TRUE(ui.errorBoxes.empty());
}

TEST_F(MemoryCommandsTest, DumpOfLengthZeroShowsOnlyTheSeparatingLine)
{
    // An explicit zero is a length of its own and does not fall back to a default: the separating
    // line appears, but the target is never read.
    ASSERT_EQ(Run("DUMP 2000 0"), 0);
    EXPECT_EQ(DataLines(), std::vector<std::string>{""});
    EXPECT_TRUE(comm->readSizes.empty());
}

TEST_F(MemoryCommandsTest, DumpLinesGoToTheCaptureFile)
{
    const std::string path = (std::filesystem::temp_directory_path() / "dump_capture_test.txt").string();
    Poke(0xFFF8, {0x41, 0x42});
    ASSERT_EQ(Run(("CAPTURE \"" + path + "\"").c_str()), 0);
    // 18 hex is 24 bytes, so there is one full line and one of eight bytes whose missing slots are
    // padded with blanks. The first line itself crosses the top, holding FFF8 to FFFF and then
    // 0000 to 0007. An address that begins with a letter gets a leading zero, hence 0FFF8 but
    // 0008.
    ASSERT_EQ(Run("DUMP FFF8 18"), 0);
    // Ends the capture before the file is read back.
    ASSERT_EQ(Run("CAPTURE"), 0);
    // The dump wraps from the top of memory to its bottom.
    EXPECT_EQ(ReadTextFile(path),
              "\n\n0FFF8  41 42 00 00 00 00 00 00 00 00 00 00 00 00 00 00  AB..............\n"
              "0008  00 00 00 00 00 00 00 00                          ........        \n");
    std::remove(path.c_str());
}

TEST_F(MemoryCommandsTest, ChecksumAddsTheBytesOfTheRegion)
{
    // 0x100 bytes of FF add up to 0x100 * 0xFF = 0xFF00. The empty region sums to zero and is
    // still printed, with four digits.
    ASSERT_EQ(Run("FILL 1000 100 FF"), 0);
    ASSERT_EQ(Run("CHECKSUM 1000 100"), 0);
    ASSERT_EQ(Run("CHECK 1000 0"), 0);
    const std::vector<std::string> lines = DataLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Checksum on 1000 100 is FF00");
    EXPECT_EQ(lines[1], "Checksum on 1000 0 is 0000");
}

TEST_F(MemoryCommandsTest, SizeOfTheWholeSpaceCoversTheWholeSpace)
{
    // 64K of 0x01: every byte is counted once, the sum 0x10000.
    ASSERT_EQ(Run("FILL 0 10000 1"), 0);
    EXPECT_EQ(Peek(0xFFFF, 1), Bytes{0x01});
    ASSERT_EQ(Run("CHECKSUM 0 10000"), 0);
    // From anywhere else the whole space would run through the top of memory back to its bottom.
    EXPECT_EQ(Run("CHECKSUM 8000 10000"), GrError::TextMessage);
    EXPECT_EQ(DataLines(), (std::vector<std::string>{"Checksum on 0 10000 is 10000"}));
    // The refused CHECKSUM left an error box, which would spoil the check at the end that DUMP
    // raised none.
    ui.errorBoxes.clear();
    comm->readSizes.clear();
    ASSERT_EQ(Run("DUMP 0 10000"), 0);
    // 4,096 lines of 16 bytes; the pane keeps the last of them.
    EXPECT_EQ(comm->readSizes, std::vector<int>(0x1000, 16));
    EXPECT_EQ(DataLines().back().substr(0, 7), "0FFF0  ");
    EXPECT_TRUE(ui.errorBoxes.empty());
}

TEST_F(MemoryCommandsTest, SizeWrittenAsAnExpressionIsNeverCutToTheAddressWidth)
{
    // Each size is applied from address 0, where up to 10000 hex bytes fit. FFFF+1 is exactly that
    // and must not become 0; FFFF+2 is one too many; 10-20 comes out below zero. The printed line
    // repeats the size as it was typed, not its value.
    struct Case {
        const char* size;
        int result;
        const char* sum;  // CHECKSUM's text when it succeeds
    };
    // 64K of 0x01: the sum is the number of bytes counted.
    const Case cases[] = {
        {"FFFF+1", 0, "10000"},       {"20000-10000", 0, "10000"}, {"8000*2", 0, "10000"},
        {"10000", 0, "10000"},        {"FFFF+0", 0, "FFFF"},       {"10000-1", 0, "FFFF"},
        {"FFFF+2", GrError::ValueTooLarge, ""}, {"10000*10000", GrError::ValueTooLarge, ""},
        {"10-20", GrError::NegativeValue, ""},  {"0+0", 0, "0000"},
    };
    ASSERT_EQ(Run("FILL 0 10000 1"), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        // Leaves only this round's line in the pane, so the comparison can be exact.
        frame->DataText().Clear();
        EXPECT_EQ(Run((std::string("CHECKSUM 0 ") + c.size).c_str()), c.result);
        if (c.result == 0) {
            EXPECT_EQ(DataLines(), std::vector<std::string>{std::string("Checksum on 0 ") + c.size + " is " + c.sum});
        }
    }
    // FILL and DUMP read their size the same way.
    ASSERT_EQ(Run("FILL 0 FFFF+1 2"), 0);
    EXPECT_EQ(Peek(0xFFFF, 1), Bytes{0x02});
    comm->readSizes.clear();
    ASSERT_EQ(Run("DUMP 0 FFFF+1"), 0);
    EXPECT_EQ(comm->readSizes.size(), 0x1000u);
}

TEST_F(MemoryCommandsTest, SizeBeyondTheWholeSpaceIsRefused)
{
    comm->readSizes.clear();
    EXPECT_EQ(Run("CHECKSUM 0 10001"), GrError::ValueTooLarge);
    EXPECT_EQ(Run("DUMP 0 20000"), GrError::ValueTooLarge);
    EXPECT_EQ(Run("FILL 0 10001 1"), GrError::ValueTooLarge);
    EXPECT_TRUE(comm->readSizes.empty());
    EXPECT_TRUE(comm->writeSizes.empty());
}

TEST_F(MemoryCommandsTest, SizeThatWouldWrapIsRefusedByEveryCommandThatTakesOne)
{
    struct Case {
        const char* size;
        int result;
    };
    const Case sizes[] = {
        {"100000001", GrError::ValueTooLarge},             // 33 bits: not the 1 its low bits say
        {"10000000000000001", GrError::ValueTooLarge},     // beyond 64 bits
        {"8000000000000000*2", GrError::ValueTooLarge},    // a product beyond 64 bits
        {"FFFFFFFFFFFFFFFF+1", GrError::ValueTooLarge},    // a sum beyond 64 bits
        {"-FFFF", GrError::NegativeValue},
        {"-1", GrError::NegativeValue},
        {"0-1", GrError::NegativeValue},
        {"1-2+3", 0},                                      // below zero only on the way
        {"-0", 0},
        {"100000000-FFFFFFFF", 0},                         // large terms, a size of 1
    };
    const std::string saved = (std::filesystem::temp_directory_path() /
                               ("memory_commands_size_" + std::to_string(::getpid()) + ".bin")).string();
    // The % marks where each size goes. Every command gets the same table, so a size must be
    // judged alike whether it is followed by nothing, a value, a destination or an option.
    const std::string commands[] = {"CHECKSUM 0 %", "DUMP 0 %", "FILL 0 % 1", "COPY 0 % 100",
                                    "SAVE \"" + saved + "\" 0 % B"};
    for (const std::string& command : commands) {
        for (const Case& c : sizes) {
            std::string line = command;
            line.replace(line.find('%'), 1, c.size);
            SCOPED_TRACE(line);
            // A file left by an earlier round would make the existence check below fail for a size
            // that was properly refused.
            std::filesystem::remove(saved);
            comm->readSizes.clear();
            comm->writeSizes.clear();
            EXPECT_EQ(Run(line.c_str()), c.result);
            if (c.result != 0) {
                EXPECT_TRUE(comm->readSizes.empty());
                EXPECT_TRUE(comm->writeSizes.empty());
                EXPECT_FALSE(std::filesystem::exists(saved));
            }
        }
    }
    std::filesystem::remove(saved);
}

TEST_F(MemoryCommandsTest, PiecesAreSizedFromTheTargetsBuffer)
{
    struct Case {
        const char* name;
        bool afterVersion;  // VERSION installs the dummy target's 16-byte buffer
        const char* line;
        std::vector<int> reads;
        std::vector<int> writes;
    };
    // Both buffers yield pieces eight bytes smaller than themselves: 120 out of 128 and 8 out of
    // 16. FA hex is 250 bytes, hence 120 + 120 + 10; 14 hex is 20, hence 8 + 8 + 4; 11 hex is 17,
    // hence 8 + 8 + 1.
    const Case cases[] = {
        {"fill, 128-byte buffer", false, "FILL 0 FA 1", {}, {120, 120, 10}},
        {"fill, 16-byte buffer", true, "FILL 0 14 1", {}, {8, 8, 4}},
        {"copy, 16-byte buffer", true, "COPY 0 11 100", {8, 8, 1}, {8, 8, 1}},
        {"checksum, 16-byte buffer", true, "CHECKSUM 0 10", {8, 8}, {}},
        {"size 0 does nothing", true, "FILL 0 0 1", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rebuilds the fixture for each case, because the buffer installed by VERSION would
        // otherwise carry over to the next one.
        TearDown();
        SetUp();
        if (c.afterVersion) {
            ASSERT_EQ(Run("VERSION"), 0);
        }
        comm->readSizes.clear();
        comm->writeSizes.clear();
        EXPECT_EQ(Run(c.line), 0);
        EXPECT_EQ(comm->readSizes, c.reads);
        EXPECT_EQ(comm->writeSizes, c.writes);
    }
}

TEST_F(MemoryCommandsTest, FillSetsTheLowByteUpToTheTopAndNeverWraps)
{
    // Of the value 1255 only the low byte 55 is stored. The region ends exactly at FFFF, which is
    // still allowed.
    ASSERT_EQ(Run("FILL FFFE 2 1255"), 0);
    EXPECT_EQ(Peek(0xFFFD, 3), (Bytes{0x00, 0x55, 0x55}));
    // Four bytes from FFFE would reach 0001. The whole fill is refused, not just its tail, so FFFE
    // and FFFF keep 55 instead of taking 66.
    EXPECT_EQ(Run("FILL FFFE 4 1266"), GrError::TextMessage);
    EXPECT_EQ(Peek(0xFFFD, 3), (Bytes{0x00, 0x55, 0x55}));
    EXPECT_EQ(Peek(0x0000, 3), (Bytes{0x00, 0x00, 0x00}));
}

TEST_F(MemoryCommandsTest, OverlappingCopyUpwardsRepeatsTheFirstPieces)
{
    // Sets pieces of eight bytes; with the larger buffer the 16 bytes would move in one piece and
    // the overlap would not show.
    ASSERT_EQ(Run("VERSION"), 0);
    Bytes bytes;
    for (int i = 0; i < 16; ++i)
        bytes.push_back(static_cast<uint8_t>(i));
    Poke(0x1000, bytes);
    // The first piece writes 0 to 7 at 1004 to 100B, over part of the source not yet read. The
    // second then reads 4 5 6 7 12 13 14 15 from 1008 and writes them at 100C.
    ASSERT_EQ(Run("COPY 1000 10 1004"), 0);
    EXPECT_EQ(Peek(0x1000, 20), (Bytes{0, 1, 2, 3, 0, 1, 2, 3, 4, 5, 6, 7, 4, 5, 6, 7, 12, 13, 14, 15}));

    // Downwards the pieces read what is still the source.
    Poke(0x2004, bytes);
    ASSERT_EQ(Run("COPY 2004 10 2000"), 0);
    EXPECT_EQ(Peek(0x2000, 16), bytes);
}

TEST_F(MemoryCommandsTest, CancelAfterTheFirstPieceWritesNoFurtherPiece)
{
    struct Case {
        const char* name;
        const char* line;
        std::vector<int> writes;
    };
    const Case cases[] = {
        {"fill", "FILL 0 30 AA", {8}},
        {"copy", "COPY 0 30 100", {8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        ASSERT_EQ(Run("VERSION"), 0);
        ui.errorBoxes.clear();
        // Requests the cancel once a write has been logged, so the first of the six eight-byte
        // pieces is complete and the second must not be written.
        ui.onPump = [this] {
            if (!comm->writeSizes.empty())
                CLongOperation::RequestCancel();
        };
        EXPECT_EQ(Run(c.line), GrError::Aborted);
        EXPECT_EQ(comm->writeSizes, c.writes);
        ASSERT_EQ(ui.errorBoxes.size(), 1u);
        EXPECT_NE(ui.errorBoxes[0].find("Operation aborted by user"), std::string::npos);
        // The hook must be gone before the next round, whose setup and VERSION run are not meant
        // to be cancelled.
        ui.onPump = nullptr;
    }
}

TEST_F(MemoryCommandsTest, CancelledChecksumPrintsNothing)
{
    ui.onPump = [this] {
        if (!comm->readSizes.empty())
            CLongOperation::RequestCancel();
    };
    EXPECT_EQ(Run("CHECKSUM 0 400"), GrError::Aborted);
    // 400 hex bytes would take nine pieces of up to 120; only the first is read, and its partial
    // sum is not shown.
    EXPECT_EQ(comm->readSizes.size(), 1u);
    EXPECT_TRUE(DataLines().empty());
}

TEST_F(MemoryCommandsTest, ArgumentErrorsComeBeforeAnyTargetAccess)
{
    struct Case {
        const char* name;
        const char* line;
        int result;
    };
    const Case cases[] = {
        {"fill without value", "FILL 1000 10", GrError::OperandMissing},
        {"copy without destination", "COPY 1000 10", GrError::OperandMissing},
        {"fill with an unknown symbol", "FILL 1000 zz 1", GrError::NoSuchSymbol},
        {"checksum with a stray comma", "CHECKSUM 1000,10", GrError::UnknownOperator},
        {"dump with a bad length", "DUMP 1000 1,", GrError::UnknownOperator},
    };
    // The logs are not cleared between rounds, so they must stay empty over all the cases
    // together.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Run(c.line), c.result);
        EXPECT_TRUE(comm->readSizes.empty());
        EXPECT_TRUE(comm->writeSizes.empty());
    }
    // Even DUMP's separating line is absent, since its arguments are parsed before it prints
    // anything.
    EXPECT_TRUE(DataLines().empty());
}

TEST_F(MemoryCommandsTest, ClosedInterfaceEndsTheCommandWithItsCode)
{
    comm->Close();
    EXPECT_EQ(Run("DUMP 0 10"), GrError::CannotInitComms);
    EXPECT_EQ(Run("FILL 0 10 1"), GrError::CannotInitComms);
    EXPECT_EQ(Run("CHECKSUM 0 10"), GrError::CannotInitComms);
    EXPECT_EQ(DataLines(), std::vector<std::string>{""});  // DUMP's separating line only
}

}  // namespace
