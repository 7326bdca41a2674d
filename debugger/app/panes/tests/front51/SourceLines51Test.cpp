// The source pane's line store over the 8051 front end's disassembler: mixed source and 8051 code.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "debugger/app/frame/CMainFrame.h"
#include "debugger/core/HeadlessFrameUi.h"
#include "debugger/app/frame/CDebrixApp.h"
#include "debugger/symbols/DSourceManager.h"
#include "debugger/target/DFakeComm.h"
#include "debugger/target/DModel.h"
#include "front51/Debrix51App.h"
#include "grlib/GrProfileStore.h"
#include "platform/Clock.h"

namespace {

// Drives a frame without windows over the 8051 model and a fake target interface, and checks what
// source commands leave in the line store and the source manager. SetUp builds from the bottom up:
// profile store, target model, interface, services, frame, and last the 8051 commands added to the
// frame's table; TearDown takes the frame down before the model and the model before the
// interface. Tests feed command lines to the frame, typed or played from a file, then read rows,
// status text and records back. Errors the frame reports are collected so that a test can require
// that there were none.
class SourceLines51 : public ::testing::Test {
protected:
    GrMemoryProfileStore profile;
    std::vector<std::string> errors;
    // The second callback writes to the list declared above it; members are destroyed in reverse
    // order, so the list outlives the callback.
    HeadlessFrameUi ui{[](const std::string&) {}, [this](const std::string& text) { errors.push_back(text); }};
    CDebrix51App app;
    std::unique_ptr<DFakeComm> comm;
    std::unique_ptr<CLibraryApp> services;
    std::unique_ptr<CMainFrame> frame;
    std::filesystem::path folder;
    std::filesystem::path source;

    void SetUp() override
    {
        GrProfileStore::SetCurrent(&profile);
        ASSERT_EQ(app.MakeTargetModel(), 0);
        comm = std::make_unique<DFakeComm>(DModel::Model().ProcessorType());
        ASSERT_EQ(comm->Open(ui), 0);
        // The model gets a plain pointer while the fixture keeps ownership, so the interface has
        // to stay alive until DModel::Kill has run.
        DModel::SetCommInterface(comm.get());
        services = std::make_unique<CLibraryApp>();
        frame = std::make_unique<CMainFrame>(ui, *services, platform::TheSystemClock());
        ASSERT_EQ(app.AddTargetCommands(frame->CommandTable()), 0);
        // A folder of this process's own: the tests of this fixture run side by side as processes.
        folder = std::filesystem::temp_directory_path() / ("debrix-source51-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        source = folder / "debrix-source51-blink.c";
        // Binary mode keeps the line ends as written. The unnamed stream closes at the end of the
        // statement, so the file is complete before a command opens it.
        std::ofstream(source, std::ios::binary) << "void main(void)\n{\n\tP1 = 0x55;\n\tfor (;;)\n\t\t;\n}\n";
    }
    void TearDown() override
    {
        frame.reset();
        DModel::Kill();
        comm.reset();
        GrProfileStore::SetCurrent(nullptr);
        std::filesystem::remove_all(folder);
    }
    int Run(const std::string& line) { return frame->InterpretCommand(line.c_str()); }
};

TEST_F(SourceLines51, MixedModeShowsTheInstructionsOfEachLine)
{
    // Byte columns run to the 8051 disassembler's longest read (4). MOV P1,#55H at 0000, then SJMP to itself at 0003; a NOP follows.
    const uint8_t code[] = {0x75, 0x90, 0x55, 0x80, 0xFE, 0x00};
    ASSERT_EQ(comm->WriteMemory(MappedAddress(0, 0), code, sizeof code), 0);
    for (const std::string& line : {"FILE \"" + source.generic_string() + "\"", std::string("FUNCTION main 0"),
                                   std::string("LINE 3 0"), std::string("LINE 4 3"), std::string("ENDFUNCTION 4"),
                                   std::string("ENDFILE")}) {
        ASSERT_EQ(Run(line), 0) << line;
    }
    DSourceLines& store = frame->SourceText();
    ASSERT_GE(store.SetPreferredMode(DSourceLines::kMixed, 0, 0), 0);
    ASSERT_EQ(store.ShowFile(0, 8), 0);
    std::vector<std::string> lines;
    // The second bound keeps a store that is too short from being read past its end; the
    // comparison below then shows which rows are absent.
    for (int i = 0; i < 7 && i < store.GetLineCount(); ++i)
        lines.push_back(store.GetLine(i));
    // Rows start with \x02 for a source line with an address and \x03 for an instruction; \x01
    // stands before the source text. The literals are split after \x02 and \x03 because a hex
    // escape swallows the digits that follow it. For 80 FE the offset of -2 counts from 0005,
    // hence the target 0003.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "     \x01  void main(void)",
                         "     \x01  {",
                         "\x02" "0000 \x01          P1 = 0x55;",
                         "\x03" "0000       759055   MOV     P1,#55",
                         "\x02" "0003 \x01          for (;;)",
                         "\x03" "0003       80FE     SJMP    0003",
                         "\x03" "0005       00       NOP     ",
                     }));
    EXPECT_EQ(store.StatusText(5), "Line 4+ in debrix-source51-blink.c");
    EXPECT_TRUE(errors.empty());
}

}  // namespace

namespace {

// The command file the debug-file converter writes for a small program (checked by hand against the
// converter's rules), played up to its program load: files, functions and lines land in the manager.
TEST_F(SourceLines51, ConvertedDebugFilePlaysIntoTheSourceManager)
{
    std::ifstream in(std::string(DEBRIX_SOURCE_DIR) + "/cdbconv/tests/data/oldformat.expected.dbr");
    ASSERT_TRUE(in) << "converter test data missing";
    const std::filesystem::path played = folder / "debrix-source51-played.dbr";
    {
        std::ofstream out(played);
        // Stops at the first line that begins with "LOAD ", which is read but not copied, or at
        // the end of the input; no program file is needed this way. The enclosing block closes the
        // output before it is played.
        for (std::string line; std::getline(in, line) && line.rfind("LOAD ", 0) != 0;)
            out << line << "\n";
    }
    ASSERT_EQ(Run("PLAY \"" + played.generic_string() + "\""), 0);
    std::filesystem::remove(played);
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(DModel::SourceManager().LineInfoText(),
              "File Information\n"
              "  0) main.c 0100 to 0120\n"
              "  1) util.c 01A0 to 01B0\n"
              "Function Information\n"
              "  0) main 0100 to 0120 in 0\n"
              "  1) helper 01A0 to 01B0 in 1\n"
              "Line Number Information (addr, line#, fileIndex)\n"
              "  0100 3 0\n"
              "  010A 4 0\n"
              "  01A0 7 1\n");
    SourceFunctionRecord helper;
    // Index 1 is helper, as in the listing above; its record must say that it is not global, which
    // the listing does not show.
    ASSERT_TRUE(DModel::SourceManager().GetFunction(1, helper));
    EXPECT_FALSE(helper.global);
}

}  // namespace
