// Plays the command files converted from real sdcc builds in the debugger (dbrplay on the simulated
// 8051) and asks the debugger what it made of them: every line runs, the code image arrives in target
// memory, each symbol's address is the one written (and sdcc's linker map agrees), each structure has
// the size written, and each line address maps back to its line.
#include "CdbConvTestSupport.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <map>
#include <ostream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Build {
    const char* name;
    std::vector<std::string> sources;
    const char* flags;
    // Fewest global symbols, structures and line records the build must give.
    int minGlobals;
    int minStructures;
    int minLines;
};

const Build kBuilds[] = {
    {"small model", {"shapes.c", "tally.c"}, "", 30, 4, 20},
    {"large model", {"shapes.c", "tally.c"}, "--model-large", 30, 4, 20},
    {"stack-auto", {"stacked.c", "bp.c"}, "--stack-auto", 3, 0, 5},
    {"stack-auto with the stock libraries", {"stacked.c"}, "--stack-auto", 2, 0, 5},
    {"large stack-auto with the stock libraries", {"stacked.c"}, "--stack-auto --model-large", 2, 0, 5},
};

void PrintTo(const Build& build, std::ostream* out)
{
    *out << build.name;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

unsigned Hex(const std::string& digits)
{
    return static_cast<unsigned>(std::stoul(digits, nullptr, 16));
}

struct Location {
    unsigned page;
    unsigned address;
    bool operator==(const Location& other) const { return page == other.page && address == other.address; }
};

std::ostream& operator<<(std::ostream& out, const Location& location)
{
    return out << std::hex << location.page << ":" << location.address << std::dec;
}

struct LineRef {
    std::string file;
    int line;
    bool operator==(const LineRef& other) const { return file == other.file && line == other.line; }
};

std::ostream& operator<<(std::ostream& out, const LineRef& ref)
{
    return out << ref.file << " line " << ref.line;
}

// What the converted command file says: symbols at fixed addresses, structure sizes, line addresses.
struct Converted {
    // Global symbols (DEF) by name; the last definition of a name is the one lookups find.
    std::map<std::string, Location> globals;
    // File and function statics (DEFS at a fixed address) by their qualified names, file#name and
    // file#function#name (a static function is not found without its file).
    std::map<std::string, Location> statics;
    std::map<std::string, unsigned> structureSizes;
    // Line records by code address: a later record at the same address replaces the earlier one.
    std::map<unsigned, LineRef> lines;
};

std::string BaseName(const std::string& file)
{
    return file.substr(0, file.find('.'));
}

Converted ReadConverted(const std::string& dbr)
{
    static const std::regex kDef(R"(^(DEFS?) (\w+) ([0-9a-f]+):0x([0-9a-f]+) %\S+$)");
    static const std::regex kLine(R"(^LINE (\d+) C:0x([0-9a-f]+)$)");
    static const std::regex kEnds(R"(^ENDS 0x([0-9a-f]+)$)");
    Converted converted;
    std::string file, function, structure;
    for (const std::string& line : Lines(dbr)) {
        std::smatch m;
        if (line.rfind("FILE ", 0) == 0) {
            file = line.substr(5);
        } else if (line == "ENDFILE") {
            file.clear();
            function.clear();
        } else if (line.rfind("FUNC ", 0) == 0 && line.find(' ', 5) == std::string::npos) {
            function = line.substr(5);
        } else if (line == "ENDF") {
            function.clear();
        } else if (std::regex_match(line, m, kDef)) {
            const Location location{Hex(m[3]), Hex(m[4])};
            if (m[1] == "DEF")
                converted.globals[m[2]] = location;
            else
                converted.statics[BaseName(file) + "#" + (function.empty() ? "" : function + "#") + m[2].str()] = location;
        } else if (std::regex_match(line, m, kLine)) {
            converted.lines[Hex(m[2])] = {file, std::stoi(m[1])};
        } else if (line.rfind("STRUCT 0 ", 0) == 0) {
            structure = line.substr(9);
        } else if (std::regex_match(line, m, kEnds)) {
            converted.structureSizes[structure] = Hex(m[1]);
        }
    }
    return converted;
}

// Every value of each symbol in sdcc's linker map (a name may appear in several areas).
std::map<std::string, std::set<unsigned>> ReadMap(const fs::path& map)
{
    static const std::regex kValue(R"(^\s*(?:[A-Z]:)?\s+([0-9A-F]{8})\s+(\S+)(\s+\S+)?\s*$)");
    std::map<std::string, std::set<unsigned>> values;
    for (const std::string& line : Lines(ReadFile(map))) {
        std::smatch m;
        if (std::regex_match(line, m, kValue))
            values[m[2]].insert(Hex(m[1]));
    }
    return values;
}

// The code bytes of an Intel hex image by address.
std::map<unsigned, unsigned> ReadIntelHex(const fs::path& ihx)
{
    std::map<unsigned, unsigned> bytes;
    for (const std::string& line : Lines(ReadFile(ihx))) {
        if (line.size() < 11 || line[0] != ':' || line.substr(7, 2) != "00")
            continue;
        const unsigned count = Hex(line.substr(1, 2));
        const unsigned address = Hex(line.substr(3, 4));
        for (unsigned i = 0; i < count && 9 + 2 * i + 2 <= line.size(); ++i)
            bytes[address + i] = Hex(line.substr(9 + 2 * i, 2));
    }
    return bytes;
}

std::string DbrPlayPath()
{
    return std::string(DEBRIX_BIN_DIR) + "/dbrplay";
}

class DebuggerPlayback : public ::testing::TestWithParam<Build> {};

TEST_P(DebuggerPlayback, ConvertedFilePlaysAndTheDebuggerKnowsWhatItDefines)
{
    if (!SdccInstalled())
        GTEST_SKIP() << "sdcc is not installed (Debian package sdcc)";
    const Build& build = GetParam();
    TempFolder folder;
    ProgramRun convert;
    ASSERT_NO_FATAL_FAILURE(BuildWithSdccAndConvert(folder.Path(), build.sources, build.flags, convert));

    // The converted file alone: every line runs, nothing is reported.
    ProgramRun play = RunIn(folder.Path(), Quoted(DbrPlayPath()) + " --front 8051 prog.dbr");
    EXPECT_EQ(play.exitCode, 0) << play.err;
    EXPECT_EQ(play.err, "");

    const Converted converted = ReadConverted(ReadFile(folder.Path() / "prog.dbr"));
    ASSERT_GE(static_cast<int>(converted.globals.size()), build.minGlobals);
    ASSERT_GE(static_cast<int>(converted.structureSizes.size()), build.minStructures);
    ASSERT_GE(static_cast<int>(converted.lines.size()), build.minLines);

    // One command file asks everything after playing the converted one: the value of every symbol,
    // the type table, the line information as RECORD writes it back, and the code at each function.
    const std::map<unsigned, unsigned> image = ReadIntelHex(folder.Path() / "prog.ihx");
    ASSERT_FALSE(image.empty());
    std::string check = "PLAY prog.dbr\n";
    for (const auto& [name, location] : converted.globals)
        check += "VALUE " + name + "\n";
    for (const auto& [name, location] : converted.statics)
        check += "VALUE " + name + "\n";
    check += "DEFTYPE\nRECORD recorded.dbr S\nRECORD\n";
    std::vector<unsigned> dumped;
    for (const auto& [name, location] : converted.globals) {
        if (location.page == 0xc && image.count(location.address) && dumped.size() < 4) {
            dumped.push_back(location.address);
            std::ostringstream dump;
            dump << "DUMP c:0x" << std::hex << location.address << " 0x10\n";
            check += dump.str();
        }
    }
    WriteFile(folder.Path() / "check.dbr", check);
    ProgramRun asked = RunIn(folder.Path(), Quoted(DbrPlayPath()) + " --front 8051 check.dbr");
    ASSERT_EQ(asked.exitCode, 0) << asked.err;
    EXPECT_EQ(asked.err, "");

    static const std::regex kValue(R"(^Value of (\S+) is\s+([0-9A-F]+):([0-9A-F]+) hex, (\d+) decimal.*$)");
    static const std::regex kType(R"(^\s*\d+\)\s+(\w+)\s+(\d+)\s+([0-9a-f]+)\s+(\d+)\.\s+\d+\.\s+\d+\. ?(\w*)$)");
    static const std::regex kDump(R"(^\s*C:([0-9A-F]+)  ((?:[0-9A-F]{2} )+).*$)");
    std::map<std::string, Location> shown;
    std::map<std::string, unsigned> shownSizes;
    std::map<unsigned, unsigned> shownBytes;
    std::string structure;   // the structure whose members the type listing shows
    for (const std::string& line : Lines(asked.out)) {
        std::smatch m;
        if (std::regex_match(line, m, kValue)) {
            shown[m[1]] = {Hex(m[2]), Hex(m[3])};
            EXPECT_EQ(std::stoul(m[4]), Hex(m[3])) << line;
        } else if (std::regex_match(line, m, kType)) {
            const std::string kind = m[1];
            const int nest = std::stoi(m[2]);
            const unsigned size = static_cast<unsigned>(std::stoul(m[4]));
            if (nest == 0) {
                structure = kind == "struct" ? m[5].str() : std::string();
                if (!structure.empty())
                    shownSizes[structure] = size;
            } else if (nest == 1 && !structure.empty()) {
                // A member, bit fields included, reads no byte beyond its structure.
                EXPECT_LE(Hex(m[3]) + size, shownSizes[structure]) << line;
            }
        } else if (std::regex_match(line, m, kDump)) {
            unsigned address = Hex(m[1]);
            std::istringstream bytes(m[2]);
            std::string byte;
            while (bytes >> byte)
                shownBytes[address++] = Hex(byte);
        }
    }

    const auto map = ReadMap(folder.Path() / "prog.map");
    int inMap = 0;
    for (const auto& [name, location] : converted.globals) {
        SCOPED_TRACE("global " + name);
        ASSERT_EQ(shown.count(name), 1u);
        EXPECT_EQ(shown.at(name), location);
        auto found = map.find("_" + name);
        if (found != map.end()) {
            ++inMap;
            EXPECT_EQ(found->second.count(location.address), 1u);
        }
    }
    EXPECT_GE(inMap, build.minGlobals);
    for (const auto& [name, location] : converted.statics) {
        SCOPED_TRACE("static " + name);
        ASSERT_EQ(shown.count(name), 1u);
        EXPECT_EQ(shown.at(name), location);
    }

    for (const auto& [name, size] : converted.structureSizes) {
        SCOPED_TRACE("structure " + name);
        ASSERT_EQ(shownSizes.count(name), 1u);
        EXPECT_EQ(shownSizes.at(name), size);
    }

    // RECORD writes each file's line records back as LINE lines after a FILE line of that file.
    static const std::regex kRecordedFile(R"re(^FILE "([^"]+)"$)re");
    static const std::regex kRecordedLine(R"(^LINE (\d+)\s+C:([0-9A-F]+)$)");
    std::map<unsigned, LineRef> recordedLines;
    std::string file;
    for (const std::string& line : Lines(ReadFile(folder.Path() / "recorded.dbr"))) {
        std::smatch m;
        if (std::regex_match(line, m, kRecordedFile))
            file = m[1];
        else if (std::regex_match(line, m, kRecordedLine))
            recordedLines[Hex(m[2])] = {file, std::stoi(m[1])};
    }
    EXPECT_EQ(recordedLines, converted.lines);

    // LOAD put the program image into target memory.
    ASSERT_FALSE(dumped.empty());
    for (unsigned start : dumped) {
        for (unsigned address = start; address < start + 0x10 && image.count(address); ++address) {
            SCOPED_TRACE("code address " + std::to_string(address));
            ASSERT_EQ(shownBytes.count(address), 1u);
            EXPECT_EQ(shownBytes.at(address), image.at(address));
        }
    }
}

// Lines the converter never writes but that the same commands must refuse.
TEST(DebuggerPlaybackRefusal, ModeOutsideTheThreeDisplayModesStopsTheFile)
{
    TempFolder folder;
    WriteFile(folder.Path() / "mode.dbr", "MODE 2\nMODE 3\nREM not reached\n");
    ProgramRun play = RunIn(folder.Path(), Quoted(DbrPlayPath()) + " --front 8051 mode.dbr");
    EXPECT_EQ(play.exitCode, 1);
    EXPECT_NE(play.err.find("Illegal value"), std::string::npos) << play.err;
    EXPECT_NE(play.err.find("MODE 3"), std::string::npos) << play.err;
}

INSTANTIATE_TEST_SUITE_P(Builds, DebuggerPlayback, ::testing::ValuesIn(kBuilds),
                         [](const ::testing::TestParamInfo<Build>& info) {
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

}  // namespace
