/*
 * Checks how DSourceManager turns file, function and line commands into tables that lead from an
 * address to its source place and back. The tests build the tables with BeginFile, BeginFunction,
 * AddLine and the End calls, then ask by name, address or line number. The order of the commands
 * matters, because functions and lines go to the file begun last. Files and functions are numbered
 * from 0 in the order they are first begun, which is where the expected indexes come from. The
 * fixtures change process-wide settings in SetUp and put them back in TearDown.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "debugger/symbols/DSourceManager.h"
#include "debugger/symbols/DSymbolTable.h"
#include "debugger/symbols/DTypeTable.h"
#include "debugger/core/DDataInfo.h"
#include "grlib/GrErrors.h"
#include "grlib/GrProfileStore.h"

namespace {

MappedAddress At(uint32_t page, uint32_t address)
{
    return MappedAddress(page, address);
}

// Pages 1 and 2 share the banked window 8000-FFFF; below it every page reads as 0.
class BankedAddresses : public ::testing::Test {
protected:
    void SetUp() override { MappedAddress::SetMappedRange(0x8000, 0xFFFF); }
    // The range is a static setting and would outlive the fixture, so later tests would see banked
    // addresses without this reset.
    void TearDown() override { MappedAddress::SetMappedRange(0, 0); }
};

TEST(DSourceManager, FilesAreFoundByNameWithFolderAndExtensionOnlyWhenBothHaveOne)
{
    DSourceManager sources;
    ASSERT_EQ(sources.BeginFile("c:\\src\\main.c", false, MappedAddress()), 0);
    ASSERT_EQ(sources.BeginFile("/home/dev/fw/util.c", false, MappedAddress()), 0);
    ASSERT_EQ(sources.FileCount(), 2);

    struct FindCase {
        const char* name;
        const char* path;
        int file;
    };
    // A part missing on one side is not compared: "main" finds c:\src\main.c, but main.h does not,
    // because both names have an extension and the two differ. Letter case and the direction of
    // the slashes make no difference in these cases.
    const FindCase cases[] = {
        {"bare name", "main", 0},
        {"other case", "MAIN.C", 0},
        {"forward slashes for a Windows folder", "C:/SRC/main.c", 0},
        {"other folder", "d:\\other\\main.c", -1},
        {"other extension", "main.h", -1},
        {"POSIX path", "/home/dev/fw/util.c", 1},
        {"POSIX folder with backslashes", "\\home\\dev\\fw\\util", 1},
        {"unknown", "startup.a51", -1},
        {"empty", "", -1},
    };
    for (const FindCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sources.FindFile(c.path), c.file);
    }
    EXPECT_EQ(sources.FileName(0), "main.c");
    EXPECT_EQ(sources.FileBaseName(1), "util");
    EXPECT_EQ(sources.FullPath(0), "c:\\src\\main.c");
    // Only files 0 and 1 exist; an index past the end gives an empty name.
    EXPECT_EQ(sources.FileName(2), "");
}

TEST(DSourceManager, SecondFileOfTheSameNameIsTheFirstCompletedNotReplaced)
{
    DSourceManager sources;
    ASSERT_EQ(sources.BeginFile("main", false, MappedAddress()), 0);
    // The first name had neither folder nor extension, so this one matches it and fills in both.
    ASSERT_EQ(sources.BeginFile("c:\\src\\main.c", false, MappedAddress()), 0);
    // Even a different extension opens no second record here: the file keeps .c and takes only the
    // address, which becomes its low end.
    ASSERT_EQ(sources.BeginFile("main.h", true, At(0, 0x1000)), 0);
    ASSERT_EQ(sources.FileCount(), 1);
    SourceFileRecord file;
    ASSERT_TRUE(sources.GetFile(0, file));
    EXPECT_EQ(file.directory, "c:\\src\\");
    EXPECT_EQ(file.extension, ".c");
    EXPECT_EQ(file.low, At(0, 0x1000));
    EXPECT_EQ(sources.FileBaseAddress(), At(0, 0x1000));
    EXPECT_EQ(sources.CurrentFile(), 0);
}

TEST(DSourceManager, CommandsWithoutTheirFileOrFunctionFail)
{
    DSourceManager sources;
    EXPECT_EQ(sources.BeginFunction("main", true, false, MappedAddress()), GrError::NoFileSpecified);
    EXPECT_EQ(sources.AddLine(1, At(0, 0x100)), GrError::NoFileSpecified);
    EXPECT_EQ(sources.EndFile(false, MappedAddress()), GrError::NoFileSpecified);
    // The file is checked before the function: without a file even EndFunction reports the missing
    // file, and it reports the missing function only once main.c has been begun.
    EXPECT_EQ(sources.EndFunction(false, MappedAddress()), GrError::NoFileSpecified);
    ASSERT_EQ(sources.BeginFile("main.c", false, MappedAddress()), 0);
    EXPECT_EQ(sources.EndFunction(false, MappedAddress()), GrError::NoFunctionSpecified);
    // The refused commands must have left nothing behind in the tables.
    EXPECT_EQ(sources.LineCount(), 0);
    EXPECT_EQ(sources.FunctionCount(), 0);
}

TEST_F(BankedAddresses, LinesMapToAddressesAndBackOnEveryPage)
{
    DSourceManager sources;
    ASSERT_EQ(sources.BeginFile("main.c", false, MappedAddress()), 0);
    ASSERT_EQ(sources.AddLine(10, At(0, 0x0100)), 0);
    ASSERT_EQ(sources.AddLine(11, At(0, 0x0108)), 0);
    ASSERT_EQ(sources.BeginFile("bank1.c", false, MappedAddress()), 0);
    ASSERT_EQ(sources.AddLine(3, At(1, 0x8010)), 0);
    ASSERT_EQ(sources.AddLine(4, At(1, 0x8020)), 0);
    ASSERT_EQ(sources.BeginFile("bank2.c", false, MappedAddress()), 0);
    // Entered out of order: the table keeps page and address order.
    ASSERT_EQ(sources.AddLine(7, At(2, 0x8018)), 0);
    ASSERT_EQ(sources.AddLine(6, At(2, 0x8000)), 0);
    // The page of an address below the window is no part of it.
    ASSERT_EQ(sources.AddLine(1, At(2, 0x0200)), 0);

    struct LineCase {
        const char* name;
        MappedAddress address;
        int distance;  // or the error
        int lineNumber;
        int file;
    };
    const LineCase cases[] = {
        {"exact, unmapped", At(0, 0x0100), 0, 10, 0},
        {"between two lines", At(0, 0x0104), 4, 10, 0},
        {"unmapped address given a page", At(5, 0x010A), 2, 11, 0},
        {"below every line", At(0, 0x0080), GrError::NoSuchLine, 0, -1},
        {"page 1 exact", At(1, 0x8020), 0, 4, 1},
        {"page 1 between", At(1, 0x8011), 1, 3, 1},
        {"page 2, same address as page 1's line", At(2, 0x8010), 0x10, 6, 2},
        {"page 2 above its last line", At(2, 0x9000), 0x9000 - 0x8018, 7, 2},
        {"page 1 below its first line", At(1, 0x8000), GrError::NoSuchLine, 0, -1},
        {"page 3 has no lines", At(3, 0x8010), GrError::NoSuchLine, 0, -1},
        {"unmapped line of the last file", At(0, 0x0200), 0, 1, 2},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        LineNumberRecord line;
        // The result is the distance in bytes from the nearest line at or below the address, or a
        // negative error, so the record is looked at only for 0 or more.
        const int distance = sources.FindLine(c.address, line);
        EXPECT_EQ(distance, c.distance);
        if (distance >= 0) {
            EXPECT_EQ(line.lineNumber, c.lineNumber);
            EXPECT_EQ(line.file, c.file);
        }
        // An address past a file's last line, such as 9000 on page 2, still finds a line but need
        // not lie in the file's range, so the file is asked for only on exact hits.
        if (distance == 0) {
            EXPECT_EQ(sources.FileContaining(c.address), c.file);
        }
    }

    // And back: the lines of a file in line order with their addresses.
    struct NextCase {
        int file;
        std::vector<int> lineNumbers;
        std::vector<MappedAddress> addresses;
    };
    const NextCase files[] = {
        {0, {10, 11}, {At(0, 0x100), At(0, 0x108)}},
        {1, {3, 4}, {At(1, 0x8010), At(1, 0x8020)}},
        {2, {1, 6, 7}, {At(0, 0x200), At(2, 0x8000), At(2, 0x8018)}},
    };
    for (const NextCase& c : files) {
        SCOPED_TRACE(c.file);
        std::vector<int> numbers;
        std::vector<MappedAddress> addresses;
        MappedAddress address;
        // Each call asks for the line after the number given, so starting at 0 yields the first
        // one; the negative error after the last line ends the loop.
        for (int n = sources.FindNextLine(c.file, 0, address); n > 0; n = sources.FindNextLine(c.file, n, address)) {
            numbers.push_back(n);
            addresses.push_back(address);
        }
        EXPECT_EQ(numbers, c.lineNumbers);
        EXPECT_EQ(addresses, c.addresses);
    }
    MappedAddress unused;
    EXPECT_EQ(sources.FindNextLine(3, 0, unused), GrError::NoSuchLine);
}

TEST(DSourceManager, SameAddressTwiceKeepsTheLaterLine)
{
    DSourceManager sources;
    ASSERT_EQ(sources.BeginFile("main.c", false, MappedAddress()), 0);
    ASSERT_EQ(sources.AddLine(5, At(0, 0x120)), 0);
    ASSERT_EQ(sources.AddLine(6, At(0, 0x120)), 0);
    ASSERT_EQ(sources.LineCount(), 1);
    LineNumberRecord line;
    ASSERT_EQ(sources.FindLine(At(0, 0x120), line), 0);
    EXPECT_EQ(line.lineNumber, 6);
}

TEST(DSourceManager, FunctionsAreFoundByFileAndScope)
{
    DSourceManager sources;
    ASSERT_EQ(sources.BeginFile("main.c", false, MappedAddress()), 0);
    // The second argument makes the function global and the third says that an address is given.
    // The name delay is static in both files, so it exists twice, as functions 1 and 3.
    ASSERT_EQ(sources.BeginFunction("main", true, true, At(0, 0x100)), 0);
    ASSERT_EQ(sources.EndFunction(true, At(0, 0x140)), 0);
    ASSERT_EQ(sources.BeginFunction("delay", false, true, At(0, 0x141)), 0);
    ASSERT_EQ(sources.EndFunction(true, At(0, 0x150)), 0);
    ASSERT_EQ(sources.BeginFile("util.c", false, MappedAddress()), 0);
    ASSERT_EQ(sources.BeginFunction("init", true, true, At(0, 0x200)), 0);
    ASSERT_EQ(sources.EndFunction(true, At(0, 0x220)), 0);
    ASSERT_EQ(sources.BeginFunction("delay", false, true, At(0, 0x221)), 0);
    ASSERT_EQ(sources.EndFunction(true, At(0, 0x230)), 0);
    // A second FUNCTION of the same file continues the function.
    ASSERT_EQ(sources.BeginFunction("init", true, true, At(0, 0x1F0)), 0);
    // The repeated init has added no fifth record. As checked below, it moves the function's low
    // end from 200 down to 1F0 and leaves the high end at 220.
    ASSERT_EQ(sources.FunctionCount(), 4);

    struct FunctionCase {
        const char* name;
        int currentFile;
        const char* function;
        int file;
        int found;
    };
    // With a file given, only that file is searched. With -1 the search covers the functions of
    // the current file and the globals of the others, so a static is found only while its own file
    // is current.
    const FunctionCase cases[] = {
        {"in the requested file", 0, "delay", 1, 3},
        {"not in the requested file", 0, "init", 0, -1},
        {"static of the current file", 0, "delay", -1, 1},
        {"static of the other file", 1, "delay", -1, 3},
        {"global of another file", 0, "init", -1, 2},
        {"static of another file only", -1, "delay", -1, -1},
        {"names ignore case under style 0", 1, "INIT", -1, 2},
    };
    for (const FunctionCase& c : cases) {
        SCOPED_TRACE(c.name);
        sources.SetCurrentFile(c.currentFile);
        EXPECT_EQ(sources.FindFunction(c.function, c.file), c.found);
    }

    SourceFunctionRecord init;
    ASSERT_TRUE(sources.GetFunction(2, init));
    EXPECT_EQ(init.low, At(0, 0x1F0));
    EXPECT_EQ(init.high, At(0, 0x220));
    SourceFileRecord util;
    ASSERT_TRUE(sources.GetFile(1, util));
    // The file's range grows with its functions: the low end comes from the repeated init, the
    // high end from the end of delay.
    EXPECT_EQ(util.low, At(0, 0x1F0));
    EXPECT_EQ(util.high, At(0, 0x230));

    EXPECT_EQ(sources.FunctionContaining(At(0, 0x145)), 1);
    // The end address still belongs to the function: 230 is in delay, 231 is in nothing.
    EXPECT_EQ(sources.FunctionContaining(At(0, 0x230)), 3);
    EXPECT_EQ(sources.FunctionContaining(At(0, 0x231)), -1);
    EXPECT_EQ(sources.FileContaining(At(0, 0x150)), 0);
    EXPECT_EQ(sources.FileContaining(At(0, 0x300)), -1);
}

TEST_F(BankedAddresses, FunctionInTheWindowHoldsOnlyAddressesOfItsPage)
{
    DSourceManager sources;
    ASSERT_EQ(sources.BeginFile("bank1.c", false, MappedAddress()), 0);
    ASSERT_EQ(sources.BeginFunction("isr", true, true, At(1, 0x8000)), 0);
    ASSERT_EQ(sources.EndFunction(true, At(1, 0x8040)), 0);
    EXPECT_EQ(sources.FunctionContaining(At(1, 0x8020)), 0);
    // The same address on page 2 is different memory inside the window, so isr must not claim it.
    EXPECT_EQ(sources.FunctionContaining(At(2, 0x8020)), -1);
}

// Two files with one function each, and gaps between the ranges: main covers 100 to 17F, init
// covers 200 to 23F, and util.c runs on to 2FF. Address 280 is therefore in a file but in no
// function, and 900 is in neither.
class ScopeAfterStop : public ::testing::Test {
protected:
    GrMemoryProfileStore profile;
    DSourceManager sources;

    void SetUp() override
    {
        // Has to be in place before a test body creates its symbol table, because the table takes
        // its symbol style from the current store.
        GrProfileStore::SetCurrent(&profile);
        ASSERT_EQ(sources.BeginFile("c:\\fw\\main.c", false, MappedAddress()), 0);
        ASSERT_EQ(sources.BeginFunction("main", true, true, At(0, 0x100)), 0);
        ASSERT_EQ(sources.AddLine(12, At(0, 0x100)), 0);
        ASSERT_EQ(sources.EndFunction(true, At(0, 0x17F)), 0);
        ASSERT_EQ(sources.BeginFile("c:\\fw\\util.c", false, MappedAddress()), 0);
        ASSERT_EQ(sources.BeginFunction("init", true, true, At(0, 0x200)), 0);
        ASSERT_EQ(sources.AddLine(4, At(0, 0x200)), 0);
        ASSERT_EQ(sources.AddLine(5, At(0, 0x210)), 0);
        ASSERT_EQ(sources.EndFunction(true, At(0, 0x23F)), 0);
        ASSERT_EQ(sources.EndFile(true, At(0, 0x2FF)), 0);
    }
    // The store is registered by pointer, so it is taken back before the member it points to is
    // destroyed.
    void TearDown() override { GrProfileStore::SetCurrent(nullptr); }
};

TEST_F(ScopeAfterStop, StopInAFunctionOfAnotherFileMakesFileAndFunctionCurrent)
{
    // Starting in main of main.c means that both file and function have to change for the checks
    // to pass.
    sources.SetCurrentFile(0);
    sources.SetCurrentFunction(0);
    sources.SetScopeFromAddress(At(0, 0x210));
    EXPECT_EQ(sources.CurrentFile(), 1);
    EXPECT_EQ(sources.CurrentFunction(), 1);
    EXPECT_EQ(sources.ScopeText(), "Scope: init in util.c");

    // Outside every function but inside a file: the file alone.
    sources.SetScopeFromAddress(At(0, 0x280));
    EXPECT_EQ(sources.CurrentFile(), 1);
    EXPECT_EQ(sources.CurrentFunction(), -1);
    EXPECT_EQ(sources.ScopeText(), "Scope: util.c");

    // Outside every range the file must be dropped too, not kept from the stop before.
    sources.SetScopeFromAddress(At(0, 0x900));
    EXPECT_EQ(sources.CurrentFile(), -1);
    EXPECT_EQ(sources.ScopeText(), "Scope: (global)");
}

TEST_F(ScopeAfterStop, LocalsOfTheStoppedFunctionAreFoundByTheSymbolTable)
{
    DDataInfo dataInfo(false, "SP", false);
    DTypeTable types(dataInfo);
    DSymbolTable symbols(dataInfo, types);
    symbols.SetSourceScopes(&sources);
    TypedValue local;
    local.value = At(0, 0x30);
    // The name's parts put the symbol into function init of util.c; they are resolved through the
    // source manager, so SetSourceScopes has to come first.
    ASSERT_EQ(symbols.Define("util#init#count", false, true, local), 0);

    // From main.c the plain name count can reach the local only if the next call really moves the
    // scope to init.
    sources.SetCurrentFile(0);
    sources.SetScopeFromAddress(At(0, 0x204));
    TypedValue request;
    request.scopeKind = TypedValue::kAnyScope;
    ASSERT_GE(symbols.Find("count", request), 0);
    // Find writes the scope of the symbol it found into the request, replacing kAnyScope, and
    // IsInScope then judges by that.
    EXPECT_EQ(request.scopeKind, TypedValue::kFunction);
    EXPECT_TRUE(sources.IsInScope(request));

    // Address 120 lies in main, so the local of init found before is out of scope.
    sources.SetScopeFromAddress(At(0, 0x120));
    EXPECT_FALSE(sources.IsInScope(request));
}

TEST_F(ScopeAfterStop, ClearRemovesLocalsAndKeepsGlobals)
{
    DDataInfo dataInfo(false, "SP", false);
    DTypeTable types(dataInfo);
    DSymbolTable symbols(dataInfo, types);
    symbols.SetSourceScopes(&sources);
    // Clear is called on the source manager but has to remove symbols as well, and it reaches them
    // through the current symbol table.
    SetCurrentSymbolTable(&symbols);
    TypedValue value;
    value.value = At(0, 0x30);
    ASSERT_EQ(symbols.Define("util#init#count", false, true, value), 0);
    ASSERT_EQ(symbols.Define("ticks", false, true, value), 0);
    int changes = 0;
    // Registered after the files are begun, so the count covers Clear alone, which must report
    // once for the whole list.
    sources.SetFileListChanged([&changes] { ++changes; });

    sources.Clear();
    // The table is local to this test, so the global pointer to it is withdrawn before it goes
    // away.
    SetCurrentSymbolTable(nullptr);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(sources.FileCount(), 0);
    EXPECT_EQ(sources.FunctionCount(), 0);
    EXPECT_EQ(sources.LineCount(), 0);
    EXPECT_EQ(sources.CurrentFile(), -1);
    ASSERT_EQ(symbols.Count(), 1);
    // The name was defined as "ticks": under style 0 names are stored in upper case.
    EXPECT_EQ(symbols.Symbol(0)->name, "TICKS");
}

}  // namespace
