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
