// The real pipeline: an 8051 program compiled by sdcc, its Intel hex turned into a raw image by each of the
// usual converters, uploaded to the simulated board and read back unchanged.
#include <algorithm>

#include "FerruleTestSupport.h"
#include "board/ferrule.h"

namespace board::testing {
namespace {

struct Converter {
    const char* program;
    const char* commandLine;   // %1: the hex file, %2: the image
};
const Converter kConverters[] = {
    {"srec_cat", "srec_cat '%1' -intel -o '%2' -binary 2>/dev/null"},
    {"objcopy", "objcopy -I ihex -O binary '%1' '%2'"},
    {"makebin", "makebin -p '%1' '%2'"},
};

std::string Filled(std::string commandLine, const std::string& hexFile, const std::string& image)
{
    commandLine.replace(commandLine.find("%1"), 2, hexFile);
    commandLine.replace(commandLine.find("%2"), 2, image);
    return commandLine;
}

TEST_F(OnSimulatedBoard, AnSdccProgramUploadsUnchanged)
{
    if (!HasProgram("sdcc"))
        GTEST_SKIP() << "sdcc is not installed (Debian package sdcc)";
    const std::string hexFile = m_scratch.Path("blink.ihx");
    const CommandResult compiled = RunCommand("sdcc -mmcs51 '" + std::string(DEBRIX_TEST_DATA_DIR) +
                                              "/blink.c' -o '" + hexFile + "' 2>&1");
    ASSERT_EQ(compiled.exitStatus, 0) << compiled.output;

    Bytes firstImage;
    for (const Converter& converter : kConverters) {
        SCOPED_TRACE(converter.program);
        if (!HasProgram(converter.program)) {
            ADD_FAILURE() << converter.program << " is not installed";
            continue;
        }
        RestartLibrary(&m_board);
        m_board.Ram().fill(0xA5);
        const std::string image = m_scratch.Path(std::string(converter.program) + ".bin");
        ASSERT_EQ(RunCommand(Filled(converter.commandLine, hexFile, image)).exitStatus, 0);
        const Bytes bytes = ReadBytes(image);
        ASSERT_GT(bytes.size(), 16u);
        // An sdcc program starts with the jump to its start-up code at the reset vector.
        EXPECT_EQ(bytes[0], 0x02) << "LJMP";
        if (firstImage.empty())
            firstImage = bytes;
        EXPECT_EQ(bytes, firstImage) << "the converters disagree";

        ASSERT_EQ(read_file(image.c_str()), bytes.size()) << get_LastError();
        ASSERT_EQ(write_ram(), bytes.size()) << get_LastError();
        EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), m_board.Ram().begin()));
        EXPECT_EQ(m_board.Ram()[bytes.size()], 0xA5) << "written beyond the image";

        ASSERT_EQ(read_ram(static_cast<unsigned short>(bytes.size())), bytes.size()) << get_LastError();
        const std::string back = m_scratch.Path("back.bin");
        ASSERT_EQ(write_file(back.c_str()), bytes.size()) << get_LastError();
        EXPECT_EQ(ReadBytes(back), bytes);
        EXPECT_TRUE(m_board.Faults().empty());
    }
}

}  // namespace
}  // namespace board::testing
