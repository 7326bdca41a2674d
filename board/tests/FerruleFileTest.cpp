// Image files, checksum, settings and the last-error text of the library.
#include <cstring>
#include <functional>

#include "FerruleTestSupport.h"
#include "board/ferrule.h"

namespace board::testing {
namespace {

// One refused call with the exact text it must leave behind; EveryFailureReturnsZeroWithItsText
// runs the rows.
struct ErrorCase {
    const char* name;
    bool loadsImageFirst;
    // Takes the folder as an argument because the table is built before any fixture, and so any
    // scratch folder, exists.
    std::function<unsigned(const ScratchFolder&)> act;
    std::string expectedText;   // "{dir}" stands for the scratch folder
};

const ErrorCase kErrorCases[] = {
    {"missing file", false, [](const ScratchFolder& s) { return read_file(s.Path("nosuch.bin").c_str()); },
     "error: can't open {dir}/nosuch.bin"},
    {"file of 32769 bytes", false,
     [](const ScratchFolder& s) {
         // One byte above the limit of 32768.
         WriteBytes(s.Path("big.bin"), Bytes(32769, 0x11));
         return read_file(s.Path("big.bin").c_str());
     },
     "file (32769 Bytes) > 32KB"},
    {"empty file", false,
     [](const ScratchFolder& s) {
         WriteBytes(s.Path("empty.bin"), {});
         return read_file(s.Path("empty.bin").c_str());
     },
     "file has no content"},
    {"empty file name", false, [](const ScratchFolder&) { return read_file(""); }, "invalid file-name"},
    {"no file name", false, [](const ScratchFolder&) { return read_file(nullptr); }, "invalid file-name"},
    {"save of an empty buffer", false, [](const ScratchFolder& s) { return write_file(s.Path("out.bin").c_str()); },
     "empty buffer --> break save!"},
    {"save into a missing folder", true,
     [](const ScratchFolder& s) { return write_file(s.Path("no/such/out.bin").c_str()); },
     "file-error (create) : can not save!"},
    {"save onto a full device", true, [](const ScratchFolder&) { return write_file("/dev/full"); },
     "data-error by saving!"},
    {"checksum of an empty buffer", false, [](const ScratchFolder&) { return get_chsum(); }, "empty buffer"},
    {"read of 0 bytes", false, [](const ScratchFolder&) { return read_ram(0); }, "please give a valid read-size"},
    {"read of 32769 bytes", false, [](const ScratchFolder&) { return read_ram(32769); },
     "please give a valid read-size"},
    {"upload of an empty buffer", false, [](const ScratchFolder&) { return write_ram(); },
     "please load into buffer at first"},
};

std::string Expanded(std::string text, const std::string& folder)
{
    // Replaces the first placeholder only, 5 being the length of "{dir}"; a text without one comes
    // back unchanged.
    if (std::size_t at = text.find("{dir}"); at != std::string::npos)
        text.replace(at, 5, folder);
    return text;
}

TEST_F(OnSimulatedBoard, EveryFailureReturnsZeroWithItsText)
{
    for (const ErrorCase& c : kErrorCases) {
        SCOPED_TRACE(c.name);
        // Each row starts with an empty buffer and no error text from the row before, which could
        // otherwise pass for its own.
        RestartLibrary(&m_board);
        // An empty buffer has its own refusal text, so the rows that expect a file error while
        // saving need bytes in the buffer.
        if (c.loadsImageFirst)
            LoadImage({1, 2, 3});
        // Cleared after the image is loaded, so the count checked below belongs to the refused
        // call alone.
        m_board.ClearCounts();
        EXPECT_EQ(c.act(m_scratch), 0u);
        // Path("") ends in a separator. Cutting that last character keeps "{dir}/nosuch.bin" from
        // expanding to a name with two slashes.
        EXPECT_EQ(get_LastError(), Expanded(c.expectedText, m_scratch.Path("").substr(0, m_scratch.Path("").size() - 1)));
        EXPECT_EQ(m_board.Count().dataWrites, 0u) << "a refused call must not touch the board";
    }
}

TEST_F(OnSimulatedBoard, AnEmptyFileLeavesAnEmptyBuffer)
{
    // Two bytes go in first, so the size of 0 at the end shows that the failed read_file dropped
    // the old image.
    LoadImage({9, 9});
    WriteBytes(m_scratch.Path("empty.bin"), {});
    EXPECT_EQ(read_file(m_scratch.Path("empty.bin").c_str()), 0);
    EXPECT_EQ(get_bufsize(), 0);
}

TEST_F(OnSimulatedBoard, SuccessfulCallsKeepTheLastError)
{
    // The failure has to come first: its text must outlive a load, an upload and a checksum that
    // all succeed.
    EXPECT_EQ(read_file(""), 0);
    LoadImage({1, 2, 3});
    EXPECT_EQ(write_ram(), 3);
    EXPECT_EQ(get_chsum(), 0x0006);
    EXPECT_STREQ(get_LastError(), "invalid file-name");
}

TEST_F(OnSimulatedBoard, ALastErrorTooLongForItsBufferIsCut)
{
    // A single name of 600 characters is longer than Linux file systems commonly allow, so opening
    // it fails, and the message repeats the whole name.
    const std::string name = m_scratch.Path(std::string(600, 'x'));
    EXPECT_EQ(read_file(name.c_str()), 0);
    const std::string text = get_LastError();
    // One place of the buffer goes to the terminating zero, so the text keeps its first
    // kLastErrorSize - 1 characters.
    EXPECT_EQ(text.size(), Ferrule::kLastErrorSize - 1);
    EXPECT_EQ(text, ("error: can't open " + name).substr(0, Ferrule::kLastErrorSize - 1));
}

TEST_F(OnSimulatedBoard, AFullSizeImageLoadsAndSavesUnchanged)
{
    const Bytes image = RandomBytes(32768, 7);
    LoadImage(image);
    EXPECT_EQ(get_bufsize(), 32768);
    const std::string saved = m_scratch.Path("saved.bin");
    EXPECT_EQ(write_file(saved.c_str()), 32768);
    EXPECT_EQ(ReadBytes(saved), image);
}

TEST_F(OnSimulatedBoard, AFolderIsNoImage)
{
    // Path("") names the scratch folder itself. Only the presence of some error text is checked,
    // not its wording.
    EXPECT_EQ(read_file(m_scratch.Path("").c_str()), 0);
    EXPECT_EQ(get_bufsize(), 0);
    EXPECT_NE(std::strlen(get_LastError()), 0u);
}

struct ChecksumCase {
    const char* name;
    Bytes image;
    unsigned expected;
};
// count bytes of value, then one last byte
Bytes SumOf(std::size_t count, uint8_t value, uint8_t last)
{
    // The result is count + 1 bytes long and sums to count * value + last.
    Bytes bytes(count, value);
    bytes.push_back(last);
    return bytes;
}

// Below 0x1000 the two upper hex digits change places: FF + 24 = 0x0123 gives 0x1023. Sixteen
// bytes FF make 0x0FF0, so a last byte of 0F reaches 0x0FFF, still swapped, and 10 reaches 0x1000,
// left alone. Only 16 bits are kept: 32768 * 255 = 0x7F8000 gives 0x8000.
const ChecksumCase kChecksumCases[] = {
    {"bytes 01 02: sum 0x0003", {0x01, 0x02}, 0x0003},
    {"sum 0x0123: high nibbles swapped", {0xFF, 0x24}, 0x1023},
    {"sum 0x0FFF: the largest swapped", SumOf(16, 0xFF, 0x0F), 0xF0FF},
    {"sum 0x1000: no longer swapped", SumOf(16, 0xFF, 0x10), 0x1000},
    {"sum 0x2345", SumOf(35, 0xFF, 0x68), 0x2345},
    {"32768 bytes FF: the sum wraps to 0x8000", Bytes(32768, 0xFF), 0x8000},
};

TEST_F(OnSimulatedBoard, ChecksumIsTheByteSumWithSmallSumsSwapped)
{
    for (const ChecksumCase& c : kChecksumCases) {
        SCOPED_TRACE(c.name);
        LoadImage(c.image);
        EXPECT_EQ(get_chsum(), c.expected);
    }
}

TEST_F(OnSimulatedBoard, DelayFactorRefusesZero)
{
    // set_delay answers 1 for accepted and 0 for refused, not the factor itself; a refused 0
    // leaves the former factor in force.
    EXPECT_EQ(get_delay(), 1);
    EXPECT_EQ(set_delay(0), 0);
    EXPECT_EQ(get_delay(), 1);
    EXPECT_EQ(set_delay(255), 1);
    EXPECT_EQ(get_delay(), 255);
}

struct PortCase {
    const char* name;
    unsigned char index;
    unsigned expectedBase;
};
// Run in order: an index out of range keeps what the row before chose.
const PortCase kPortCases[] = {
    {"the base at start", 255, 0x378}, {"index 0", 0, 0x278}, {"index 3 only asks", 3, 0x278},
    {"index 2", 2, 0x3BC},             {"index 7 keeps it", 7, 0x3BC}, {"index 1", 1, 0x378},
    {"index 5 keeps it", 5, 0x378},
};

TEST_F(OnSimulatedBoard, SetPortSelectsOneOfThreeBasesOrKeepsIt)
{
    // The library is not restarted between rows, so each choice carries over to the next. set_Port
    // returns the base in force after the call, which makes an index out of range a plain query.
    for (const PortCase& c : kPortCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(set_Port(c.index), c.expectedBase);
    }
}

TEST_F(OnSimulatedBoard, TransfersOpenThePortAtTheChosenBase)
{
    set_Port(2);
    reset();
    EXPECT_EQ(m_board.Base(), 0x3BC);
    // The port has already been used at 0x3BC here, so the second half shows that a later choice
    // also reaches the next transfer.
    set_Port(0);
    LoadImage({5});
    EXPECT_EQ(write_ram(), 1);
    EXPECT_EQ(m_board.Base(), 0x278);
}

TEST(Ferrule, VersionText)
{
    EXPECT_STREQ(get_version(), "1.01.000");
}

}  // namespace
}  // namespace board::testing
