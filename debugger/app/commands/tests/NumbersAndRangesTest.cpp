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
#include "debugger/target/DBreakTable.h"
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
    // Each is refused with a message naming the region as written, the memory and its top.
    struct Case {
        std::string line;
        std::string message;
    };
    const Case cases[] = {
        {"FILL D:FFFF 2 55", "FILL D:FFFF 2 runs past the top of memory, FFFF"},   // would write D:0000 too
        {"FILL FFFE 3 55", "FILL FFFE 3 runs past the top of memory, FFFF"},
        {"FILL 8000 10000 55", "FILL 8000 10000 runs past the top of memory, FFFF"},
        {"fill  8000   8000+8000  55", "FILL 8000 8000+8000 runs past the top of memory, FFFF"},
        {"CHECKSUM D:FFFF 2", "CHECKSUM D:FFFF 2 runs past the top of memory, FFFF"},   // would sum D:0000
        {"CHECK 1 10000", "CHECKSUM 1 10000 runs past the top of memory, FFFF"},
        {"COPY FFFF 2 100", "COPY FFFF 2 runs past the top of memory, FFFF"},
        {"COPY 100 2 FFFF", "COPY to FFFF 2 runs past the top of memory, FFFF"},
        {"SAVE \"" + saved + "\" FFFF 2", "SAVE FFFF 2 runs past the top of memory, FFFF"},
        {"SAVE \"" + saved + "\" FFF0 11 B", "SAVE FFF0 11 runs past the top of memory, FFFF"},
    };
    for (const Case& c : cases) {
        const std::string& line = c.line;
        SCOPED_TRACE(line);
        std::filesystem::remove(saved);
        ui.errorBoxes.clear();
        comm->readSizes.clear();
        comm->writeSizes.clear();
        frame->DataText().Clear();
        EXPECT_EQ(Run(line.c_str()), GrError::TextMessage);
        EXPECT_EQ(LastErrorBox().rfind(c.message + "\r\n", 0), 0u) << LastErrorBox();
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

// A bit field whose first bit and width add up past an int lies past its container like any other:
// refused where a type is read, by a definition and by a watch alike.
TEST_F(NumbersAndRangesTest, BitFieldsWhoseEndIsPastAnIntAreRefused)
{
    Poke(0x30, {0xFF});
    const char* const lines[] = {
        "DEF xs 0:30 %U08:1@2147483647",
        "DEF xs 0:30 %U08:2@2147483646",
        "DEF xs 0:30 %U16:1@2147483647",
        "WATCH 30 %U08:1@2147483647",
    };
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        EXPECT_EQ(Run(line), GrError::IllegalValue);
        EXPECT_EQ(TopLevelWatches(), 0);
    }
    EXPECT_EQ(Run("WATCH xs"), GrError::NoSuchSymbol);
    // The last bit of the byte is a field.
    ASSERT_EQ(Run("DEF xs 0:30 %U08:1@7"), 0);
    EXPECT_EQ(Run("WATCH xs"), 0);
}

// A page to which the target gave a size ends there: its regions are refused past that top with the
// memory's name, and a dump goes on from the page's own bottom, asking for no cell past its top.
TEST_F(NumbersAndRangesTest, APageWithASizeOfItsOwnEndsThere)
{
    struct WindowReset {
        ~WindowReset() { MappedAddress::SetMappedRange(0, 0); }
    } windowReset;
    DTargetInfo info = DModel::TargetInfo();
    info.SetMappedWindow(0, 0xFFFF);
    info.SetMemorySpaces({{0, 0x100, "internal RAM"}, {0xB, 0x100, ""}});
    DModel::TargetInfo().SetInfo(info);
    struct Case {
        const char* line;
        const char* message;
    };
    const Case cases[] = {
        {"FILL 0:FF 2 55", "FILL 0:FF 2 runs past the top of internal RAM, 0:FF"},
        {"FILL 0:0 101 55", "FILL 0:0 101 runs past the top of internal RAM, 0:FF"},
        {"CHECKSUM B:0 101", "CHECKSUM B:0 101 runs past the top of memory, B:FF"},   // a page without a name
        {"COPY 0:0 10 0:F8", "COPY to 0:F8 10 runs past the top of internal RAM, 0:FF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ui.errorBoxes.clear();
        comm->readSizes.clear();
        comm->writeSizes.clear();
        EXPECT_EQ(Run(c.line), GrError::TextMessage);
        EXPECT_EQ(LastErrorBox().rfind(std::string(c.message) + "\r\n", 0), 0u) << LastErrorBox();
        EXPECT_TRUE(comm->readSizes.empty());
        EXPECT_TRUE(comm->writeSizes.empty());
    }
    EXPECT_EQ(Run("FILL 0:F0 10 55"), 0);
    EXPECT_EQ(Run("FILL 0:0 100 55"), 0);
    EXPECT_EQ(Run("FILL C:FF 2 55"), 0);   // a page of the whole address range
    comm->readSizes.clear();
    frame->DataText().Clear();
    ASSERT_EQ(Run("DUMP 0:F8 10"), 0);
    EXPECT_EQ(comm->readSizes, (std::vector<int>{8, 8}));
    comm->readSizes.clear();
    ASSERT_EQ(Run("DUMP"), 0);
    EXPECT_EQ(comm->readSizes, std::vector<int>{16});
    EXPECT_EQ(DataLines().back().substr(0, 8), "0:0008  ");
}

// A name may begin with more hex digits than a number holds: where an expression is read it is the
// name, in a dump, a value, a watch and a breakpoint, alone or inside an expression. A word that is
// only such a number, and no symbol's name, is still too large.
TEST_F(NumbersAndRangesTest, NamesThatBeginWithMoreHexDigitsThanANumberHoldsAreNames)
{
    Poke(0x31, {0x5A, 0x6B});
    const std::string names[] = {"deadbeefcafe_count", "cafe12345x", "decadeaccessed", "a1234567890",
                                 "a1234567890_b"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        ASSERT_EQ(Run(("DEFINE " + name + " 0:31").c_str()), 0);
        frame->DataText().Clear();
        ASSERT_EQ(Run(("DUMP " + name + " 1").c_str()), 0);
        EXPECT_EQ(DataLines().back().substr(0, 9), "0031  5A ");
        ASSERT_EQ(Run(("DUMP " + name + "+1 1").c_str()), 0);
        EXPECT_EQ(DataLines().back().substr(0, 9), "0032  6B ");
        ASSERT_EQ(Run(("VALUE " + name).c_str()), 0);
        EXPECT_EQ(DataLines().back(), "Value of " + name + " is 0031 hex, 49 decimal ('1' ASCII)");
        const int watches = TopLevelWatches();
        ASSERT_EQ(Run(("WATCH " + name).c_str()), 0);
        EXPECT_EQ(TopLevelWatches(), watches + 1);
        ASSERT_EQ(Run(("B " + name).c_str()), 0);
        MappedAddress at;
        ASSERT_TRUE(DModel::BreakTable().Count() > 0);
        DModel::BreakTable().GetAddress(DModel::BreakTable().Count() - 1, at);
        EXPECT_EQ(at.Address(), 0x31u);
        ASSERT_EQ(Run(("B -" + name).c_str()), 0);
    }
    struct Case {
        const char* line;
        int result;
    };
    const Case cases[] = {
        {"DUMP deadbeefcafe 1", GrError::ValueTooLarge},        // only digits: a number too large
        {"DUMP deadbeefcafe+1 1", GrError::ValueTooLarge},
        {"DUMP a12345678901 1", GrError::ValueTooLarge},        // no symbol of that name
        {"DUMP 123456789012 1", GrError::ValueTooLarge},
        {"DUMP deadbeefcafe_other 1", GrError::NoSuchSymbol},   // a name, of no symbol
        {"DUMP 0 deadbeefcafe_other", GrError::NoSuchSymbol},   // also where a size is read
        {"DUMP 0 deadbeefcafe", GrError::ValueTooLarge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        comm->readSizes.clear();
        EXPECT_EQ(Run(c.line), c.result);
        EXPECT_TRUE(comm->readSizes.empty());
    }
    // A size may be a name too.
    frame->DataText().Clear();
    ASSERT_EQ(Run("DEFINE cafe12345y 2"), 0);
    ASSERT_EQ(Run("DUMP 31 cafe12345y"), 0);
    EXPECT_EQ(DataLines().back().substr(0, 12), "0031  5A 6B ");
}

}  // namespace
