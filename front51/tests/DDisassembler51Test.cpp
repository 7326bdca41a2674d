/*
 * Checks the 8051 disassembler's text, its instruction lengths and the addresses where execution
 * can go next. Disassemble() runs one line in display mode from the model's memory and copies the
 * result into a Line; tests of program flow call DisLine directly with a step mode and then ask
 * for the next and alternate addresses. For the comparison with two outside tools, a reader per
 * tool turns its listing into ToolLines by address, and CompareWith() walks the image and brings
 * both sides' operands to one canonical text. The last test follows a compiled program from its
 * vectors to prove that no invalid opcode is reached.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Front51TestSupport.h"
#include "Sim51TestSupport.h"
#include "front51/DDisassembler51.h"
#include "front51/DTargetRegs51.h"
#include "front51/OpcodeTable51.h"
#include "debugger/symbols/DSymbolTable.h"
#include "debugger/target/DAssembler.h"

using front51test::Front51Model;

namespace {

const std::string kData = std::string(DEBRIX_TEST_DATA_DIR) + "/disasm51/";

// The cast to unsigned char is needed because toupper is undefined for negative values other than
// EOF, which a plain char above 7F can be.
std::string Upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Text of nothing but blanks and tabs gives an empty string. Past that check a last non-blank
// character must exist, so the length below cannot go wrong.
std::string Trim(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Makes operand lists comparable whatever their spacing and case: "A,#05, 1013" becomes "A",
// "#05", "1013". A blank text gives no parts, not one empty part, so an instruction without
// operands matches an empty list.
std::vector<std::string> SplitOperands(const std::string& text)
{
    std::vector<std::string> parts;
    if (Trim(text).empty())
        return parts;
    std::stringstream stream(text);
    std::string part;
    while (std::getline(stream, part, ','))
        parts.push_back(Upper(Trim(part)));
    return parts;
}

struct Line {
    std::string mnemonic;
    std::string operands;
    int length = 0;
};

DDisassembler& Dis()
{
    return *CurrentDisassembler();
}

// The strings are copied out because the disassembler is one shared object and the next DisLine
// replaces its current line.
Line Disassemble(uint32_t address)
{
    Line line;
    line.length = Dis().DisLine(DIS_DISPLAY, MappedAddress(0, address));
    line.mnemonic = Dis().OpCodeString();
    line.operands = Dis().ArgumentString();
    return line;
}

struct TextCase {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* mnemonic;
    const char* operands;
    int length;
};

TEST(DDisassembler51, OperandTexts)
{
    Front51Model model;
    // Numbers are hexadecimal without a suffix, and one that would start with a letter gets a
    // leading 0: 9F stays, A0 becomes 0A0. Branch targets count from the end of the instruction,
    // so B4 05 10 at 1000 shows 1003 + 10 = 1013. For AJMP E1 23 the opcode's top three bits give
    // 700, and with page 1000 and low byte 23 the target is 1723.
    const TextCase cases[] = {
        {"immediate below A0", {0x74, 0x9F}, "MOV", "A,#9F", 2},
        {"immediate A0 begins with a digit", {0x74, 0xA0}, "MOV", "A,#0A0", 2},
        {"immediate A1", {0x74, 0xA1}, "MOV", "A,#0A1", 2},
        {"direct to direct: destination first", {0x85, 0x30, 0x40}, "MOV", "40,30", 3},
        {"an SFR by name", {0xE5, 0xE0}, "MOV", "A,ACC", 2},
        {"an unnamed SFR address", {0xE5, 0xC6}, "MOV", "A,0C6", 2},
        {"a bit by name", {0xC2, 0x99}, "CLR", "TI", 2},
        {"a bit in RAM", {0xD2, 0x07}, "SETB", "07", 2},
        {"the carry", {0xC3}, "CLR", "C", 1},
        {"unused opcode", {0xA5}, "???", "", 1},
        {"register", {0xEF}, "MOV", "A,R7", 1},
        {"indirect", {0xF7}, "MOV", "@R1,A", 1},
        {"move register from direct", {0xAB, 0x81}, "MOV", "R3,SP", 2},
        {"not bit", {0xB0, 0xD7}, "ANL", "C,/CY", 2},
        {"compare and jump", {0xB4, 0x05, 0x10}, "CJNE", "A,#05, 1013", 3},
        {"compare register", {0xBA, 0xC0, 0xFD}, "CJNE", "R2,#0C0, 1000", 3},
        {"decrement direct and jump", {0xD5, 0x30, 0xFD}, "DJNZ", "30,1000", 3},
        {"bit and jump", {0x10, 0xAF, 0x00}, "JBC", "EA,1003", 3},
        {"data pointer", {0x90, 0x12, 0x34}, "MOV", "DPTR,#1234", 3},
        {"long call", {0x12, 0xAB, 0xCD}, "LCALL", "0ABCD", 3},
        {"absolute jump", {0xE1, 0x23}, "AJMP", "1723", 2},
        {"indirect jump", {0x73}, "JMP", "@A+DPTR", 1},
        {"code byte", {0x93}, "MOVC", "A,@A+DPTR", 1},
        {"external RAM", {0xE2}, "MOVX", "A,@R0", 1},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the case's own bytes are replaced. What longer cases left behind them stays in
        // memory and must not influence a shorter instruction.
        std::copy(c.bytes.begin(), c.bytes.end(), model.comm.Page(0).begin() + 0x1000);
        const Line line = Disassemble(0x1000);
        EXPECT_EQ(line.length, c.length);
        EXPECT_EQ(line.mnemonic, c.mnemonic);
        EXPECT_EQ(line.operands, c.operands);
    }
}

// Names the pages the disassembler asks about.
class PageRecorder : public DAddressNames {
public:
    std::vector<uint32_t> pages;
    // Returning false reports that no symbol was found, while `out` still receives the number, so
    // the operand text stays numeric and the test sees just which page was asked for.
    bool SymbolicAddress(std::string& out, const MappedAddress& address, int style) override
    {
        pages.push_back(address.Page());
        out = NumericAddressText(address, style);
        return false;
    }
    void AutoGenerate(const MappedAddress&) override {}
};

TEST(DDisassembler51, SeparateAddressSpacesShowBitsAndDataPointersThroughTheirPages)
{
    Front51Model model;
    PageRecorder names;
    Dis().SetAddressNames(&names);
    // Two instructions back to back: CLR with bit 99 at 1000, and MOV DPTR,#1234 at 1002.
    model.comm.Put(0, 0x1000, {0xC2, 0x99, 0x90, 0x12, 0x34});

    EXPECT_EQ(Disassemble(0x1000).operands, "TI");
    EXPECT_TRUE(names.pages.empty());

    // From here on the same bit byte is no longer shown as TI: it goes through the address names
    // as an address in page 11, and the data pointer's value as one in page 13. The recorder keeps
    // its entries between lines, hence the sizes 1 and then 2.
    DModel::TargetInfo().SetMappedWindow(0, 0xFFFF);
    EXPECT_EQ(Disassemble(0x1000).operands, "99");
    ASSERT_EQ(names.pages.size(), 1u);
    EXPECT_EQ(names.pages[0], 11u);
    EXPECT_EQ(Disassemble(0x1002).operands, "DPTR,#1234");
    ASSERT_EQ(names.pages.size(), 2u);
    EXPECT_EQ(names.pages[1], 13u);
    // The recorder is a local of this test; a pointer left in the disassembler would outlive it.
    Dis().SetAddressNames(nullptr);
}

TEST(DDisassembler51, AutomaticLabelsNameTargetsAndAssembleBack)
{
    Front51Model model;
    DModel::SymbolTable().SetAutoGenerate(true);
    // LCALL 1234 is followed by an SJMP to itself: it ends at 1005, and FE is -2, so its target is
    // 1003.
    model.comm.Put(0, 0x1000, {0x12, 0x12, 0x34, 0x80, 0xFE});
    EXPECT_EQ(Disassemble(0x1000).operands, "L1234");
    EXPECT_EQ(Disassemble(0x1003).operands, "L1003");

    // Clears the LCALL so that the bytes compared below must come from the assembler.
    model.comm.Put(0, 0x1000, {0, 0, 0});
    ASSERT_EQ(CurrentAssembler()->Assemble("LCALL L1234", MappedAddress(0, 0x1000)), 3);
    EXPECT_EQ(model.comm.Get(0, 0x1000, 3), (std::vector<uint8_t>{0x12, 0x12, 0x34}));
    // With automatic labels off an unnamed target shows as its number.
    DModel::SymbolTable().SetAutoGenerate(false);
    // A fresh target is used because L1234 has already served as a name above.
    model.comm.Put(0, 0x1010, {0x02, 0x12, 0x36});
    EXPECT_EQ(Disassemble(0x1010).operands, "1236");
}

struct StepCase {
    const char* name;
    std::vector<uint8_t> bytes;
    uint32_t at;
    DIS_MODE mode;
    // The address after the instruction, unless the mode makes the disassembler follow a jump,
    // call or return.
    uint32_t next;
    uint32_t alternate;   // 0xFFFF: none
};

TEST(DDisassembler51, WhereExecutionContinues)
{
    Front51Model model;
    // SP 09, A 10, DPTR 2000; the stack holds the return address 1234.
    model.comm.registers[18] = 0x09;
    model.comm.registers[6] = 0x10;
    model.comm.registers[3] = 0x00;
    model.comm.registers[4] = 0x20;
    ASSERT_EQ(DModel::Registers().Read(true), 0);
    // SP points at the high byte of the return address: 12 lies at 09 and 34 below it at 08, which
    // gives 1234.
    model.comm.Put(0, 0x08, {0x34, 0x12});
    // Relative jumps report the address after them as next and their target as alternate, even the
    // unconditional SJMP. CJNE with offset 80 goes back 128 from 1003, to 0F83. Absolute jumps and
    // calls put the target into next instead, and only in a step mode; ACALL 71 22 takes 300 from
    // its opcode and reaches 1322. Stepping over a call leaves next at the instruction behind it.
    const StepCase cases[] = {
        {"RET in step mode", {0x22}, 0x1000, DIS_STEP, 0x1234, 0xFFFF},
        {"RETI in step over mode", {0x32}, 0x1000, DIS_STEP_OVER, 0x1234, 0xFFFF},
        {"RET in display mode", {0x22}, 0x1000, DIS_DISPLAY, 0x1001, 0xFFFF},
        {"JMP @A+DPTR", {0x73}, 0x1000, DIS_STEP, 0x2010, 0xFFFF},
        {"AJMP takes the page of the next instruction", {0x01, 0x10}, 0x07FE, DIS_STEP, 0x0810, 0xFFFF},
        {"AJMP in display mode", {0x01, 0x10}, 0x07FE, DIS_DISPLAY, 0x0800, 0xFFFF},
        {"LJMP", {0x02, 0x43, 0x21}, 0x1000, DIS_STEP_OVER, 0x4321, 0xFFFF},
        {"LCALL, step", {0x12, 0x43, 0x21}, 0x1000, DIS_STEP, 0x4321, 0xFFFF},
        {"LCALL, step over", {0x12, 0x43, 0x21}, 0x1000, DIS_STEP_OVER, 0x1003, 0xFFFF},
        {"ACALL, step", {0x71, 0x22}, 0x1000, DIS_STEP, 0x1322, 0xFFFF},
        {"JZ", {0x60, 0x10}, 0x1000, DIS_STEP, 0x1002, 0x1012},
        {"SJMP backwards", {0x80, 0xFE}, 0x1000, DIS_STEP, 0x1002, 0x1000},
        {"DJNZ R7", {0xDF, 0xFE}, 0x1000, DIS_STEP_OVER, 0x1002, 0x1000},
        {"CJNE", {0xB4, 0x01, 0x80}, 0x1000, DIS_STEP, 0x1003, 0x0F83},
        {"JB", {0x20, 0xE0, 0x7F}, 0x1000, DIS_STEP, 0x1003, 0x1082},
        {"MOV", {0x85, 0x30, 0x40}, 0x1000, DIS_STEP, 0x1003, 0xFFFF},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::copy(c.bytes.begin(), c.bytes.end(), model.comm.Page(0).begin() + c.at);
        ASSERT_GE(Dis().DisLine(c.mode, MappedAddress(0, c.at)), 0);
        EXPECT_EQ(Dis().NextAddress().Address(), c.next);
        EXPECT_EQ(Dis().AlternateAddress().Address(), c.alternate);
        // The flag must be set for a call in step over mode and for nothing else, so the other
        // rows check that it is cleared again after an earlier call.
        EXPECT_EQ(Dis().StepOverCall(), c.mode == DIS_STEP_OVER && OpcodeTable51[c.bytes[0]].flow == Flow51::Call);
    }
}

TEST(DDisassembler51, ReturnWithTheStackPointerAtZeroReadsFromFF)
{
    Front51Model model;
    model.comm.registers[18] = 0x00;
    ASSERT_EQ(DModel::Registers().Read(true), 0);
    // The stack pointer is one byte wide, so the address below 00 is FF, not FFFF. The high byte
    // 56 comes from 00 and the low byte 78 from FF.
    model.comm.Put(0, 0xFF, {0x78});
    model.comm.Put(0, 0x00, {0x56});
    model.comm.Put(0, 0x1000, {0x22});
    ASSERT_GE(Dis().DisLine(DIS_STEP, MappedAddress(0, 0x1000)), 0);
    EXPECT_EQ(Dis().NextAddress().Address(), 0x5678u);
}

// ---- Comparison with two outside disassemblers over an image of every opcode ----

// The kind of each comma-separated operand of the opcode's operand format.
std::vector<Arg51> OperandKinds(int opcode)
{
    const OpcodeRow51& row = OpcodeTable51[opcode];
    std::vector<Arg51> kinds;
    int next = 0;
    std::stringstream stream(row.format);
    std::string piece;
    // A piece with a % takes the next entry of row.args; a fixed piece such as a register name
    // takes none. The order of args must therefore follow the order of the text.
    while (std::getline(stream, piece, ','))
        kinds.push_back(piece.find('%') != std::string::npos ? row.args[next++] : Arg51::None);
    return kinds;
}

std::optional<uint32_t> HexValue(const std::string& text)
{
    // Six digits are at most 24 bits, so the value cannot overflow. Any character that is not a
    // hexadecimal digit, a suffix included, rejects the whole text.
    if (text.empty() || text.size() > 6)
        return std::nullopt;
    uint32_t value = 0;
    for (char c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return std::nullopt;
        value = value * 16 + static_cast<uint32_t>(std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::toupper(c) - 'A' + 10);
    }
    return value;
}

// A number as the outside tools write it: "58H", "0C8H", or plain decimal.
std::optional<uint32_t> ToolNumber(const std::string& text)
{
    // Requiring a leading digit keeps names apart from numbers. The suffix decides the base: "10H"
    // is 16 and "10" is ten. The H must be upper case, which SplitOperands has seen to.
    if (text.empty() || !std::isdigit(static_cast<unsigned char>(text[0])))
        return std::nullopt;
    if (text.size() > 1 && text.back() == 'H')
        return HexValue(text.substr(0, text.size() - 1));
    if (!text.empty() && text.find_first_not_of("0123456789") == std::string::npos)
        return static_cast<uint32_t>(std::stoul(text));
    return std::nullopt;
}

// A bit written as "22H.5", "ACC.3", "P2.5", a name, or a bit address.
std::optional<uint32_t> ToolBit(const std::string& text)
{
    // Names come first, and a negative result means that the text is not a known bit.
    if (int bit = BitAddress51(text.c_str()); bit >= 0)
        return static_cast<uint32_t>(bit);
    const size_t dot = text.find('.');
    // Bits of the bytes 20 to 2F are numbered from 0 up, eight per byte: "22H.5" is 2 * 8 + 5 =
    // 21, bit address 15 hexadecimal. The text must end right after a single digit from 0 to 7.
    if (dot != std::string::npos && dot + 2 == text.size() && text[dot + 1] >= '0' && text[dot + 1] <= '7') {
        const uint32_t n = static_cast<uint32_t>(text[dot + 1] - '0');
        if (auto byte = ToolNumber(text.substr(0, dot)); byte && *byte >= 0x20 && *byte < 0x30)
            return (*byte - 0x20) * 8 + n;
    }
    return ToolNumber(text);
}

using Labels = std::map<std::string, uint32_t>;

// The operand's value in canonical text ("#12", "/D7", "@R0", "X1234"), or nothing when the tool wrote a
// name that neither we nor it share.
std::optional<std::string> Canonical(const std::string& operand, Arg51 kind, bool ours, const Labels& labels)
{
    const auto format = [](const char* prefix, uint32_t value) {
        char text[16];
        std::snprintf(text, sizeof text, "%s%X", prefix, value);
        return std::optional<std::string>(text);
    };
    // Fixed text and registers carry no number, so they are compared as written.
    if (kind == Arg51::None || kind == Arg51::Register)
        return operand;
    std::string text = operand;
    std::string prefix;
    // The sign is set aside for the number to be read and put back at the end, so #12 and a direct
    // 12 stay different.
    if (!text.empty() && (text[0] == '#' || text[0] == '/')) {
        prefix = text.substr(0, 1);
        text = text.substr(1);
    }
    std::optional<uint32_t> value;
    if (ours) {
        // Names must be tried before numbers because some read as hexadecimal: B is an SFR as well
        // as a digit, and AC and F0 are bits. Our own numbers cannot be mistaken for them, since
        // they get a leading 0, as in 0F0.
        if (kind == Arg51::Direct && SfrAddress51(text.c_str()) >= 0)
            value = static_cast<uint32_t>(SfrAddress51(text.c_str()));
        else if (kind == Arg51::Bit && BitAddress51(text.c_str()) >= 0)
            value = static_cast<uint32_t>(BitAddress51(text.c_str()));
        else
            value = HexValue(text);
    } else if (kind == Arg51::Code) {
        // A label defined in the listing wins. Otherwise "X" with four digits carries the address
        // in the name itself, and anything else has to be a number.
        if (auto label = labels.find(text); label != labels.end())
            value = label->second;
        else if (text.size() == 5 && text[0] == 'X')
            value = HexValue(text.substr(1));
        else
            value = ToolNumber(text);
    } else if (kind == Arg51::Bit) {
        value = ToolBit(text);
    } else if (kind == Arg51::Direct && SfrAddress51(text.c_str()) >= 0) {
        value = static_cast<uint32_t>(SfrAddress51(text.c_str()));
    } else {
        value = ToolNumber(text);
    }
    // The caller counts this as an unnamed operand rather than as a mismatch.
    if (!value)
        return std::nullopt;
    // Both sides end in the same upper-case form: our "99" and a tool's "99H" or "153" all become
    // "X99".
    return format(prefix.empty() ? "X" : prefix.c_str(), *value);
}

struct ToolLine {
    std::string mnemonic;
    std::string operands;
    std::vector<uint8_t> bytes;
};

// d52 -d: "label:\tmnemonic\toperands\t\t; AAAA   BB BB BB   text".
std::map<uint32_t, ToolLine> ReadD52(const std::string& path)
{
    std::map<uint32_t, ToolLine> lines;
    std::ifstream file(path);
    std::string text;
    while (std::getline(file, text)) {
        // The address and bytes stand in the trailing comment, so a line without one, or one that
        // is a comment from its start, describes no instruction.
        const size_t semicolon = text.find(';');
        if (semicolon == std::string::npos || semicolon == 0)
            continue;
        std::string code = text.substr(0, semicolon);
        if (const size_t colon = code.find(':'); colon != std::string::npos)
            code = code.substr(colon + 1);
        // The comment: "; AAAA   BB BB BB   text", bytes one blank apart, the text after several.
        const std::string comment = text.substr(semicolon + 1);
        size_t pos = comment.find_first_not_of(' ');
        if (pos == std::string::npos || pos + 4 > comment.size())
            continue;
        // Four hexadecimal digits must open the comment; this filters out ordinary remarks.
        auto at = HexValue(comment.substr(pos, 4));
        if (!at)
            continue;
        ToolLine line;
        pos = comment.find_first_not_of(' ', pos + 4);
        while (pos != std::string::npos && pos + 2 <= comment.size()) {
            auto byte = HexValue(comment.substr(pos, 2));
            if (!byte)
                break;
            line.bytes.push_back(static_cast<uint8_t>(*byte));
            // A single blank leads to another byte, and a wider gap ends the bytes. Without this
            // check, listing text such as "42" would be taken for one more byte.
            if (pos + 3 >= comment.size() || comment[pos + 2] != ' ' || comment[pos + 3] == ' ')
                break;
            pos += 3;
        }
        std::stringstream words(code);
        words >> line.mnemonic;
        std::getline(words, line.operands);
        line.mnemonic = Upper(line.mnemonic);
        line.operands = Trim(line.operands);
        lines[*at] = line;
    }
    return lines;
}

// dis51 -l: "  AAAA BYTES\t\tMNEMONIC OPERANDS", labels "Lnnnn:" on lines of their own.
std::map<uint32_t, ToolLine> ReadDis51(const std::string& path, Labels& labels)
{
    std::map<uint32_t, ToolLine> lines;
    std::vector<std::string> pendingLabels;
    std::ifstream file(path);
    std::string text;
    while (std::getline(file, text)) {
        // A label line has no address of its own, so labels wait here until the next instruction
        // line supplies one. Several in a row share that address.
        if (!text.empty() && text[0] == 'L' && text.back() == ':') {
            pendingLabels.push_back(text.substr(0, text.size() - 1));
            continue;
        }
        if (text.size() < 8 || text.compare(0, 2, "  ") != 0)
            continue;
        auto at = HexValue(text.substr(2, 4));
        if (!at)
            continue;
        ToolLine line;
        std::stringstream stream(text.substr(7));
        std::string bytes;
        stream >> bytes;
        // The bytes are written without blanks, so they are taken two digits at a time: "12ABCD"
        // gives 12, AB, CD.
        for (size_t i = 0; i + 1 < bytes.size(); i += 2)
            line.bytes.push_back(static_cast<uint8_t>(*HexValue(bytes.substr(i, 2))));
        stream >> line.mnemonic;
        std::getline(stream, line.operands);
        if (const size_t comment = line.operands.find(';'); comment != std::string::npos)
            line.operands = line.operands.substr(0, comment);
        line.operands = Trim(line.operands);
        for (const std::string& label : pendingLabels)
            labels[label] = *at;
        pendingLabels.clear();
        lines[*at] = line;
    }
    return lines;
}

// The counts let the caller demand a minimum of real comparisons. Without them a reader that
// understood nothing of the listing would pass unnoticed.
struct Comparison {
    int instructions = 0;
    int operands = 0;
    int unnamed = 0;   // operands the tool named with a name of its own
};

// Expects `image` to lie at address 0 of the model's page 0 already, since our side is
// disassembled from there while the opcode is taken from `image`. Addresses the tool does not list
// are passed over and show up only as a lower instruction count.
Comparison CompareWith(const std::map<uint32_t, ToolLine>& tool, const Labels& labels, const std::vector<uint8_t>& image)
{
    Comparison result;
    for (uint32_t at = 0; at < image.size();) {
        const Line ours = Disassemble(at);
        EXPECT_GT(ours.length, 0);
        // Without progress the loop would not end. ASSERT cannot be used here, because it returns
        // without a value and this function returns a result.
        if (ours.length <= 0)
            break;
        const int opcode = image[at];
        SCOPED_TRACE(testing::Message() << "at " << std::hex << at << ": " << ours.mnemonic << " " << ours.operands);
        auto it = tool.find(at);
        if (it != tool.end()) {
            ++result.instructions;
            EXPECT_EQ(it->second.bytes.size(), static_cast<size_t>(ours.length));
            // For the unused opcode just the length is compared, not the text.
            if (opcode != 0xA5) {
                EXPECT_EQ(Upper(it->second.mnemonic), ours.mnemonic);
                const std::vector<std::string> theirs = SplitOperands(it->second.operands);
                const std::vector<std::string> mine = SplitOperands(ours.operands);
                const std::vector<Arg51> kinds = OperandKinds(opcode);
                EXPECT_EQ(theirs.size(), mine.size());
                // Stops at the shortest list, so a differing operand count, already reported
                // above, does not lead to reading past an end.
                for (size_t i = 0; i < theirs.size() && i < mine.size() && i < kinds.size(); ++i) {
                    const auto theirValue = Canonical(theirs[i], kinds[i], false, labels);
                    if (!theirValue) {
                        ++result.unnamed;
                        continue;
                    }
                    ++result.operands;
                    EXPECT_EQ(Canonical(mine[i], kinds[i], true, labels), theirValue) << theirs[i] << " vs " << mine[i];
                }
            }
        }
        at += static_cast<uint32_t>(ours.length);
    }
    return result;
}

// The unnamed namespace keeps this helper local to its source file, so the assembler tests can
// have one of the same name.
std::vector<uint8_t> ReadBinary(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

TEST(DDisassembler51, EveryOpcodeAgreesWithTwoOutsideDisassemblers)
{
    Front51Model model;
    const std::vector<uint8_t> image = ReadBinary(kData + "allops.bin");
    // One byte more than the 394 of the assembler's reference forms, which leave out the one-byte
    // A5. A missing file would give size 0 and stop here.
    ASSERT_EQ(image.size(), 395u);
    std::copy(image.begin(), image.end(), model.comm.Page(0).begin());

    // Every opcode once, in order.
    std::set<int> seen;
    for (uint32_t at = 0; at < image.size();) {
        const int length = Disassemble(at).length;
        ASSERT_GT(length, 0);
        // The walk moves by our own lengths, so one wrong length makes it land on operand bytes
        // and soon repeat or miss an opcode.
        EXPECT_TRUE(seen.insert(image[at]).second);
        at += static_cast<uint32_t>(length);
    }
    EXPECT_EQ(seen.size(), 256u);

    Labels noLabels;
    const Comparison d52 = CompareWith(ReadD52(kData + "allops.d52"), noLabels, image);
    // d52 leaves the NOP at 0 out of its listing, and names SFRs of later chips (ADCH) we do not know.
    EXPECT_GE(d52.instructions, 255);
    EXPECT_GE(d52.operands, 420);
    EXPECT_LE(d52.unnamed, 25);

    Labels labels;
    // Reading the listing also fills `labels`, which the comparison needs to turn jump targets
    // back into addresses.
    const auto dis51 = ReadDis51(kData + "allops.dis51", labels);
    const Comparison withDis51 = CompareWith(dis51, labels, image);
    // dis51 defines labels only inside the image: targets outside it cannot be compared.
    EXPECT_EQ(withDis51.instructions, 256);
    EXPECT_GE(withDis51.operands, 400);
}

TEST(DDisassembler51, ASdccBuiltProgramHoldsNoInvalidInstruction)
{
    using namespace sim51test;
    if (!ToolExists("sdcc"))
        GTEST_SKIP() << "sdcc is not installed";
    const std::string folder = MakeTempFolder("disasm51");
    const std::string ihx = CompileWithSdcc(std::string(DEBRIX_TEST_DATA_DIR) + "/records.c", folder);
    ASSERT_FALSE(ihx.empty());
    // A map rather than a plain array, so that bytes the program defines can be told from the rest
    // of memory.
    std::map<unsigned, uint8_t> program;
    ASSERT_TRUE(ReadIntelHex(ihx, program));

    Front51Model model;
    for (const auto& [address, byte] : program)
        model.comm.Page(0)[address] = byte;

    // Follow the code from the reset and interrupt vectors through every jump, branch and call.
    std::vector<uint32_t> pending = {0x00};
    // An interrupt vector is followed only if the program has a byte there; otherwise the walk
    // would run through memory that is not code.
    for (uint32_t vector : {0x03u, 0x0Bu, 0x13u, 0x1Bu, 0x23u})
        if (program.count(vector))
            pending.push_back(vector);
    std::set<uint32_t> visited;
    while (!pending.empty()) {
        const uint32_t at = pending.back();
        pending.pop_back();
        // Loops and shared routines reach the same address again; this check is what makes the
        // walk end.
        if (!visited.insert(at).second)
            continue;
        SCOPED_TRACE(testing::Message() << "at " << std::hex << at);
        const Line line = Disassemble(at);
        ASSERT_GT(line.length, 0);
        EXPECT_NE(line.mnemonic, "???");
        for (int i = 0; i < line.length; ++i)
            EXPECT_TRUE(program.count(at + static_cast<uint32_t>(i))) << "an instruction runs past the program's bytes";
        const OpcodeRow51& row = OpcodeTable51[program[at]];
        const uint32_t after = at + static_cast<uint32_t>(line.length);
        // Taken from the display pass, before the second DisLine replaces it. That second pass is
        // needed because NextAddress holds the target of an absolute jump or call only in a step
        // mode.
        const uint32_t alternate = Dis().AlternateAddress().Address();
        ASSERT_GE(Dis().DisLine(DIS_STEP, MappedAddress(0, at)), 0);
        const uint32_t stepNext = Dis().NextAddress().Address();
        switch (row.flow) {
        case Flow51::Next: pending.push_back(after); break;
        case Flow51::Branch: pending.insert(pending.end(), {after, alternate}); break;
        // SJMP has its target in the alternate address, and its next address is merely the byte
        // behind it. The other jumps have their target in the step pass's next address.
        case Flow51::Jump: pending.push_back(row.dis == Dis51::Rel ? alternate : stepNext); break;
        case Flow51::Call: pending.insert(pending.end(), {after, stepNext}); break;
        // These targets depend on the stack or on registers at run time, so the path ends. Code
        // behind a call is still visited, because the call itself queued the address after it.
        case Flow51::Return:
        case Flow51::JumpIndirect: break;
        }
    }
    // Guards against a walk that ends early and so finds nothing invalid.
    EXPECT_GT(visited.size(), 200u);
}

}  // namespace
