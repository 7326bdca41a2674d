// The simulated 8051's memories end where the chip's do: internal RAM, the bits and the direct
// addresses have 256 each, code and external data 64 KB. A region past the top of one of them is
// refused before anything is touched, with a message naming the region, the memory and its top; a
// dump goes on from the bottom of the same memory; the interface reaches no cell past FF there.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "Sim51FrameSession.h"
#include "Sim51TestSupport.h"
#include "debugger/core/DDataInfo.h"
#include "debugger/core/DParserLookup.h"
#include "debugger/app/frame/CMainFrame.h"
#include "debugger/core/MappedAddress.h"
#include "debugger/target/DComm.h"
#include "debugger/target/DModel.h"
#include "grlib/GrErrors.h"
#include "grlib/GrTextLines.h"

namespace {

using Bytes = std::vector<uint8_t>;

std::filesystem::path SessionFolder()
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("sim51_spaces_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    return folder;
}

Bytes Read(uint32_t page, uint32_t address, int count)
{
    Bytes bytes(static_cast<size_t>(count));
    EXPECT_EQ(DModel::TargetComm().ReadMemory(MappedAddress(page, address), bytes.data(), count), 0);
    return bytes;
}

class Sim51MemorySpaces : public ::testing::Test {
protected:
    void SetUp() override { m_folder = SessionFolder(); }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    std::filesystem::path m_folder;
};

TEST_F(Sim51MemorySpaces, RegionsPastTheTopOfAMemoryAreRefusedNamingIt)
{
    sim51test::FrameSession session(m_folder.string());
    ASSERT_TRUE(session.ok) << session.errors;
    ASSERT_EQ(session.Run("FILL 0:0 100 11"), 0) << session.errors;
    ASSERT_EQ(session.Run("FILL D:0 10 22"), 0) << session.errors;
    ASSERT_EQ(session.Run("FILL D:FFF0 10 23"), 0) << session.errors;
    const std::string saved = (m_folder / "region.bin").string();
    struct Case {
        std::string line;
        std::string message;
    };
    const Case cases[] = {
        {"FILL 0:FF 2 55", "FILL 0:FF 2 runs past the top of internal RAM, 0:FF"},
        {"FILL 0:0 101 55", "FILL 0:0 101 runs past the top of internal RAM, 0:FF"},
        {"FILL 0:100 1 55", "FILL 0:100 1 runs past the top of internal RAM, 0:FF"},
        {"FILL F:FF 2 55", "FILL F:FF 2 runs past the top of direct addresses, F:FF"},
        {"FILL F:100 1 55", "FILL F:100 1 runs past the top of direct addresses, F:FF"},
        {"CHECKSUM B:0 101", "CHECKSUM B:0 101 runs past the top of bit addresses, B:FF"},
        {"COPY 0:F0 20 D:0", "COPY 0:F0 20 runs past the top of internal RAM, 0:FF"},
        {"COPY D:0 20 0:F0", "COPY to 0:F0 20 runs past the top of internal RAM, 0:FF"},
        {"FILL D:FFF8 9 55", "FILL D:FFF8 9 runs past the top of external data, D:FFFF"},
        {"SAVE \"" + saved + "\" 0:F0 11 B", "SAVE 0:F0 11 runs past the top of internal RAM, 0:FF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        session.errors.clear();
        EXPECT_EQ(session.Run(c.line), GrError::TextMessage);
        EXPECT_EQ(session.errors.rfind(c.message, 0), 0u) << session.errors;
        EXPECT_EQ(Read(0, 0xFE, 2), (Bytes{0x11, 0x11}));
        EXPECT_EQ(Read(0, 0, 1), Bytes{0x11});
        EXPECT_EQ(Read(0xD, 0, 1), Bytes{0x22});
        EXPECT_EQ(Read(0xD, 0xFFFF, 1), Bytes{0x23});
        EXPECT_FALSE(std::filesystem::exists(saved));
    }
    // Up to the top is fine.
    session.errors.clear();
    EXPECT_EQ(session.Run("FILL 0:F0 10 55"), 0) << session.errors;
    EXPECT_EQ(Read(0, 0xEF, 2), (Bytes{0x11, 0x55}));
    EXPECT_EQ(Read(0, 0xFF, 1), Bytes{0x55});
    EXPECT_EQ(Read(0, 0, 1), Bytes{0x11});
    EXPECT_EQ(session.Run("CHECKSUM B:0 100"), 0) << session.errors;
    EXPECT_EQ(session.Run("FILL D:FFF8 8 55"), 0) << session.errors;
}

TEST_F(Sim51MemorySpaces, ADumpGoesOnFromTheBottomOfItsMemory)
{
    sim51test::FrameSession session(m_folder.string());
    ASSERT_TRUE(session.ok) << session.errors;
    ASSERT_EQ(session.Run("FILL 0:0 100 0"), 0) << session.errors;
    ASSERT_EQ(session.Run("FILL 0:F8 8 A5"), 0) << session.errors;
    ASSERT_EQ(session.Run("FILL 0:0 8 5A"), 0) << session.errors;
    GrTextLines& data = session.Frame().DataText();
    data.Clear();
    ASSERT_EQ(session.Run("DUMP 0:F8 10"), 0) << session.errors;
    std::vector<std::string> lines;
    for (int i = 0; i < data.GetLineCount(); ++i)
        lines.push_back(data.GetLine(i));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().substr(0, 56), "0:00F8  A5 A5 A5 A5 A5 A5 A5 A5 5A 5A 5A 5A 5A 5A 5A 5A ")
        << "after the top of internal RAM its bottom";
    // The next dump goes on where this one ended, in the same memory.
    ASSERT_EQ(session.Run("DUMP"), 0) << session.errors;
    EXPECT_EQ(data.GetLine(data.GetLineCount() - 1).substr(0, 8), "0:0008  ");
}

TEST_F(Sim51MemorySpaces, TheInterfaceReachesNoCellPastTheTop)
{
    sim51test::FrameSession session(m_folder.string());
    ASSERT_TRUE(session.ok) << session.errors;
    DComm& comm = DModel::TargetComm();
    const uint8_t zeros[0x100] = {};
    ASSERT_EQ(comm.WriteMemory(MappedAddress(0, 0), zeros, 0x100), 0);
    // Internal RAM and the direct addresses have 256 cells: an address past FF names one of them.
    const uint8_t seven = 0x77;
    ASSERT_EQ(comm.WriteMemory(MappedAddress(0, 0x100), &seven, 1), 0);
    EXPECT_EQ(Read(0, 0, 1), Bytes{0x77});
    const uint8_t six = 0x66;
    ASSERT_EQ(comm.WriteMemory(MappedAddress(0xF, 0x105), &six, 1), 0);
    EXPECT_EQ(Read(0, 5, 1), Bytes{0x66});
    EXPECT_EQ(Read(0xF, 0x105, 1), Bytes{0x66});
    EXPECT_EQ(Read(0, 0xFF, 2), (Bytes{0x00, 0x77}));
    // External data has 64 KB of its own.
    EXPECT_EQ(Read(0xD, 0x100, 1), Bytes{0x00});
}

// The README's walk-through: a command file that CDB2DBR wrote begins with CASE 2, which turns the
// leading-digit rule on. 0:F8 is then no address, and 0:F0 the bit F0 read in page 0: the error and
// the status bar say so.
TEST(Sim51LeadingDigit, APlayedSdccCommandFileTurnsTheRuleOnAndWhatTheUserReadsSaysSo)
{
    if (!sim51test::ToolExists("sdcc"))
        GTEST_SKIP() << "sdcc is needed";
    const std::string folder = sim51test::MakeTempFolder("leading_digit");
    for (const char* file : {"records.c", "console.h"})
        std::filesystem::copy_file(std::string(DEBRIX_TEST_DATA_DIR) + "/" + file, folder + "/" + file);
    const std::string build = "cd '" + folder + "' && sdcc -mmcs51 --debug records.c >sdcc.log 2>&1 && '" +
                              DEBRIX_BIN_DIR + "/CDB2DBR' records.cdb >cdb2dbr.log 2>&1";
    ASSERT_EQ(std::system(build.c_str()), 0) << "sdcc or CDB2DBR failed in " << folder;
    sim51test::FrameSession session(folder);
    ASSERT_TRUE(session.ok) << session.errors;
    ASSERT_EQ(session.Run("PLAY records.dbr"), 0) << session.errors;
    ASSERT_TRUE(CurrentDataInfo()->LeadingDigitRequired());
    session.errors.clear();
    EXPECT_EQ(session.Run("DUMP 0:F8 10"), GrError::NoSuchSymbol);
    EXPECT_EQ(session.errors.rfind("No such symbol\r\n\r\nF8 is read as a name", 0), 0u) << session.errors;
    EXPECT_NE(session.errors.find("a hex number needs a leading digit (0F8)."), std::string::npos) << session.errors;
    EXPECT_EQ(session.Run("DUMP 0:0F8 10"), 0) << session.errors;
    ASSERT_EQ(session.Run("FILL 0:F0 11 33"), 0) << session.errors;
    EXPECT_EQ(session.Ui().StatusText(), "0:F0 is the symbol F0 (B:00D5) with its page replaced: 0:00D5");
    EXPECT_EQ(Read(0, 0xD5, 0x11), Bytes(0x11, 0x33));
    std::filesystem::remove_all(folder);
}

}  // namespace
