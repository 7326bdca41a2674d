/*
 * Tests small free functions for characters, paths and files. The character tests probe both sides
 * of each range boundary. The path tests split a path into directory, base name and extension,
 * with either kind of slash as separator. The file test builds a temporary folder, queries it and
 * then removes it.
 */
#include "grlib/GrHelpers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

TEST(GrIsPrintable, PrintableRangesOnly)
{
    struct Case {
        unsigned char c;
        bool printable;
    };
    // Two ranges count as printable: 0x20 to 0x7E and 0xA0 to 0xFF. The control codes, 0x7F and
    // the block from 0x80 to 0x9F between them do not.
    const Case cases[] = {{0x00, false}, {0x09, false}, {0x1F, false}, {0x20, true}, {0x7E, true},
                          {0x7F, false}, {0x80, false}, {0x9F, false}, {0xA0, true}, {0xFF, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.c));
        EXPECT_EQ(GrIsPrintable(c.c), c.printable);
    }
}

TEST(GrHexDigitValue, DigitsOfBothCasesAndNothingElse)
{
    struct Case {
        const char* name;
        int c;
        int value;
    };
    // The characters next to each digit range catch a comparison that is off by one. The argument
    // is an int, so a plain char above 0x7F may arrive negative: where char is signed, 0xE6
    // becomes -26 and must give -1, as the end-of-input value does.
    const Case cases[] = {
        {"zero", '0', 0},           {"nine", '9', 9},          {"upper A", 'A', 10},     {"upper F", 'F', 15},
        {"lower a", 'a', 10},       {"lower f", 'f', 15},      {"below 0", '/', -1},     {"after 9", ':', -1},
        {"before A", '@', -1},      {"upper G", 'G', -1},      {"before a", '`', -1},    {"lower g", 'g', -1},
        {"end of input", -1, -1},   {"signed high byte", static_cast<char>(0xE6), -1}, {"high byte", 0xE6, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GrHexDigitValue(c.c), c.value);
    }
    // Checked while compiling: the build breaks if the function stops being constexpr.
    static_assert(GrHexDigitValue('c') == 12, "usable in constant expressions");
}

// The directory keeps its final separator or drive colon and the extension keeps its dot, so
// directory, base and extension joined together give the path again.
struct SplitCase {
    const char* name;
    const char* path;
    const char* directory;
    const char* base;
    const char* extension;
};

// The extension starts at the last dot after the directory, so the dot in dir.x/file does not
// count. A colon ends the directory when no separator follows it.
const SplitCase kSplitCases[] = {
    {"windows path", "c:\\work\\blink.ihx", "c:\\work\\", "blink", ".ihx"},
    {"posix path", "/tmp/x/start.dbr", "/tmp/x/", "start", ".dbr"},
    {"mixed separators", "c:/a\\b/c.d", "c:/a\\b/", "c", ".d"},
    {"name only", "blink.ihx", "", "blink", ".ihx"},
    {"no extension", "dir.x/file", "dir.x/", "file", ""},
    {"last dot starts the extension", "a.b.c", "", "a.b", ".c"},
    {"drive without directory", "c:file.txt", "c:", "file", ".txt"},
    {"trailing separator", "/tmp/", "/tmp/", "", ""},
    {"dot at the end", "name.", "", "name", "."},
    {"empty path", "", "", "", ""},
};

TEST(GrSplitPath, DirectoryNameAndExtension)
{
    for (const SplitCase& c : kSplitCases) {
        SCOPED_TRACE(c.name);
        // Both outputs start with old text, so a part that is absent must be cleared and not
        // merely left alone.
        std::string directory = "old";
        std::string extension = "old";
        EXPECT_EQ(GrSplitPath(c.path, directory, extension), c.base);
        EXPECT_EQ(directory, c.directory);
        EXPECT_EQ(extension, c.extension);
    }
}

TEST(GrSplitPath, LongNamesHaveNoLimit)
{
    // The directory mixes both separators and each part is 300 characters or more, so a fixed-size
    // path buffer anywhere in the function would cut something off.
    std::string longDirectory = "/" + std::string(300, 'd') + "\\";
    std::string longName(400, 'n');
    std::string directory;
    std::string extension;
    EXPECT_EQ(GrSplitPath(longDirectory + longName + "." + std::string(300, 'e'), directory, extension), longName);
    EXPECT_EQ(directory, longDirectory);
    EXPECT_EQ(extension, "." + std::string(300, 'e'));
}

TEST(GrFileExists, ConcatenatesDirectoryAndName)
{
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("grhelpers_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    fs::create_directories(dir / "sub");
    // The temporary stream closes at the end of this statement, so the file is complete on disk
    // before the first query.
    std::ofstream(dir / "present.dbr") << "REM\n";
    // The separator is added here because GrFileExists joins its two arguments as they are.
    std::string directory = dir.string() + "/";
    EXPECT_TRUE(GrFileExists(directory, "present.dbr"));
    EXPECT_FALSE(GrFileExists(directory, "absent.dbr"));
    EXPECT_FALSE(GrFileExists(directory, "sub"));  // a folder is no file to open
    EXPECT_TRUE(GrFileExists("", (dir / "present.dbr").string()));
    fs::remove_all(dir);
}

}  // namespace
