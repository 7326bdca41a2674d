// SAVE: records as the formats define them, accepted by srec_cat with its check-sum checks, and
// round trips through LOAD that land on the same bytes and pages.
#include <gtest/gtest.h>

#include "LoadSaveFixture.h"
#include "debugger/loaders/HexWriters.h"
#include "grlib/GrErrors.h"

namespace {

// Puts known bytes into the fake target, runs SAVE through the frame, and checks the file as text,
// with an outside tool, or by loading it back.
class SaveCommandTest : public LoadSaveFixture {
protected:
    // Writes to page 0. The qualified name calls the DFakeComm version directly, past any override
    // in the class of comm.
    void Poke(uint32_t address, const std::vector<uint8_t>& bytes)
    {
        ASSERT_EQ(comm->DFakeComm::WriteMemory(MappedAddress(0, address), bytes.data(), static_cast<int>(bytes.size())), 0);
    }
    std::string Text(const std::string& path)
    {
        const std::vector<uint8_t> bytes = ReadBytes(path);
        return std::string(bytes.begin(), bytes.end());
    }
    // Each byte is 7 more than the one before, modulo 256, so seed 1 gives 1, 8, 15. A value first
    // repeats after 256 bytes, so data moved by a few bytes does not compare equal.
    static std::vector<uint8_t> Pattern(size_t count, uint8_t seed)
    {
        std::vector<uint8_t> bytes(count);
        for (size_t i = 0; i < count; ++i)
            bytes[i] = static_cast<uint8_t>(seed + i * 7);
        return bytes;
    }
};

// The check sum makes the bytes of the record add up to zero: 01 + 10 + 00 + 00 + 55 is 66 hex,
// and 100 - 66 is 9A.
TEST_F(SaveCommandTest, IntelRecordOfOneByte)
{
    Poke(0x1000, {0x55});
    const std::string path = Path("one.hex");
    EXPECT_EQ(Run("SAVE \"" + path + "\" 1000 1 I"), 0);
    EXPECT_EQ(Text(path), ":01100000559A\r\n");
}

TEST_F(SaveCommandTest, FortyBytesMakeTwoS1Records)
{
    Poke(0x2000, Pattern(40, 1));
    const std::string path = Path("forty.s19");
    EXPECT_EQ(Run("SAVE \"" + path + "\" 2000 28"), 0);
    const std::string text = Text(path);
    // The size 28 is hex for 40 bytes, split into 32 and 8. A record is four characters of type
    // and count, two for each counted byte, and the line end. The counts are 2 + 32 + 1 = 35 (23
    // hex) and 2 + 8 + 1 = 11 (0B hex), so the second record starts at 76. The exact size also
    // shows that no end record follows.
    ASSERT_EQ(text.size(), (4 + 2 * 35 + 2) + (4 + 2 * 11 + 2u));
    EXPECT_EQ(text.substr(0, 8), "S1232000");
    EXPECT_EQ(text.substr(76, 8), "S10B2020");
    EXPECT_EQ(ui.recentFiles, std::vector<std::string>{path});
}

TEST_F(SaveCommandTest, SrecCatAcceptsWhatSaveWrites)
{
    if (!HaveTool("srec_cat"))
        GTEST_SKIP() << "srec_cat (package srecord) is not installed";
    const std::vector<uint8_t> bytes = Pattern(300, 3);
    Poke(0x0100, bytes);
    struct Case {
        const char* name;
        const char* file;
        const char* option;
        const char* srecCatFormat;
    };
    // Motorola is the format without an option, and binary is chosen by the name .bin or by B. A
    // binary file holds no addresses, so srec_cat has to be told the offset.
    const Case cases[] = {
        {"Motorola", "region.s19", "", "-motorola"},
        {"Intel", "region.hex", " I", "-intel"},
        {"binary by name", "region.bin", "", "-binary -offset 0x100"},
        {"binary by option", "region.raw", " B", "-binary -offset 0x100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Path(c.file);
        ASSERT_EQ(Run("SAVE \"" + path + "\" 100 12C" + c.option), 0);
        const std::string out = path + ".out";
        ASSERT_EQ(RunTool("srec_cat '" + path + "' " + c.srecCatFormat + " -o '" + out + "' -binary"), 0);
        const std::vector<uint8_t> image = ReadBytes(out);
        // The tool's binary output starts at address 0, so 100 hex bytes of filler precede the 300
        // saved ones.
        ASSERT_EQ(image.size(), 0x100 + bytes.size());
        EXPECT_EQ(std::vector<uint8_t>(image.begin() + 0x100, image.end()), bytes);
    }
}

TEST_F(SaveCommandTest, ArgumentsAreCheckedBeforeTheFileIsTouched)
{
    // The file exists beforehand, so a SAVE that opened it before checking its arguments would
    // destroy the text.
    const std::string path = WriteFile("keep.s19", "precious");
    const char* lines[] = {
        " zz 10",        // no address
        " 100",          // no size
        " 100 10 X",     // an unknown option
    };
    for (const char* arguments : lines) {
        SCOPED_TRACE(arguments);
        EXPECT_LT(Run("SAVE \"" + path + "\"" + arguments), 0);
        EXPECT_EQ(Text(path), "precious");
    }
    // Without arguments the Save Memory Region dialog completes the command; cancelled, nothing is saved.
    EXPECT_EQ(Run("SAVE"), 0);
    EXPECT_EQ(Text(path), "precious");
}

TEST_F(SaveCommandTest, RoundTripsLandOnTheSameBytes)
{
    const std::vector<uint8_t> bytes = Pattern(100, 9);
    struct Case {
        const char* name;
        const char* file;
        const char* saveOption;
        const char* loadArguments;
    };
    const Case cases[] = {
        {"Motorola", "trip.s19", "", ""},
        {"Intel", "trip.hex", " I", ""},
        {"binary", "trip.bin", "", " 3000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Poke(0x3000, bytes);
        const std::string path = Path(c.file);
        ASSERT_EQ(Run("SAVE \"" + path + "\" 3000 64" + c.saveOption), 0);
        // Memory is zeroed between SAVE and LOAD, so the final comparison can succeed only with
        // bytes that came from the file. The binary case passes 3000 to LOAD because the file does
        // not hold it.
        Poke(0x3000, std::vector<uint8_t>(100, 0));
        ASSERT_EQ(Run("LOAD \"" + path + "\"" + c.loadArguments), 0);
        EXPECT_EQ(Memory(0x3000, 100), bytes);
    }
}

TEST_F(SaveCommandTest, PagedRoundTripsKeepTheirPageForAnyWindowSize)
{
    struct Case {
        const char* name;
        uint32_t low;
        uint32_t high;
        bool linear;
    };
    const Case cases[] = {
        {"linear, 16 KB window", 0x8000, 0xBFFF, true},
        {"linear, 8 KB window", 0x8000, 0x9FFF, true},
        {"linear, 4 KB window at 0C000", 0xC000, 0xCFFF, true},
        {"banked, 16 KB window", 0x8000, 0xBFFF, false},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetWindow(c.low, c.high);
        DModel::DataInfo().SetMotorolaS2Format(c.linear);
        const std::string path = Path("paged" + std::to_string(index++) + ".s28");
        // 48 bytes from 16 below the window's end on page 3: one S2 record of 16 bytes, then the rest
        // outside the window as S1 records.
        const uint32_t start = c.high - 15;
        ASSERT_EQ(Run("SAVE \"" + path + "\" 3:" + GrFormat("%X", {start}) + " 30"), 0);
        const std::string text = Text(path);
        ASSERT_EQ(text.substr(0, 2), "S2");
        EXPECT_NE(text.find("\r\nS1"), std::string::npos);
        // Drops the writes recorded so far, so the first entries are those of LOAD. The first must
        // land on page 3 with the 16 bytes inside the window, the second just above the window's
        // end.
        comm->writes.clear();
        ASSERT_EQ(Run("LOAD \"" + path + "\""), 0);
        ASSERT_GE(comm->writes.size(), 2u);
        EXPECT_EQ(comm->writes[0].page, 3u);
        EXPECT_EQ(comm->writes[0].address, start);
        EXPECT_EQ(comm->writes[0].bytes.size(), 16u);
        EXPECT_EQ(comm->writes[1].address, c.high + 1);
    }
}

TEST_F(SaveCommandTest, S2ValuesAndMappedAddressesAreInverse)
{
    SetWindow(0x8000, 0xBFFF);
    DModel::DataInfo().SetMotorolaS2Format(true);
    // In linear mode the value counts through the pages one after another: 014000 divided by the
    // window size 4000 is page 5 with remainder 0, which is the window's first address, 8000.
    const MappedAddress mapped = S2ValueToMapped(0x014000);
    EXPECT_EQ(mapped.Page(), 5u);
    EXPECT_EQ(mapped.Address(), 0x8000u);
    // The values include the last byte of page 0 and the first byte of page 5, where a wrong
    // division would show.
    for (uint32_t value : {0x000000u, 0x003FFFu, 0x014000u, 0x0A1234u}) {
        SCOPED_TRACE(value);
        EXPECT_EQ(MappedToS2Value(S2ValueToMapped(value)), value);
    }
    DModel::DataInfo().SetMotorolaS2Format(false);
    // In banked mode the page is simply the top byte, above the 16-bit address.
    EXPECT_EQ(MappedToS2Value(MappedAddress(3, 0x8123)), 0x038123u);
    // The count 05 covers three address bytes, one data byte and the check sum. The sum 05 + 03 +
    // 81 + 23 + AB is 157 hex, and the complement of its low byte 57 is A8.
    EXPECT_EQ(MotorolaRecord(2, 0x038123, reinterpret_cast<const uint8_t*>("\xAB"), 1), "S205038123ABA8\r\n");
}

}  // namespace
