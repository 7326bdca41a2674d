// LOAD as a command: its arguments, the recent-file list, and the file dialog of LOAD without a file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "LoadSaveFixture.h"
#include "grlib/GrErrors.h"

namespace {

class LoadCommandTest : public LoadSaveFixture {};

TEST_F(LoadCommandTest, LoadArgumentsAndRecentFiles)
{
    const std::string hex = WriteFile("p.hex", ":0100100001EE\n");
    const std::string bin = WriteFile("p.BIN", std::string("\x11\x22\x33", 3));
    struct Case {
        const char* name;
        std::string line;
        int result;
        size_t recentFiles;
    };
    const Case cases[] = {
        {"hex file", "LOAD \"" + hex + "\"", 0, 1},
        {"short name L", "L \"" + hex + "\"", 0, 1},
        {"binary needs an offset", "LOAD \"" + bin + "\"", GrError::OperandMissing, 0},
        {"binary at an offset", "LOAD \"" + bin + "\" 200", 0, 0},
        {"hex loaded as binary", "LOAD \"" + hex + "\" 300 B", 0, 0},
        {"missing file", "LOAD \"" + Path("none.hex") + "\"", GrError::CannotOpenFile, 0},
        {"text after the options", "LOAD \"" + hex + "\" 0 B X", GrError::ExtraCharacters, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui.recentFiles.clear();
        EXPECT_EQ(Run(c.line), c.result);
        EXPECT_EQ(ui.recentFiles.size(), c.recentFiles);
    }
    EXPECT_EQ(Memory(0x200, 3), (std::vector<uint8_t>{0x11, 0x22, 0x33}));
    EXPECT_EQ(Memory(0x300, 4), (std::vector<uint8_t>{':', '0', '1', '0'}));
}

TEST_F(LoadCommandTest, LoadWithoutArgumentsAsksForTheFileAndIssuesLoad)
{
    ui.fileDialogAnswer = WriteFile("asked.hex", ":010040007748\n");
    EXPECT_EQ(Run("LOAD"), 0);
    ASSERT_EQ(ui.fileDialogs.size(), 1u);
    EXPECT_EQ(ui.fileDialogs[0].specName, "LoadSpec");
    EXPECT_EQ(ui.fileDialogs[0].title, "LOAD");
    EXPECT_EQ(Memory(0x40, 1), std::vector<uint8_t>{0x77});
}

TEST_F(LoadCommandTest, LoadedFileIsRememberedForTheNextLoadDialog)
{
    const std::string hex = WriteFile("kept.hex", ":0100100001EE\n");
    EXPECT_EQ(Run("LOAD \"" + hex + "\""), 0);
    EXPECT_EQ(services->FileDialogs().Spec("LoadSpec").PathName(), hex);
    // A file that cannot be opened leaves the memory as it was.
    EXPECT_EQ(Run("LOAD \"" + Path("none.hex") + "\""), GrError::CannotOpenFile);
    EXPECT_EQ(services->FileDialogs().Spec("LoadSpec").PathName(), hex);
    // The dialog of LOAD without a file starts from that memory.
    ui.fileDialogAnswer = hex;
    EXPECT_EQ(Run("LOAD"), 0);
    ASSERT_EQ(ui.fileDialogs.size(), 1u);
    EXPECT_EQ(ui.fileDialogs[0].spec, &services->FileDialogs().Spec("LoadSpec"));
}

// LOAD makes the file's folder current; a name typed relative to the folder before, with a folder
// part, must still find the debug file's companion image.
TEST_F(LoadCommandTest, RelativeNameWithAFolderPartFindsTheCompanionFile)
{
    std::filesystem::create_directories(Path("sub"));
    WriteFile("sub/c.dbg", "IMAGECRAFT DEBUG FORMAT\nCPU 8051\n");
    WriteFile("sub/c.hex", ":01005000426D\n");
    std::filesystem::current_path(folder);
    EXPECT_EQ(Run("LOAD sub/c.dbg"), 0) << (ui.errorBoxes.empty() ? "" : ui.errorBoxes[0]);
    EXPECT_EQ(Memory(0x50, 1), std::vector<uint8_t>{0x42});
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(Path("sub")));
}

}  // namespace

namespace {

// A command file typed with its folder, from another folder: the names in it that are not in the
// current folder are found beside it, as when File > Play had made its folder current.
TEST_F(LoadCommandTest, NamesInAPlayedFileAreFoundBesideIt)
{
    std::filesystem::create_directories(Path("elsewhere"));
    std::filesystem::create_directories(Path("program/parts"));
    WriteFile("program/prog.hex", ":01006000118E\n");
    WriteFile("program/prog.dbr", "LOAD prog.hex\n");
    WriteFile("program/nested.dbr", "PLAY parts/inner.dbr\n");
    WriteFile("program/parts/inner.dbr", "LOAD second.hex\n");
    WriteFile("program/parts/second.hex", ":01006100227C\n");
    WriteFile("program/local.dbr", "LOAD here.hex\n");
    WriteFile("program/here.hex", ":01006200336A\n");
    WriteFile("elsewhere/here.hex", ":010062004459\n");
    struct Case {
        const char* name;
        std::string line;
        uint32_t address;
        uint8_t byte;
    };
    const Case cases[] = {
        {"LOAD of a name beside the file", "PLAY \"" + Path("program/prog.dbr") + "\"", 0x60, 0x11},
        {"nested PLAY and its LOAD beside the inner file", "PLAY \"" + Path("program/nested.dbr") + "\"", 0x61, 0x22},
        {"the current folder's file comes first", "PLAY \"" + Path("program/local.dbr") + "\"", 0x62, 0x44},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::current_path(Path("elsewhere"));
        ui.errorBoxes.clear();
        EXPECT_EQ(Run(c.line), 0);
        EXPECT_TRUE(ui.errorBoxes.empty()) << ui.errorBoxes.front();
        EXPECT_EQ(Memory(c.address, 1), std::vector<uint8_t>{c.byte});
    }
}

// A played file whose LOAD fails says in the Data pane that the target does not hold the program
// whose symbols it gave, and is no longer the program loaded last: played again once the image is
// there, it clears what the failed play left before it defines the program again.
TEST_F(LoadCommandTest, APlayedFileWhoseLoadFailsSaysWhatIsLoaded)
{
    const std::string dbr = WriteFile("next.dbr", "LASTFILELOADED\nDEFINE counter 40\nLOAD next.hex\n");
    std::filesystem::current_path(folder);
    EXPECT_EQ(Run("PLAY next.dbr"), 0);
    ASSERT_EQ(ui.errorBoxes.size(), 1u);
    EXPECT_NE(ui.errorBoxes[0].find("next.hex"), std::string::npos) << ui.errorBoxes[0];
    const GrTextLines& data = frame->DataText();
    ASSERT_GT(data.GetLineCount(), 0);
    EXPECT_EQ(data.GetLine(data.GetLineCount() - 1),
              "next.hex did not load: the program in the target is not the one whose symbols and line "
              "information next.dbr gave.");
    std::string lastPath;
    int64_t lastTime = 0;
    services->LastFileLoaded(lastPath, lastTime);
    EXPECT_EQ(lastPath, "");

    // The image comes; the file plays through and is the program loaded last.
    WriteFile("next.hex", ":01007000553A\n");
    ui.errorBoxes.clear();
    EXPECT_EQ(Run("PLAY next.dbr"), 0);
    EXPECT_TRUE(ui.errorBoxes.empty()) << ui.errorBoxes.front();
    EXPECT_EQ(Memory(0x70, 1), std::vector<uint8_t>{0x55});
    services->LastFileLoaded(lastPath, lastTime);
    EXPECT_EQ(lastPath, std::filesystem::absolute(dbr).string());
    // A LOAD typed by the user that fails is reported by its box alone.
    const int lines = data.GetLineCount();
    EXPECT_EQ(Run("LOAD none.hex"), GrError::CannotOpenFile);
    EXPECT_EQ(data.GetLineCount(), lines);
}

// Only a file that gave symbols or line information is said to have given them: a played file
// that only loads is reported by the error box alone; a file that gave them and played another
// whose LOAD failed is the one named.
TEST_F(LoadCommandTest, AFailedLoadNamesOnlyAFileThatGaveSymbolsOrLines)
{
    WriteFile("plain.dbr", "LOAD none.hex\n");
    WriteFile("lines.dbr", "FILE main.c\nLINE 3 10\nENDFILE\nLOAD none.hex\n");
    WriteFile("outer.dbr", "DEFINE counter 40\nPLAY inner.dbr\n");
    WriteFile("inner.dbr", "LOAD none.hex\n");
    WriteFile("given.hex", "0 early 1234H\n:0100\n");   // defines a symbol, then a bad record
    WriteFile("loadsgiven.dbr", "LOAD given.hex\n");
    struct Case {
        const char* name;
        const char* line;
        const char* said;  // the Data pane's line, or null for none
    };
    const Case cases[] = {
        {"a file that only loads", "PLAY plain.dbr", nullptr},
        {"a file that gave line information", "PLAY lines.dbr",
         "none.hex did not load: the program in the target is not the one whose symbols and line "
         "information lines.dbr gave."},
        {"the outer file gave the symbols", "PLAY outer.dbr",
         "none.hex did not load: the program in the target is not the one whose symbols and line "
         "information outer.dbr gave."},
        {"what the failed load defined is no file's", "PLAY loadsgiven.dbr", nullptr},
    };
    std::filesystem::current_path(folder);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui.errorBoxes.clear();
        frame->DataText().Clear();
        Run(c.line);
        // The failed LOAD's box says what went wrong in every case.
        EXPECT_EQ(ui.errorBoxes.size(), 1u);
        const GrTextLines& data = frame->DataText();
        std::vector<std::string> said;
        for (int i = 0; i < data.GetLineCount(); ++i) {
            if (!data.GetLine(i).empty())
                said.push_back(data.GetLine(i));
        }
        if (c.said)
            EXPECT_EQ(said, std::vector<std::string>{c.said});
        else
            EXPECT_TRUE(said.empty()) << said.front();
    }
}

}  // namespace
