// LOAD of text hex files: real files written by sdcc, srec_cat, objcopy and as31 against srec_cat's
// own reading of them, and small hand-made files for each rule of the formats.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "LoaderTestSupport.h"
#include "debugger/loaders/HexWriters.h"
#include "debugger/loaders/DProgramFile.h"
#include "debugger/loaders/ProgramFiles.h"
#include "grlib/GrErrors.h"
#include "grlib/GrStrings.h"

namespace {

// Adds nothing to LoaderFixture; it gives these tests a suite name of their own.
class HexLoaderTest : public LoaderFixture {};

// One file to load and the recipe for the image it must produce. The reference is made by an
// outside tool, so the loader is not measured against its own reading.
struct RealFile {
    const char* name;
    // What srec_cat reads for the expected image, and how: the file itself, except where srec_cat
    // refuses the file (objcopy's Tektronix file holds symbol records) and reads its source instead.
    const char* reference;
    const char* srecCatFormat;
    // The text formats carry their addresses and need no argument. A raw image has none, so the
    // two .bin rows pass 0.
    const char* loadArguments;  // after the file name
};
const RealFile kRealFiles[] = {
    {"blink.ihx", "blink.ihx", "-intel", ""},
    {"blink-i16.hex", "blink-i16.hex", "-intel", ""},
    {"blink-s1.s19", "blink-s1.s19", "-motorola", ""},
    {"blink-s2.s28", "blink-s2.s28", "-motorola", ""},
    {"blink.tek", "blink.tek", "-tektronix-extended", ""},
    {"blink-objcopy.hex", "blink-objcopy.hex", "-intel", ""},
    {"blink-objcopy.srec", "blink-objcopy.srec", "-motorola", ""},
    {"blink-objcopy.tek", "blink.ihx", "-intel", ""},
    {"blink.bin", "blink.bin", "-binary", "0"},
    {"blink-objcopy.bin", "blink-objcopy.bin", "-binary", "0"},
    {"count.hex", "count.hex", "-intel", ""},
};

// Each file is converted to a raw image by srec_cat and loaded into zeroed target memory, then
// both are compared from address 0 on. Bytes between records therefore have to be zero in memory
// too.
TEST_F(HexLoaderTest, RealFilesLoadAsSrecCatReadsThem)
{
    if (!HaveTool("srec_cat"))
        GTEST_SKIP() << "srec_cat (package srecord) is not installed";
    for (const RealFile& file : kRealFiles) {
        SCOPED_TRACE(file.name);
        comm->writes.clear();
        std::vector<uint8_t> zeros(65536, 0);
        // The qualified name calls DFakeComm's own version directly, past an override in a derived
        // class, so clearing the memory is not mistaken for a write made by the load.
        ASSERT_EQ(comm->DFakeComm::WriteMemory(MappedAddress(0, 0), zeros.data(), 65536), 0);
        const std::string reference = Path(std::string(file.name) + ".ref");
        // The paths stand in single quotes because the command goes through a shell. The tool's
        // messages are discarded and its exit code is what counts.
        ASSERT_EQ(RunTool("srec_cat '" + DataPath(file.reference) + "' " + file.srecCatFormat + " -o '" + reference +
                          "' -binary 2>/dev/null"),
                  0);
        const std::vector<uint8_t> expected = ReadBytes(reference);
        // An empty reference would make the comparison below pass without comparing a byte.
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(Load(DataPath(file.name), file.loadArguments), 0);
        EXPECT_EQ(Memory(0, expected.size()), expected);
        EXPECT_FALSE(comm->writes.empty());
    }
}

// The file is refused at its first line, before anything reaches the target.
TEST_F(HexLoaderTest, SdccObjectModuleIsAnUnknownFormat)
{
    EXPECT_EQ(Load(DataPath("blink.omf")), GrError::UnknownFileFormat);
    EXPECT_TRUE(comm->writes.empty());
    ASSERT_EQ(ui.errorBoxes.size(), 1u);
    // Two spaces follow the number: one is the filled-in separator character, the other belongs to
    // the message text.
    EXPECT_NE(ui.errorBoxes[0].find("Line 1  in"), std::string::npos) << ui.errorBoxes[0];
}

// A whole file as text with the outcome of loading it. In the failing rows `bytes` shows what
// memory holds afterwards: zero where the bad line must not have written, or the data of a good
// line before it.
struct TextCase {
    const char* name;
    const char* text;
    const char* arguments;
    int result;
    int failingLine;  // 0: none named
    uint32_t address;  // where `bytes` must stand afterwards
    std::vector<uint8_t> bytes;
};

// In ":03001000..." the count 03 is followed by address 0010 and type 00; with one data byte where
// three are promised, the line is refused. Motorola's count covers address, data and check sum, so
// S105 means 2 + 2 + 1 bytes. In "%0E60040030AABB" the length 0E counts the 14 characters after
// the percent sign: two of length, type 6, two of check sum, a 4 announcing four address digits,
// 0030 and AABB. "%08600412" announces four digits and has two.
const TextCase kTextCases[] = {
    {"Intel, LF", ":0300100001020311\n:00000001FF\n", "", 0, 0, 0x10, {1, 2, 3}},
    {"Intel, CR LF", ":0300100001020311\r\n:00000001FF\r\n", "", 0, 0, 0x10, {1, 2, 3}},
    {"Intel, last line without line end", ":0300100001020311", "", 0, 0, 0x10, {1, 2, 3}},
    {"Intel, blank line between records", ":0100100001EE\n\n:0100110002EC\n", "", 0, 0, 0x10, {1, 2}},
    {"Intel, offset 100", ":0300100001020311\n", "100", 0, 0, 0x110, {1, 2, 3}},
    {"Intel, count larger than the line", ":0300100001EE\n", "", GrError::InconsistentFileData, 1, 0x10, {0}},
    {"Intel, characters after the record", ":0100100001EEFF\n", "", GrError::InconsistentFileData, 1, 0x10, {0}},
    {"Intel, extended address record", ":020000040000FA\n", "", GrError::InconsistentFileData, 1, 0, {0}},
    {"Intel, bad digit in the data", ":02001000014XEE\n", "", GrError::InconsistentFileData, 1, 0x10, {0}},
    {"Motorola S1, LF", "S1050020AABB7C\nS9030000FC\n", "", 0, 0, 0x20, {0xAA, 0xBB}},
    {"Motorola S1, CR LF", "S1050020AABB7C\r\nS9030000FC\r\n", "", 0, 0, 0x20, {0xAA, 0xBB}},
    {"Motorola S1, offset 100", "S1050020AABB7C\n", "100", 0, 0, 0x120, {0xAA, 0xBB}},
    {"Motorola S1, count larger than the line", "S1090020AABB7C\n", "", GrError::InconsistentFileData, 1, 0x20, {0}},
    {"Motorola S3 is not read", "S30700000020AABB00\n", "", GrError::InconsistentFileData, 1, 0x20, {0}},
    {"Intel line after S1 line", "S1050020AABB7C\n:0100100001EE\n", "", GrError::InconsistentFileData, 2, 0x20,
     {0xAA, 0xBB}},
    {"Tektronix data", "%0E60040030AABB\n%0781010\n", "", 0, 0, 0x30, {0xAA, 0xBB}},
    {"Tektronix, length past the line", "%1E60040030AABB\n", "", GrError::InconsistentFileData, 1, 0x30, {0}},
    {"Tektronix, address digits missing", "%08600412\n", "", GrError::InconsistentFileData, 1, 0, {0}},
    {"first line no record", "hello world!\n", "", GrError::UnknownFileFormat, 1, 0, {0}},
    {"listing lines, then hex", "$ listing\n0 main 0100H\n:0100100001EE\n", "", 0, 0, 0x10, {1}},
};

// The rows share one target and one error list, so both are reset before each load. Otherwise
// bytes left by an earlier row could pass for the result of the next.
TEST_F(HexLoaderTest, TextFilesLoadOrNameTheFailingLine)
{
    int index = 0;
    for (const TextCase& c : kTextCases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> zeros(65536, 0);
        ASSERT_EQ(comm->DFakeComm::WriteMemory(MappedAddress(0, 0), zeros.data(), 65536), 0);
        ui.errorBoxes.clear();
        // The running index gives each row its own file, and its path is also expected in the
        // error text.
        const std::string path = WriteFile("case" + std::to_string(index++) + ".hex", c.text);
        EXPECT_EQ(Load(path, c.arguments), c.result);
        EXPECT_EQ(Memory(c.address, c.bytes.size()), c.bytes);
        if (c.failingLine != 0) {
            ASSERT_EQ(ui.errorBoxes.size(), 1u);
            const std::string where = "Line " + std::to_string(c.failingLine) + "  in " + path;
            EXPECT_NE(ui.errorBoxes[0].find(where), std::string::npos) << ui.errorBoxes[0];
        }
    }
}

// The address space ends at FFFF. Data may fill it to the last byte, but must not wrap round to
// address 0, and a refused file leaves no write behind.
TEST_F(HexLoaderTest, ImagesAndRecordsThatWouldRunPastTheTopAreRefused)
{
    struct Case {
        const char* name;
        const char* file;
        const char* text;
        const char* arguments;
        int result;
        uint32_t address;  // where `bytes` stand afterwards
        std::vector<uint8_t> bytes;
    };
    // At FFF0, 16 bytes end exactly at the top and 17 are one too many. The Intel record at FFFE
    // fits with two bytes and not with four. The Motorola record shows that the offset counts:
    // 0020 + FFDF = FFFF, so its second byte would fall past the top.
    const Case cases[] = {
        {"binary image ending at the top", "top.bin", "0123456789ABCDEF", "FFF0", 0, 0xFFF0,
         {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'}},
        {"binary image one byte past the top", "past.bin", "0123456789ABCDEFG", "FFF0", GrError::ValueTooLarge,
         0xFFF0, std::vector<uint8_t>(16, 0)},
        {"binary image past the top leaves the bottom", "bottom.bin", "0123456789ABCDEFGHIJ", "FFF0",
         GrError::ValueTooLarge, 0, {0, 0, 0, 0}},
        {"Intel record ending at the top", "top.hex", ":02FFFE00AABB99\n", "", 0, 0xFFFE, {0xAA, 0xBB}},
        {"Intel record past the top", "past.hex", ":04FFFE00AABBCCDD00\n", "", GrError::ValueTooLarge, 0, {0, 0}},
        {"Motorola record past the top through the offset", "past.s19", "S1050020AABB7C\n", "FFDF",
         GrError::ValueTooLarge, 0, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> zeros(65536, 0);
        ASSERT_EQ(comm->DFakeComm::WriteMemory(MappedAddress(0, 0), zeros.data(), 65536), 0);
        // Cleared after the memory is zeroed and before the load, so that the list holds just what
        // the load wrote.
        comm->writes.clear();
        const std::string path = WriteFile(c.file, c.text);
        EXPECT_EQ(Load(path, c.arguments), c.result);
        EXPECT_EQ(Memory(c.address, c.bytes.size()), c.bytes);
        if (c.result != 0)
            EXPECT_TRUE(comm->writes.empty());
    }
}

// Checks two effects together: the program counter, and how often the source pane was told to show
// the execution address. An end record with address zero must cause neither.
TEST_F(HexLoaderTest, EndRecordsSetTheStartAddressUnlessItIsZero)
{
    struct Case {
        const char* name;
        const char* text;
        const char* arguments;
        uint32_t pc;
        int shown;
    };
    // The load offset applies to the start address as well: 1000 + 100 = 1100. S804001000EB counts
    // four bytes, three of address and one of check sum, giving 001000. "%0A81E44000" has type 8
    // and four address digits, 4000. The Intel start record names 1234, the value already in the
    // program counter, so there the count of 0 is what shows that it was not applied.
    const Case cases[] = {
        {"S9 0000 leaves the program counter", "S1040010AA41\nS9030000FC\n", "", 0x1234, 0},
        {"S9 1000", "S1040010AA41\nS9031000EC\n", "", 0x1000, 1},
        {"S9 1000 with offset 100", "S1040010AA41\nS9031000EC\n", "100", 0x1100, 1},
        {"S8 with a 24-bit address", "S804001000EB\n", "", 0x1000, 1},
        {"Intel end record with an address", ":0100100001EE\n:00200001DF\n", "", 0x2000, 1},
        {"Intel start record", ":0400000300001234B3\n:00000001FF\n", "", 0x1234 + 0, 0},
        {"Tektronix termination", "%0E60040030AABB\n%0A81E44000\n", "", 0x4000, 1},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A start value other than zero makes "left alone" differ from "set to zero".
        ASSERT_EQ(DModel::Registers().SetExeAddress(MappedAddress(0, 0x1234)), 0);
        sources.executionShown = 0;
        const std::string path = WriteFile("start" + std::to_string(index++) + ".hex", c.text);
        EXPECT_EQ(Load(path, c.arguments), 0);
        EXPECT_EQ(ProgramCounter(), c.pc);
        EXPECT_EQ(sources.executionShown, c.shown);
    }
}

// Covers the ways a listing writes a number: with a trailing H, with a leading $ or bare. All are
// read as hexadecimal addresses, so "ticks 0031" gives 0x31, while the line numbers after # are
// decimal.
TEST_F(HexLoaderTest, SymbolListingLinesDefineSymbolsAndLines)
{
    const std::string path = WriteFile("listing.sym",
                                       "$ listing\r\n"
                                       " 0 main 1234H\r\n"
                                       "$$GLOBAL\r\n"
                                       "counter $0030\r\n"
                                       "ticks 0031\r\n"
                                       "#12 1004H\r\n"
                                       "#13 $1008\r\n");
    EXPECT_EQ(Load(path), 0);
    const struct {
        const char* name;
        uint32_t address;
    } expected[] = {{"main", 0x1234}, {"counter", 0x30}, {"ticks", 0x31}};
    for (const auto& symbol : expected) {
        SCOPED_TRACE(symbol.name);
        TypedValue value;
        ASSERT_EQ(FindSymbol(symbol.name, value), 0);
        EXPECT_EQ(value.value.Address(), symbol.address);
        EXPECT_EQ(value.scopeKind, TypedValue::kGlobal);
    }
    // The tail of the event list is compared, so events before the two line entries do not affect
    // the result.
    const std::vector<std::string> lines(sources.events.end() - 2, sources.events.end());
    EXPECT_EQ(lines, (std::vector<std::string>{"LINE 12 at 0:1004", "LINE 13 at 0:1008"}));
}

TEST_F(HexLoaderTest, ModuleLinesGiveFileScope)
{
    // The source file is made known before the load, because "$$blink" has to match a file by name
    // without its extension. As the first file it has index 0, the scope index expected below.
    ASSERT_EQ(sources.BeginFile("blink.c", false, MappedAddress()), 0);
    ASSERT_EQ(sources.EndFile(false, MappedAddress()), 0);
    const std::string path = WriteFile("module.sym", "$$blink\nstate 0040\n");
    EXPECT_EQ(Load(path), 0);
    SymbolRecord record;
    ASSERT_TRUE(symbols->GetSymbol(0, record));
    EXPECT_EQ(record.name, "state");
    EXPECT_EQ(record.value.scopeKind, TypedValue::kFile);
    EXPECT_EQ(record.value.scopeIndex, 0);
}

TEST_F(HexLoaderTest, TektronixSymbolRecordsDefineSectionsSymbolsAndLines)
{
    // Section "main" at 0100 for 0020 bytes; global symbol start (type 1) at 0100, local symbol
    // loop (type 5) at 0104, line 7 (type 7 "L_7") at 0108.
    const std::string content = "4main" "0" "3100" "220" "1" "5start" "3100" "5" "4loop" "3104" "7" "3L_7" "3108";
    // The length counts the characters after the percent sign: the content plus five for two
    // length digits, type 3 and two check sum digits. Here 43 + 5 = 48, written as 30. Inside the
    // content a digit gives the number of characters that follow: "4main" is a name, "3100" the
    // address 100 and "220" the size 20.
    const std::string record = "%" + GrFormat("%02X", {static_cast<unsigned>(content.size() + 5)}) + "300" + content;
    const std::string path = WriteFile("symbols.tek", record + "\n");
    EXPECT_EQ(Load(path), 0) << (ui.errorBoxes.empty() ? "" : ui.errorBoxes[0]);
    // The section becomes a source file whose end is its base plus its size, 100 + 20 = 120, the
    // address just past its last byte.
    EXPECT_EQ(sources.events, (std::vector<std::string>{"FILE main at 0:100", "ENDFILE at 0:120", "LINE 7 at 0:108"}));
    TypedValue value;
    ASSERT_EQ(FindSymbol("start", value), 0);
    EXPECT_EQ(value.value.Address(), 0x100u);
    EXPECT_EQ(value.scopeKind, TypedValue::kGlobal);
    SymbolRecord local;
    bool found = false;
    for (int i = 0; symbols->GetSymbol(i, local); ++i) {
        if (local.name == "loop") {
            found = true;
            EXPECT_EQ(local.value.scopeKind, TypedValue::kFile);
            // The section "main" is the first source file made, hence index 0 for its local
            // symbol.
            EXPECT_EQ(local.value.scopeIndex, 0);
            EXPECT_EQ(local.value.value.Address(), 0x104u);
        }
    }
    EXPECT_TRUE(found);
}

// A Tektronix symbol record holding `content` (section, then symbols), check sum not filled in.
std::string TektronixSymbolRecord(const std::string& content)
{
    // For the content "6GLOBAL14tekv9100000100" the length is 23 + 5 = 28, so the record starts
    // with "%1C300".
    return "%" + GrFormat("%02X", {static_cast<unsigned>(content.size() + 5)}) + "300" + content + "\n";
}

// A number too large for its field has to be refused with the line it stands on. Were it cut to 32
// bits, it would define a symbol or line at a wrong place without notice.
TEST_F(HexLoaderTest, SymbolNumbersPastTheirRangeRefuseTheLine)
{
    struct Case {
        const char* name;
        std::string text;
        int result;
        const char* symbol;  // defined exactly when the load succeeds; nullptr: none to look for
    };
    const Case cases[] = {
        {"global symbol at the largest value", "0 top FFFFFFFFH\n", 0, "top"},
        {"global symbol past 32 bits", "0 big 100000000H\n", GrError::ValueTooLarge, "big"},
        {"symbol past 32 bits", "$$GLOBAL\nfar $123456789\n", GrError::ValueTooLarge, "far"},
        {"symbol past 64 bits", "huge 123456789012345678901234\n", GrError::ValueTooLarge, "huge"},
        {"line number past an int", "#2147483648 1004H\n", GrError::ValueTooLarge, nullptr},
        {"line address past 32 bits", "#12 $100001004\n", GrError::ValueTooLarge, nullptr},
        {"Tektronix symbol past 32 bits", TektronixSymbolRecord("6GLOBAL" "1" "4tekv" "9100000100"),
         GrError::ValueTooLarge, "tekv"},
        {"Tektronix line number past an int", TektronixSymbolRecord("6GLOBAL" "7" "CL_4294967303" "3108"),
         GrError::ValueTooLarge, nullptr},
        {"Tektronix line number at the largest int", TektronixSymbolRecord("6GLOBAL" "7" "CL_2147483647" "3108"), 0,
         nullptr},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui.errorBoxes.clear();
        sources.events.clear();
        const std::string path = WriteFile("range" + std::to_string(index++) + ".sym", c.text);
        EXPECT_EQ(Load(path), c.result);
        if (c.symbol != nullptr) {
            TypedValue value;
            // Compares two yes-or-no answers: the symbol exists exactly when the load succeeded.
            EXPECT_EQ(FindSymbol(c.symbol, value) == 0, c.result == 0);
        }
        if (c.result != 0) {
            // In the failing rows the bad line is the last one, so the number of line ends is its
            // line number: 2 for the text starting with $$GLOBAL, 1 for the others.
            const std::string lastLine = std::to_string(std::count(c.text.begin(), c.text.end(), '\n'));
            ASSERT_EQ(ui.errorBoxes.size(), 1u);
            EXPECT_NE(ui.errorBoxes[0].find("Line " + lastLine + "  in " + path), std::string::npos)
                << ui.errorBoxes[0];
            // Searching backwards from position 0 can match at the very start alone, so this tests
            // for the prefix "LINE". Other events are allowed.
            for (const std::string& event : sources.events)
                EXPECT_EQ(event.rfind("LINE", 0), std::string::npos) << event;
        }
    }
}

// The window 8000 to BFFF is 4000 bytes long, so the value 014000 is 5 x 4000 + 0: page 5, offset
// 0, which is address 8000 in the window.
TEST_F(HexLoaderTest, LinearS2AddressesCountTheWindowsPages)
{
    SetWindow(0x8000, 0xBFFF);
    DModel::DataInfo().SetMotorolaS2Format(true);
    const std::string path = WriteFile("paged.s28", "S20601400012345F\n");
    EXPECT_EQ(Load(path), 0);
    ASSERT_EQ(comm->writes.size(), 1u);
    EXPECT_EQ(comm->writes[0].page, 5u);
    EXPECT_EQ(comm->writes[0].address, 0x8000u);
    EXPECT_EQ(comm->writes[0].bytes, (std::vector<uint8_t>{0x12, 0x34}));
}

// Here 038123 splits into page 03 and address 8123. The window is the same as in the linear case,
// yet its size plays no part.
TEST_F(HexLoaderTest, BankedS2AddressesCarryThePageInTheirTopByte)
{
    SetWindow(0x8000, 0xBFFF);
    DModel::DataInfo().SetMotorolaS2Format(false);
    const std::string path = WriteFile("banked.s28", "S205038123AB00\n");
    EXPECT_EQ(Load(path), 0);
    ASSERT_EQ(comm->writes.size(), 1u);
    EXPECT_EQ(comm->writes[0].page, 3u);
    EXPECT_EQ(comm->writes[0].address, 0x8123u);
}

// One recorded write means that the second record was not tried. IsLoading() must be false as
// well: the interface is told that the load is over even when it failed.
TEST_F(HexLoaderTest, WriteErrorsEndTheLoadWithTheInterfacesCode)
{
    comm->failAtWrite = 1;
    // Two records apart, so that each is a write of its own.
    const std::string path = WriteFile("two.hex", ":0100100001EE\n:0100200002DD\n");
    EXPECT_EQ(Load(path), comm->failCode);
    EXPECT_EQ(comm->writes.size(), 1u);
    EXPECT_FALSE(comm->IsLoading());
}

// Intel data records of 16 bytes from `address` on, `count` of them; byte i of the run is 0x40 + i.
std::string IntelRun(uint32_t address, int count)
{
    std::string text;
    for (int r = 0; r < count; ++r) {
        // The pattern runs on across the records and wraps after FF: byte 192 of a run is 0x40 +
        // 0xC0 = 0x100, stored as 00.
        uint8_t bytes[16];
        for (int i = 0; i < 16; ++i)
            bytes[i] = static_cast<uint8_t>(0x40 + r * 16 + i);
        text += IntelDataRecord(address + static_cast<uint32_t>(16 * r), bytes, 16);
    }
    return text;
}

// The bytes that `count` records of IntelRun carry, for comparison with memory. Both functions
// must keep the same pattern.
std::vector<uint8_t> RunBytes(int count)
{
    std::vector<uint8_t> bytes(static_cast<size_t>(16 * count));
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(0x40 + i);
    return bytes;
}

// 106 records must arrive in fewer than 10 writes, with a new write wherever the addresses jump.
// Memory is checked first, since the number of writes means little if the bytes are wrong.
TEST_F(HexLoaderTest, ContiguousRecordsGoToTheTargetInFewWrites)
{
    // Four records at 100, two at 200, a hundred from 1000 on.
    const std::string path =
        WriteFile("runs.hex", IntelRun(0x100, 4) + IntelRun(0x200, 2) + IntelRun(0x1000, 100) + ":00000001FF\n");
    ASSERT_EQ(Load(path), 0);
    EXPECT_EQ(Memory(0x100, 64), RunBytes(4));
    EXPECT_EQ(Memory(0x200, 32), RunBytes(2));
    EXPECT_EQ(Memory(0x1000, 1600), RunBytes(100));
    // The checks below index writes 0 and 1 and expect at least one more for the long run. The
    // assertion stops the test before a missing entry is read.
    ASSERT_GE(comm->writes.size(), 3u);
    EXPECT_LT(comm->writes.size(), 10u);
    EXPECT_EQ(comm->writes[0].address, 0x100u);
    // The four records arrive as a single write of 64 bytes.
    EXPECT_EQ(comm->writes[0].bytes, RunBytes(4));
    EXPECT_EQ(comm->writes[1].address, 0x200u);
    EXPECT_EQ(comm->writes[1].bytes, RunBytes(2));
    // The long run arrives in order, each write where the one before ended.
    uint32_t next = 0x1000;
    for (size_t i = 2; i < comm->writes.size(); ++i) {
        EXPECT_EQ(comm->writes[i].address, next);
        next += static_cast<uint32_t>(comm->writes[i].bytes.size());
    }
    // Confirms that the run is complete, 100 records of 16 bytes, which contiguity alone would not
    // show.
    EXPECT_EQ(next, 0x1000u + 1600u);
}

// A target that refuses every write touching a range of addresses, as a memory without RAM there.
class RefusingComm : public RecordingComm {
public:
    using RecordingComm::RecordingComm;
    // First refused address. With both limits at their default of 0, a write touching address 0 is
    // refused, so a test sets the range it needs.
    uint32_t refusedFrom = 0;
    uint32_t refusedTo = 0;  // inclusive

    int WriteMemory(const MappedAddress& address, const uint8_t* source, int count) override
    {
        // The written range, end exclusive, overlaps the refused one. With 145 refused, 128 bytes
        // from 100 fail as a whole because 100 <= 145 and 180 > 145, while 16 bytes from 130 end
        // at 140 and pass. The test comes before the base call, so a refused write stores nothing.
        if (address.Address() <= refusedTo && address.Address() + static_cast<uint32_t>(count) > refusedFrom)
            return GrError::WriteFailed;
        return RecordingComm::WriteMemory(address, source, count);
    }
};

// However the records were gathered into writes, a refused write is reported at the first record
// whose own bytes are refused, the records before it are in memory and none after it.
TEST_F(HexLoaderTest, ARefusedWriteIsReportedAtTheRecordWhoseBytesAreRefused)
{
    struct Case {
        const char* name;
        std::string text;
        uint32_t refusedFrom;
        uint32_t refusedTo;
        int result;
        int failingLine;
        int recordsWritten;  // of the run at 100
    };
    // Record n of the run stands on line n and covers 16 bytes from 100 + 10 x (n - 1), in
    // hexadecimal.
    const std::string eight = IntelRun(0x100, 8);
    const Case cases[] = {
        {"a byte of the fifth record", eight + ":00000001FF\n", 0x145, 0x145, GrError::WriteFailed, 5, 4},
        {"the first byte", eight + ":00000001FF\n", 0x100, 0x100, GrError::WriteFailed, 1, 0},
        {"the last byte, with no end record", eight, 0x17F, 0x17F, GrError::WriteFailed, 8, 7},
        {"second and third records, then a malformed line", IntelRun(0x100, 3) + ":01\n", 0x110, 0x12F,
         GrError::WriteFailed, 2, 1},
        {"a malformed line after records that go in", IntelRun(0x100, 3) + ":01\n", 0x400, 0x400,
         GrError::InconsistentFileData, 4, 3},
        {"the third record, then a start address", IntelRun(0x100, 3) + ":00123401B9\n", 0x120, 0x120,
         GrError::WriteFailed, 3, 2},
        {"nothing refused", eight, 0x400, 0x400, 0, 0, 8},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh target for each row, so that bytes from an earlier row cannot stand in for
        // records that were not written.
        RefusingComm target(4);
        ASSERT_EQ(target.Open(ui), 0);
        DTargetInfo status;
        ASSERT_EQ(target.GetTargetStatus(status), 0);
        target.refusedFrom = c.refusedFrom;
        target.refusedTo = c.refusedTo;
        DModel::SetCommInterface(&target);
        ui.errorBoxes.clear();
        const std::string path = WriteFile("refused" + std::to_string(index++) + ".hex", c.text);
        EXPECT_EQ(Load(path), c.result);
        if (c.failingLine != 0) {
            ASSERT_EQ(ui.errorBoxes.size(), 1u);
            const std::string where = "Line " + std::to_string(c.failingLine) + "  in " + path;
            EXPECT_NE(ui.errorBoxes[0].find(where), std::string::npos) << ui.errorBoxes[0];
        }
        std::vector<uint8_t> memory(16 * 8);
        ASSERT_EQ(target.ReadMemory(MappedAddress(0, 0x100), memory.data(), static_cast<int>(memory.size())), 0);
        std::vector<uint8_t> expected = RunBytes(8);
        // From the first record not written on, memory must still be zero. With four records
        // written, bytes 0 to 63 keep the pattern and 64 to 127 are cleared.
        std::fill(expected.begin() + 16 * c.recordsWritten, expected.end(), 0);
        EXPECT_EQ(memory, expected);
        // The model holds a pointer to a target that is destroyed at the end of this pass, so the
        // fixture's interface goes back in first.
        DModel::SetCommInterface(comm.get());
        target.Close();
    }
}

TEST_F(HexLoaderTest, CancelEndsTheLoadAtTheLineReached)
{
    std::string text;
    // Every record has the same address, so none continues the one before it and they cannot be
    // gathered into one long write. That leaves many points at which the cancel can take effect.
    for (int i = 0; i < 200; ++i)
        text += ":0100100001EE\n";
    const std::string path = WriteFile("long.hex", text);
    ui.cancelAtPump = 5;
    EXPECT_EQ(Load(path), GrError::Aborted);
    // Fewer writes than records shows that the load stopped early. Which line it reached is left
    // open; the message just has to name one.
    EXPECT_LT(comm->writes.size(), 200u);
    ASSERT_EQ(ui.errorBoxes.size(), 1u);
    EXPECT_NE(ui.errorBoxes[0].find("Line "), std::string::npos);
}

TEST(ProgramFile, LinesLoseOnlyTheirLineEnds)
{
    const std::string path = testing::TempDir() + "/lines.txt";
    {
        // The inner block closes the stream, and so flushes it, before the file is opened for
        // reading. Binary mode keeps the line ends exactly as written.
        std::ofstream out(path, std::ios::binary);
        out << "one\r\ntwo\nthree\r\r\n\nlast" << std::string(DProgramFile::kMaxLine + 5, 'x');
    }
    FileHandle file(std::fopen(path.c_str(), "rb"));
    ASSERT_TRUE(file);
    DProgramFile reader(file.get(), path);
    std::string line;
    bool tooLong = false;
    // "three" was written with two carriage returns before its line feed and loses both. The empty
    // string is the blank line, which is returned as a line and not taken for the end of the file.
    const char* expected[] = {"one", "two", "three", ""};
    for (const char* text : expected) {
        ASSERT_TRUE(reader.ReadLine(line, tooLong));
        EXPECT_EQ(line, text);
        EXPECT_FALSE(tooLong);
    }
    // The last line has kMaxLine + 9 characters: four of "last" and kMaxLine + 5 of x. It is
    // returned cut to kMaxLine and flagged.
    ASSERT_TRUE(reader.ReadLine(line, tooLong));
    EXPECT_TRUE(tooLong);
    EXPECT_EQ(line.size(), DProgramFile::kMaxLine);
    // The nine characters cut off do not come back as a line of their own: the reader has consumed
    // them and stands at the end of the file.
    EXPECT_FALSE(reader.ReadLine(line, tooLong));
    EXPECT_EQ(reader.Position(), reader.Length());
}

}  // namespace
