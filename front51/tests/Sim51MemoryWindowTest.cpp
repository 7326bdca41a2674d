// The memory window's model and the register pane's model on a real program on the simulated 8051,
// compared with the outside tools: code memory rows against srec_cat's dump of the same image, the
// register texts and internal RAM rows against s51 stopped at the same address, and EDIT then SAVE
// read back by srec_cat.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Sim51FrameSession.h"
#include "Sim51TestSupport.h"
#include "debugger/app/frame/CDebrixDoc.h"
#include "debugger/app/frame/CMainFrame.h"
#include "debugger/app/panes/DMemViewModel.h"
#include "debugger/app/panes/DRegisterPaneModel.h"
#include "debugger/core/HeadlessFrameUi.h"
#include "debugger/target/DModel.h"
#include "front51/Debrix51App.h"
#include "grlib/GrProfileStore.h"
#include "platform/Clock.h"

namespace {

using namespace sim51test;
namespace fs = std::filesystem;

constexpr long kInstructionLimit = 5'000'000;

// A session with a memory window model and a register pane model as the windows hold them.
class Session : public sim51test::FrameSession {
public:
    explicit Session(const std::string& folder) : FrameSession(folder)
    {
        memory = &Frame().Document().MemoryView();
        registers.SetRegisters(&DModel::Registers());
    }
    // MEM at `address` with the window as large as the model allows: 16 bytes a row, `rows` rows.
    void ShowMemory(const std::string& address, int rows)
    {
        ASSERT_EQ(Run("MEM " + address), 0) << errors;
        memory->SetAreaCells(400, rows);
        ASSERT_TRUE(memory->Refresh());
        ASSERT_FALSE(memory->ReadFailed());
        ASSERT_EQ(memory->BytesPerRow(), 16);
        ASSERT_EQ(memory->Rows(), rows);
    }

    DMemViewModel* memory = nullptr;
    DRegisterPaneModel registers;
};

// srec_cat's hex dump of an image: for each row address, the two hex digits of each byte present
// (by column; a hole is absent).
using HexDump = std::map<unsigned, std::map<int, std::string>>;

HexDump SrecDump(const std::string& file, const std::string& format)
{
    const std::string out = fs::path(file).replace_extension(".dump").string();
    const std::string command = "srec_cat '" + file + "' " + format + " -o '" + out + "' -hex_dump 2>/dev/null";
    HexDump dump;
    if (std::system(command.c_str()) != 0)
        return dump;
    std::istringstream lines(ReadFile(out));
    // "00000010: E6 08 46 ...  #f.F": the address, then a byte every third column from column 10.
    for (std::string line; std::getline(lines, line);) {
        if (line.size() < 12 || line[8] != ':')
            continue;
        const unsigned address = static_cast<unsigned>(std::stoul(line.substr(0, 8), nullptr, 16));
        for (int column = 0; column < 16; ++column) {
            const size_t at = 10 + 3 * static_cast<size_t>(column);
            if (at + 2 > line.size() || line[at] == '#' || line[at + 1] == '#')
                break;
            if (line[at] != ' ')
                dump[address][column] = line.substr(at, 2);
        }
    }
    return dump;
}

// The hex digits the memory window draws for byte `byte` of row `row`.
std::string DrawnHex(const DMemViewModel& view, int row, int byte)
{
    return view.RowText(row).substr(static_cast<size_t>(view.HexColumn(byte, 0)), 2);
}

// The address the memory window draws at the start of row `row`, after its page ("C:0010").
unsigned DrawnAddress(const DMemViewModel& view, int row)
{
    std::string text = view.RowText(row).substr(0, static_cast<size_t>(DMemViewModel::AddressWidth()));
    if (const size_t colon = text.find(':'); colon != std::string::npos)
        text.erase(0, colon + 1);
    return static_cast<unsigned>(std::stoul(text, nullptr, 16));
}

std::string Hex(unsigned value, int digits)
{
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", digits, value);
    return text;
}

TEST(Sim51MemoryWindow, CodeMemoryRowsEqualSrecCatsDumpOfTheLoadedImage)
{
    if (!ToolExists("sdcc") || !ToolExists("srec_cat"))
        GTEST_SKIP() << "sdcc and srec_cat (packages sdcc, srecord) are needed";
    const SdccProgram program = BuildSdccProgram("records", "memwin-code");
    ASSERT_FALSE(program.ihx.empty()) << "sdcc failed";
    const HexDump dump = SrecDump(program.ihx, "-intel");
    ASSERT_GT(dump.size(), 16u) << "srec_cat gave no dump";

    Session session(program.folder);
    ASSERT_TRUE(session.ok) << session.errors;
    ASSERT_EQ(session.Run("LOAD " + program.ihx), 0) << session.errors;
    // A window of 64 rows of 16 bytes covers 400 bytes: as many windows as the image needs.
    size_t rowsCompared = 0;
    const unsigned end = dump.rbegin()->first + 16;
    for (unsigned start = 0; start < end; start += 0x400) {
        ASSERT_NO_FATAL_FAILURE(session.ShowMemory("c:" + Hex(start, 4), 64));
        const DMemViewModel& view = *session.memory;
        for (int row = 0; row < view.Rows(); ++row) {
            const unsigned address = start + static_cast<unsigned>(row) * 16;
            EXPECT_EQ(DrawnAddress(view, row), address);
            const auto found = dump.find(address);
            if (found == dump.end())
                continue;
            SCOPED_TRACE(view.RowText(row));
            for (const auto& [column, digits] : found->second)
                EXPECT_EQ(DrawnHex(view, row, column), digits) << "byte " << Hex(address + static_cast<unsigned>(column), 4);
            ++rowsCompared;
        }
    }
    EXPECT_EQ(rowsCompared, dump.size());
}

// What s51 shows where it stops a program at `finish`: the registers by name and internal RAM.
struct S51Stop {
    std::map<std::string, unsigned> sfr;
    std::vector<unsigned> iram;
};

S51Stop RunS51To(const std::string& ihx, long finish)
{
    const std::vector<std::string> names = {"PC", "ACC", "B", "PSW", "SP", "DPL", "DPH", "IE"};
    std::ostringstream script;
    script << "fill iram 0 0xff 0\nbreak " << finish << "\nstep " << kInstructionLimit << "\nexpr " << kS51Marker << "\n";
    for (const std::string& name : names)
        script << "expr " << name << "\n";
    for (unsigned address = 0; address < 256; ++address)
        script << "expr iram[" << address << "]\n";
    const std::vector<unsigned> values = S51NumbersAfterMarker(RunS51(script.str(), ihx));
    S51Stop stop;
    if (values.size() != names.size() + 256)
        return stop;
    for (size_t i = 0; i < names.size(); ++i)
        stop.sfr[names[i]] = values[i];
    stop.iram.assign(values.begin() + static_cast<long>(names.size()), values.end());
    return stop;
}

// The text each register cell must hold, from what s51 shows: hex digits as wide as the register,
// the flag register as bits, the register bank as its number, R0-R7 from the selected bank.
std::map<std::string, std::string> ExpectedRegisterTexts(const S51Stop& s51)
{
    const unsigned psw = s51.sfr.at("PSW");
    std::map<std::string, std::string> texts = {
        {"A", Hex(s51.sfr.at("ACC"), 2)},
        {"B", Hex(s51.sfr.at("B"), 2)},
        {"DPTR", Hex(s51.sfr.at("DPH") << 8 | s51.sfr.at("DPL"), 4)},
        {"PC", Hex(s51.sfr.at("PC"), 4)},
        {"SP", Hex(s51.sfr.at("SP"), 2)},
        {"IE", Hex(s51.sfr.at("IE"), 2)},
        {"RB", Hex((psw >> 3) & 3, 1)},
        {"PSW", Hex(psw, 2)},
    };
    std::string bits;
    for (int bit = 7; bit >= 0; --bit)
        bits += (psw >> bit & 1) ? '1' : '0';
    texts["CAF11VXP"] = bits;
    // The page register holds the page of the program counter: code memory's page.
    texts["PG"] = "0C";
    const unsigned bank = (psw >> 3) & 3;
    for (unsigned r = 0; r < 8; ++r)
        texts["R" + std::to_string(r)] = Hex(s51.iram.at(bank * 8 + r), 2);
    return texts;
}

TEST(Sim51MemoryWindow, RegisterPaneAndInternalRamRowsEqualS51AtTheSameStop)
{
    if (!ToolExists("sdcc") || !ToolExists("s51"))
        GTEST_SKIP() << "sdcc and s51 (packages sdcc, sdcc-ucsim) are needed";
    const SdccProgram program = BuildSdccProgram("records", "memwin-stop");
    ASSERT_FALSE(program.ihx.empty()) << "sdcc failed";
    ASSERT_GE(program.finish, 0) << "no _finish in the map";
    const S51Stop s51 = RunS51To(program.ihx, program.finish);
    ASSERT_EQ(s51.iram.size(), 256u) << "s51 did not report its stop";
    ASSERT_EQ(s51.sfr.at("PC"), static_cast<unsigned>(program.finish));

    Session session(program.folder);
    ASSERT_TRUE(session.ok) << session.errors;
    for (const DRegisterPaneModel::Cell& cell : session.registers.Cells())
        EXPECT_EQ(cell.value, std::string(cell.unknown.size(), '?')) << cell.name;
    ASSERT_EQ(session.Run("LOAD " + program.ihx), 0) << session.errors;
    ASSERT_EQ(session.Run("BREAKPOINT c:" + Hex(static_cast<unsigned>(program.finish), 4)), 0);
    ASSERT_EQ(session.Run("GO"), 0);
    ASSERT_EQ(session.Run("WAITFORSTOP 60"), 0) << session.errors;

    // The register pane: every shown cell holds s51's value.
    session.registers.Update();
    session.registers.Layout(2000, {[](const std::string& text) { return 7 * static_cast<int>(text.size()); }, 10});
    const std::map<std::string, std::string> expected = ExpectedRegisterTexts(s51);
    int compared = 0;
    for (const DRegisterPaneModel::Cell& cell : session.registers.Cells()) {
        if (!cell.visible)
            continue;
        SCOPED_TRACE(cell.name);
        ASSERT_EQ(expected.count(cell.name), 1u) << "a shown register s51 was not asked for";
        EXPECT_EQ(cell.value, expected.at(cell.name));
        // Before the reading the cell showed as many question marks as the value has characters.
        EXPECT_EQ(cell.unknown, std::string(cell.value.size(), '?'));
        ++compared;
    }
    EXPECT_EQ(compared, static_cast<int>(expected.size()));

    // Internal RAM: 16 rows of 16 bytes, each byte's digits as s51 has it.
    ASSERT_NO_FATAL_FAILURE(session.ShowMemory("0:0", 16));
    const DMemViewModel& view = *session.memory;
    for (int row = 0; row < 16; ++row) {
        SCOPED_TRACE(view.RowText(row));
        EXPECT_EQ(DrawnAddress(view, row), static_cast<unsigned>(row * 16));
        for (int byte = 0; byte < 16; ++byte)
            EXPECT_EQ(DrawnHex(view, row, byte), Hex(s51.iram.at(static_cast<size_t>(row * 16 + byte)), 2)) << byte;
    }
}

// The bytes of `values`, each `width` bytes wide, in the order MSBFIRST chose.
std::vector<std::string> BytesInOrder(const std::vector<unsigned>& values, int width, bool msbFirst)
{
    std::vector<std::string> bytes;
    for (const unsigned value : values) {
        for (int i = 0; i < width; ++i) {
            const int shift = 8 * (msbFirst ? width - 1 - i : i);
            bytes.push_back(Hex((value >> shift) & 0xFF, 2));
        }
    }
    return bytes;
}

TEST(Sim51MemoryWindow, EditThenSaveGivesTheBytesInTheTargetsByteOrder)
{
    if (!ToolExists("srec_cat"))
        GTEST_SKIP() << "srec_cat (package srecord) is needed";
    const std::string folder = MakeTempFolder("memwin-edit");
    Session session(folder);
    ASSERT_TRUE(session.ok) << session.errors;
    // The byte order is the target's: sdcc's debug files say MSBFIRST 0; the default is MSB first.
    struct Case {
        const char* edit;
        const char* save;
        const char* file;
        const char* format;
        unsigned address;
        std::vector<unsigned> values;
        int width;
    };
    const Case cases[] = {
        {"EDIT 0:40 %X32 12345678", "SAVE \"long.hex\" 0:40 4 I", "long.hex", "-intel", 0x40, {0x12345678}, 4},
        {"EDIT 0:50 %X16 1234 ABCD", "SAVE \"words.s19\" 0:50 4", "words.s19", "", 0x50, {0x1234, 0xABCD}, 2},
        {"EDIT d:124 %X16 BEEF", "SAVE \"xdata.hex\" d:124 2 I", "xdata.hex", "-intel", 0x124, {0xBEEF}, 2},
    };
    for (const bool msbFirst : {false, true}) {
        ASSERT_EQ(session.Run(msbFirst ? "MSBFIRST 1" : "MSBFIRST 0"), 0);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.edit) + (msbFirst ? " MSB first" : " LSB first"));
            ASSERT_EQ(session.Run(c.edit), 0) << session.errors;
            ASSERT_EQ(session.Run(c.save), 0) << session.errors;
            const HexDump dump = SrecDump(folder + "/" + c.file, c.format);
            std::vector<std::string> bytes;
            for (const auto& [row, columns] : dump) {
                for (const auto& [column, digits] : columns) {
                    EXPECT_EQ(row + static_cast<unsigned>(column), c.address + bytes.size());
                    bytes.push_back(digits);
                }
            }
            EXPECT_EQ(bytes, BytesInOrder(c.values, c.width, msbFirst));
        }
    }
}

}  // namespace
