// Converts the debug files of real sdcc builds and checks every address written against sdcc's own
// linker map, relocated listings and debug records.
#include "CdbConvTestSupport.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <map>
#include <ostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Builds small C programs with sdcc under several memory models, converts the debug output and
// reads the resulting prog.dbr line by line. The linker map, the module listings and prog.cdb are
// the independent sources that its addresses, offsets and sizes are compared with. The walk
// depends on line order: FILE, FUNC and STRUCT lines set the context in which later records are
// looked up. Counters gathered on the way make sure at the end that enough records were really
// compared.
struct Build {
    const char* name;
    std::vector<std::string> sources;
    const char* flags;
};

// The names must stay different once punctuation becomes underscores, because they turn into test
// names. The flags also choose which minimum counts the test applies at its end.
const Build kBuilds[] = {
    {"small model", {"shapes.c", "tally.c"}, ""},
    {"large model", {"shapes.c", "tally.c"}, "--model-large"},
    {"stack-auto", {"stacked.c", "bp.c"}, "--stack-auto"},
    // The frame pointer of the stock libraries, which have no debug records.
    {"stack-auto with the stock libraries", {"stacked.c"}, "--stack-auto"},
    {"large stack-auto with the stock libraries", {"stacked.c"}, "--stack-auto --model-large"},
};

void PrintTo(const Build& build, std::ostream* out)
{
    *out << build.name;
}

struct Located {
    unsigned address;
    std::string page;
};

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

// The debugger page of an assembler area of sdcc's 8051 code.
std::string PageOfArea(const std::string& area)
{
    // Whole names are compared, so BSEG_BYTES does not match here and goes to page 0 below.
    if (area == "BSEG")
        return "b";
    for (const char* internal : {"DSEG", "OSEG", "ISEG", "IABS", "SSEG", "BSEG_BYTES", "BIT_BANK"})
        if (area == internal)
            return "0";
    if (area.rfind("REG_BANK", 0) == 0)
        return "0";
    for (const char* external : {"PSEG", "XSEG", "XABS", "XISEG", "XSTK"})
        if (area == external)
            return "d";
    // Any other name counts as code, and so does an empty one, which is what a label before the
    // first .area line gets.
    return "c";
}

// Labels and equates of one relocated listing, with the page of the area they sit in.
std::map<std::string, Located> ReadListing(const fs::path& rst)
{
    static const std::regex kArea(R"(\.area\s+(\w+))");
    static const std::regex kLabel(R"(^\s+([0-9A-F]{6})\s+\d+\s+([A-Za-z_][\w$.]*)::?\s*$)");
    // The value comes from the listing's address column, not from the number after the equals
    // sign.
    static const std::regex kEquate(R"(^\s+([0-9A-F]{6})\s+\d+\s+(_\w+)\s*=\s*0x[0-9a-fA-F]+\s*$)");
    std::map<std::string, Located> labels;
    // Both hold until the next line that changes them. RSEG has registers as well as bits, so the
    // area name alone cannot give the page and the heading last seen decides between f and b.
    std::string area, section;
    for (const std::string& line : Lines(ReadFile(rst))) {
        std::smatch m;
        if (line.find("; special function registers") != std::string::npos)
            section = "f";
        else if (line.find("; special function bits") != std::string::npos)
            section = "b";
        else if (std::regex_search(line, m, kArea))
            area = m[1];
        else if (std::regex_match(line, m, kLabel))
            labels[m[2]] = {static_cast<unsigned>(std::stoul(m[1], nullptr, 16)), PageOfArea(area)};
        else if (std::regex_match(line, m, kEquate))
            labels[m[2]] = {static_cast<unsigned>(std::stoul(m[1], nullptr, 16)),
                            area == "RSEG" ? section : PageOfArea(area)};
    }
    return labels;
}

// Value of every symbol of the linker map, the debug keys ("C$file$line$...", "XG$f$0$0") included.
std::map<std::string, unsigned> ReadMap(const fs::path& map)
{
    static const std::regex kValue(R"(^\s*(?:C:)?\s+([0-9A-F]{8})\s+(\S+)(\s+\S+)?\s*$)");
    std::map<std::string, unsigned> values;
    for (const std::string& line : Lines(ReadFile(map))) {
        std::smatch m;
        if (std::regex_match(line, m, kValue))
            values[m[2]] = static_cast<unsigned>(std::stoul(m[1], nullptr, 16));
    }
    return values;
}

// The map is sorted, so keys with a common start lie side by side from lower_bound on. Several may
// share it, and one with the right value is enough.
bool HasKeyWithValue(const std::map<std::string, unsigned>& map, const std::string& keyStart, unsigned value)
{
    for (auto it = map.lower_bound(keyStart); it != map.end() && it->first.rfind(keyStart, 0) == 0; ++it)
        if (it->second == value)
            return true;
    return false;
}

// Gives the first match in sorted order, so an exact name wins over longer ones that begin with
// it. The pointer leads into the map passed in; null means no match.
const Located* FindLabelStartingWith(const std::map<std::string, Located>& labels, const std::string& start)
{
    auto it = labels.lower_bound(start);
    if (it != labels.end() && it->first.rfind(start, 0) == 0)
        return &it->second;
    return nullptr;
}

class SdccConversion : public ::testing::TestWithParam<Build> {};

TEST_P(SdccConversion, EveryAddressAgreesWithSdccsOwnFiles)
{
    if (!SdccInstalled())
        GTEST_SKIP() << "sdcc is not installed (Debian package sdcc)";
    const Build& build = GetParam();
    TempFolder folder;
    ProgramRun convert;
    // A fatal failure inside the helper only returns from the helper; this macro ends the test as
    // well.
    ASSERT_NO_FATAL_FAILURE(BuildWithSdccAndConvert(folder.Path(), build.sources, build.flags, convert));
    // The whole output is compared, so one additional message from the converter fails the test.
    EXPECT_EQ(convert.out, "CDB2DBR version 8.0.  Process SDC51 CDB files for Debrix.\n");

    const std::map<std::string, unsigned> map = ReadMap(folder.Path() / "prog.map");
    std::map<std::string, std::map<std::string, Located>> listings;   // by module
    std::map<std::string, Located> allLabels;
    for (const std::string& source : build.sources) {
        std::string module = fs::path(source).stem().string();
        listings[module] = ReadListing(folder.Path() / (module + ".rst"));
        // insert keeps the first entry when two modules have the same label, so this merged map is
        // only a fallback after the module's own listing.
        allLabels.insert(listings[module].begin(), listings[module].end());
    }
    const std::string cdb = ReadFile(folder.Path() / "prog.cdb");

    static const std::regex kLine(R"(^LINE (\d+) C:0x([0-9a-f]+)$)");
    static const std::regex kFunc(R"(^S?FUNC (\w+) C:0x([0-9a-f]+)$)");
    static const std::regex kEndf(R"(^ENDF C:0x([0-9a-f]+)$)");
    static const std::regex kDef(R"(^(DEFS?) (\w+) ([0-9a-f]+):0x([0-9a-f]+) %\S+$)");
    static const std::regex kStackDef(R"(^DEFS (\w+) bp([+-])0x([0-9a-f]+) %\S+$)");
    static const std::regex kEnds(R"(^ENDS 0x([0-9a-f]+)$)");
    static const std::regex kDefreg(R"(^DEFREG bp 0:0x([0-9a-f]+) 1$)");
    // Lists the line shapes that may appear; a new kind of output line must be added here. LINE,
    // DEF, ENDS and similar records are matched by keyword only, since the patterns above read
    // their details.
    static const std::regex kKnown(
        R"(^(LASTFILELOADED|RADIX 10|MSBFIRST 0|CASE 2|SMALLPOINTERSIZE 1|POINTERSIZE 2|LARGEPOINTERSIZE 3|)"
        R"(FILE \S+|ENDFILE|FUNC \w+|ENDF|REM .*|STRUCT 0 \w+|DEFT 0x[0-9a-f]+ \w+ %(\^[0-9a-f?]|[*<>])*\w+(:\d+@\d+)?(\[\d+\])*|)"
        R"(LOAD prog\.ihx|MODE 2|LINE .*|S?FUNC .*|ENDF .*|DEFS? .*|ENDS .*|DEFREG .*)$)");

    std::string file, function, lastFunction, structName;
    int lines = 0, functions = 0, symbols = 0, stackSymbols = 0, structures = 0, defregs = 0;
    for (const std::string& line : Lines(ReadFile(folder.Path() / "prog.dbr"))) {
        SCOPED_TRACE(line);
        EXPECT_TRUE(std::regex_match(line, kKnown));
        std::smatch m;
        if (line.rfind("FILE ", 0) == 0) {
            file = line.substr(5);
        } else if (line == "ENDFILE") {
            file.clear();
            function.clear();
        } else if (line.rfind("FUNC ", 0) == 0 && line.find(' ', 5) == std::string::npos) {
            // A FUNC line with nothing after the name opens a scope for symbols. One that goes on
            // with C: and an address has a second blank and is left to kFunc below.
            function = line.substr(5);
        } else if (line == "ENDF") {
            function.clear();
        } else if (std::regex_match(line, m, kLine)) {
            ++lines;
            EXPECT_TRUE(HasKeyWithValue(map, "C$" + file + "$" + m[1].str() + "$", std::stoul(m[2], nullptr, 16)));
        } else if (std::regex_match(line, m, kFunc)) {
            ++functions;
            // An ENDF record with an address does not name its function, so the name is kept from
            // the FUNC record before it.
            lastFunction = m[1];
            // An unknown file name makes operator[] add an empty listing, so the lookup gives null
            // and the assertion stops the test.
            const Located* label = FindLabelStartingWith(listings[file], "_" + lastFunction);
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->address, std::stoul(m[2], nullptr, 16));
            EXPECT_EQ(label->page, "c");
        } else if (std::regex_match(line, m, kEndf)) {
            unsigned end = std::stoul(m[1], nullptr, 16);
            // The end key starts with XG for a global function and with XF and the module for a
            // static one. The ENDF record does not tell which, so either may match.
            EXPECT_TRUE(HasKeyWithValue(map, "XG$" + lastFunction + "$", end)
                        || HasKeyWithValue(map, "XF" + file + "$" + lastFunction + "$", end));
        } else if (std::regex_match(line, m, kDef)) {
            ++symbols;
            const std::string name = m[2];
            // The initial values of external data: sdcc's label doubles the underscore of the name.
            const std::string labelName = name.rfind("__xinit_", 0) == 0 ? "__xinit__" + name.substr(8) : "_" + name;
            // sdcc names a function's static local "_function_name_..."; the rest keep "_name".
            const Located* label = nullptr;
            // The module's own listing comes before the merged labels because two modules may each
            // have a static of the same name.
            if (m[1] == "DEFS" && !function.empty())
                label = FindLabelStartingWith(listings[file], "_" + function + "_" + name + "_");
            else if (listings[file].count(labelName))
                label = &listings[file].at(labelName);
            else if (allLabels.count(labelName))
                label = &allLabels.at(labelName);
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->page, m[3].str());
            EXPECT_EQ(label->address, std::stoul(m[4], nullptr, 16));
        } else if (std::regex_match(line, m, kStackDef)) {
            ++stackSymbols;
            // The debug record holds a signed decimal: bp-0x4 becomes -4 and must match a record
            // ending in B,1,-4. The newline in the pattern keeps offset 1 from matching 12.
            long offset = std::stol(m[3], nullptr, 16) * (m[2] == "-" ? -1 : 1);
            std::regex record("\nS:L[^$]*\\." + function + "\\$" + m[1].str() + "\\$[^\n]*\\),B,1," + std::to_string(offset)
                              + "\n");
            EXPECT_TRUE(std::regex_search(cdb, record));
        } else if (std::regex_match(line, m, kDefreg)) {
            ++defregs;
            // Checked first because at() throws when the name is missing.
            ASSERT_TRUE(map.count("_bp"));
            EXPECT_EQ(map.at("_bp"), std::stoul(m[1], nullptr, 16));
        } else if (line.rfind("STRUCT 0 ", 0) == 0) {
            structName = line.substr(9);
        } else if (std::regex_match(line, m, kEnds)) {
            // A variable of the structure type carries its size in its type chain.
            std::smatch size;
            // The size is decimal here but hexadecimal after ENDS, so {16} agrees with 0x10. A
            // structure without such a chain is neither compared nor counted.
            std::regex chain("\\(\\{(\\d+)\\}ST" + structName + ":");
            if (std::regex_search(cdb, size, chain)) {
                ++structures;
                EXPECT_EQ(std::stoul(size[1]), std::stoul(m[1], nullptr, 16));
            }
        }
    }
    // Without these minimums an empty or unrecognised file could pass with hardly anything
    // compared.
    EXPECT_GT(lines, 5);
    EXPECT_GE(functions, 2);
    if (std::string(build.flags).find("--stack-auto") != std::string::npos) {
        EXPECT_EQ(defregs, 1);
        EXPECT_GE(stackSymbols, 2);
    } else {
        EXPECT_GT(symbols, 30);
        EXPECT_GE(structures, 3);
    }
}

INSTANTIATE_TEST_SUITE_P(Builds, SdccConversion, ::testing::ValuesIn(kBuilds),
                         [](const ::testing::TestParamInfo<Build>& info) {
                             // GoogleTest accepts only letters, digits and underscores here, so
                             // "small model" becomes small_model.
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

} // namespace
