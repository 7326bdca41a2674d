// Numbers and regions that would wrap: a number past what its argument holds, and a region that
// would run past the top of memory into its bottom, are refused with their message before the
// command changes anything. A size is worked out whole.
#include "ModelFixture.h"

#include <filesystem>
#include <unistd.h>

#include "debugger/app/panes/DWatchTree.h"
#include "debugger/app/panes/DWatchView.h"
#include "debugger/app/frame/CDebrixDoc.h"
#include "debugger/core/DDataInfo.h"
#include "grlib/GrErrors.h"

namespace {

using Bytes = std::vector<uint8_t>;

class NumbersAndRangesTest : public ModelFixture {
protected:
    int TopLevelWatches() const
    {
        DWatchTree& tree = frame->Document().Watches().Tree();
        int count = 0;
        for (WatchEntry entry = tree.FirstChild(nullptr); entry != nullptr; entry = tree.NextSibling(entry))
            ++count;
        return count;
    }
    std::string LastErrorBox() const { return ui.errorBoxes.empty() ? "" : ui.errorBoxes.back(); }
};

const char* const kTooLarge = "The specified value is too large";

TEST_F(NumbersAndRangesTest, NumbersPastTheirRangeAreRefusedAndChangeNothing)
{
    ASSERT_EQ(Run("DEFINE xs 100"), 0);
    Poke(0, {0x22});
    DDataInfo& info = *CurrentDataInfo();
    const int radix = info.Radix();
    const bool leadingDigit = info.LeadingDigitRequired();
    const int pointerSize = info.pointerSize;
    frame->SetDelay(7);
    const char* const lines[] = {
        "WATCH xs %U08[4294967297]",        // not U08[1]
        "WATCH xs %U08[3][4294967296]",     // not U08[3][0]
        "WATCH xs %U08[2147483648]",        // past what a count holds
        "WATCH xs %U08:4294967297@0",       // not one bit
        "WATCH xs %U08:1@4294967296",
        "WATCH xs %U08 4294967297",
        "DELAY 4294967297",                 // not 1 ms
        "WAIT 4294967297",
        "RADIX 4294967306",                 // not 10
        "LEADINGDIGIT 4294967297",          // not 1
        "POINTERSIZE 4294967298",           // not 2
        "FILL 100000000 1 55",              // not address 0
        "FILL 0 1 100000055",               // not the value 55
        "DUMP 100000000",
    };
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        ui.errorBoxes.clear();
        comm->readSizes.clear();
        comm->writeSizes.clear();
        EXPECT_EQ(Run(line), GrError::ValueTooLarge);
        EXPECT_EQ(LastErrorBox().rfind(kTooLarge, 0), 0u) << LastErrorBox();
        EXPECT_EQ(TopLevelWatches(), 0);
        EXPECT_EQ(frame->Delay(), 7u);
        EXPECT_EQ(info.Radix(), radix);
        EXPECT_EQ(info.LeadingDigitRequired(), leadingDigit);
        EXPECT_EQ(info.pointerSize, pointerSize);
        EXPECT_TRUE(comm->readSizes.empty());
        EXPECT_TRUE(comm->writeSizes.empty());
        EXPECT_EQ(Peek(0, 1), Bytes{0x22});
    }
    // The largest numbers that fit still do.
    EXPECT_EQ(Run("WATCH xs %U08[2147483647]"), 0);
    EXPECT_EQ(TopLevelWatches(), 1);
    EXPECT_EQ(Run("DELAY 60000"), 0);
    EXPECT_EQ(frame->Delay(), 60000u);
}

TEST_F(NumbersAndRangesTest, RegionsPastTheTopOfMemoryAreRefusedAndTouchNothing)
{
    const std::string saved = (std::filesystem::temp_directory_path() /
                               ("numbers_ranges_" + std::to_string(::getpid()) + ".hex")).string();
    Poke(0xFFFF, {0x11});
    Poke(0, {0x22});
    Poke(0x100, {0x33, 0x44});
    const std::string lines[] = {
        "FILL D:FFFF 2 55",          // would write D:0000 too
        "FILL FFFE 3 55",
        "FILL 8000 10000 55",
        "CHECKSUM D:FFFF 2",         // would sum D:0000
        "CHECKSUM 1 10000",
        "COPY FFFF 2 100",
        "COPY 100 2 FFFF",
        "SAVE \"" + saved + "\" FFFF 2",
        "SAVE \"" + saved + "\" FFF0 11 B",
    };
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        std::filesystem::remove(saved);
        ui.errorBoxes.clear();
        comm->readSizes.clear();
        comm->writeSizes.clear();
        frame->DataText().Clear();
        EXPECT_EQ(Run(line.c_str()), GrError::ValueTooLarge);
        EXPECT_EQ(LastErrorBox().rfind(kTooLarge, 0), 0u) << LastErrorBox();
        EXPECT_TRUE(comm->readSizes.empty());
        EXPECT_TRUE(comm->writeSizes.empty());
        EXPECT_EQ(Peek(0xFFFF, 1), Bytes{0x11});
        EXPECT_EQ(Peek(0, 1), Bytes{0x22});
        EXPECT_EQ(Peek(0x100, 2), (Bytes{0x33, 0x44}));
        EXPECT_TRUE(DataLines().empty() || DataLines() == std::vector<std::string>{""});
        EXPECT_FALSE(std::filesystem::exists(saved));
    }
    // Up to the last byte is fine; a dump alone goes on from the bottom.
    EXPECT_EQ(Run("FILL FFFF 1 55"), 0);
    EXPECT_EQ(Peek(0xFFFF, 1), Bytes{0x55});
    EXPECT_EQ(Peek(0, 1), Bytes{0x22});
    frame->DataText().Clear();
    EXPECT_EQ(Run("CHECKSUM FFFF 1"), 0);
    EXPECT_EQ(DataLines(), std::vector<std::string>{"Checksum on FFFF 1 is 0055"});
    EXPECT_EQ(Run("COPY FFFF 1 0"), 0);
    EXPECT_EQ(Peek(0, 1), Bytes{0x55});
    EXPECT_EQ(Run("DUMP FFF0 20"), 0);
    EXPECT_EQ(DataLines().back().substr(0, 6), "0000  ");
    std::filesystem::remove(saved);
}

TEST_F(NumbersAndRangesTest, SizeIsWorkedOutWholeAndEndsAtItsBlank)
{
    const std::string saved = (std::filesystem::temp_directory_path() /
                               ("numbers_sizes_" + std::to_string(::getpid()) + ".bin")).string();
    std::filesystem::remove(saved);
    Poke(0, {0x01, 0x02, 0x04});
    // Below zero on the way, 2 at the end.
    ASSERT_EQ(Run("CHECKSUM 0 1-2+3"), 0);
    EXPECT_EQ(DataLines(), std::vector<std::string>{"Checksum on 0 1-2+3 is 0003"});
    // A term must follow its operator at once: "1+ B" is no size of 12 bytes.
    struct Case {
        std::string line;
        int result;
    };
    const Case cases[] = {
        {"SAVE \"" + saved + "\" 0 1+ B", GrError::OperandMissing},
        {"CHECKSUM 0 1+ 1", GrError::OperandMissing},
        {"FILL 0 2 1+ 1", GrError::OperandMissing},
        {"DUMP 0+ 10", GrError::OperandMissing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        comm->readSizes.clear();
        comm->writeSizes.clear();
        EXPECT_EQ(Run(c.line.c_str()), c.result);
        EXPECT_TRUE(comm->readSizes.empty());
        EXPECT_TRUE(comm->writeSizes.empty());
        EXPECT_FALSE(std::filesystem::exists(saved));
    }
    EXPECT_EQ(Peek(0, 3), (Bytes{0x01, 0x02, 0x04}));
    // Without the blank it is one size, and B the binary option.
    ASSERT_EQ(Run(("SAVE \"" + saved + "\" 0 1+1 B").c_str()), 0);
    EXPECT_EQ(std::filesystem::file_size(saved), 2u);
    std::filesystem::remove(saved);
}

}  // namespace
