// The source pane over a real program on the simulated 8051: records.c built by sdcc with its debug
// file converted by CDB2DBR, run to its `finish` function at the end of console.h. A stop keeps the
// program-counter line inside the pane in mixed mode, and the status bar names the line the marker
// is on, after a stop, after Goto Line and after a second program is played.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Sim51FrameSession.h"
#include "Sim51TestSupport.h"
#include "debugger/app/panes/DSourceLines.h"
#include "debugger/app/panes/DSourceViewModel.h"
#include "debugger/symbols/DSourceManager.h"
#include "debugger/target/DModel.h"
#include "debugger/target/DTargetRegs.h"

namespace {

using namespace sim51test;
namespace fs = std::filesystem;

// Programs of tests/data built with debug information and converted, side by side in one folder;
// "" when sdcc or CDB2DBR failed.
std::string BuildPrograms(const std::vector<std::string>& names)
{
    const std::string folder = MakeTempFolder("sourcepane");
    fs::copy_file(std::string(DEBRIX_TEST_DATA_DIR) + "/console.h", folder + "/console.h");
    for (const std::string& name : names) {
        fs::copy_file(std::string(DEBRIX_TEST_DATA_DIR) + "/" + name + ".c", folder + "/" + name + ".c");
        const std::string command = "cd '" + folder + "' && sdcc -mmcs51 --debug " + name + ".c >sdcc.log 2>&1 && '" +
                                    DEBRIX_BIN_DIR + "/CDB2DBR' " + name + ".cdb >cdb2dbr.log 2>&1";
        if (std::system(command.c_str()) != 0)
            return "";
    }
    return folder;
}

MappedAddress Pc()
{
    MappedAddress pc;
    DModel::Registers().GetExeAddress(pc);
    pc.Normalize();
    return pc;
}

class Sim51SourcePane : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!ToolExists("sdcc"))
            GTEST_SKIP() << "sdcc (package sdcc) is needed";
        m_folder = BuildPrograms({"records", "watched"});
        ASSERT_FALSE(m_folder.empty()) << "sdcc or CDB2DBR failed";
        m_session = std::make_unique<FrameSession>(m_folder);
        ASSERT_TRUE(m_session->ok) << m_session->errors;
        for (const char* line : {"PLAY records.dbr", "BREAKPOINT finish", "GO", "WAITFORSTOP 60"})
            ASSERT_EQ(Run(line), 0) << line << ": " << m_session->errors;
    }
    void TearDown() override
    {
        m_session.reset();
        if (!m_folder.empty())
            fs::remove_all(m_folder);
    }

    int Run(const std::string& line) { return m_session->Run(line); }
    DSourceViewModel& View() { return m_session->Frame().SourceView(); }
    DSourceLines& Store() { return m_session->Frame().SourceText(); }
    DSourceManager& Sources() { return DModel::SourceManager(); }
    // The whole lines of the pane (the last, partial one left out).
    bool InWindow(int line) { return line >= View().FirstLine() && line < View().FirstLine() + View().VisibleLines() - 1; }
    // "Line n in file" for the store line the program-counter marker is on.
    std::string MarkerLineText()
    {
        const DSourceViewModel::Markers markers = View().VisibleMarkers();
        return markers.pcLine < 0 ? "(no marker)" : Store().StatusText(markers.pcLine);
    }

    std::string m_folder;
    std::unique_ptr<FrameSession> m_session;
};

TEST_F(Sim51SourcePane, AStopNearTheEndOfAFileKeepsThePcLineInTheMixedPane)
{
    const MappedAddress pc = Pc();
    const int file = Sources().FileContaining(pc);
    ASSERT_GE(file, 0) << "finish lies in no file";
    // Every line of the stop's file before the stop is a place the pane may show when the stop comes.
    std::vector<MappedAddress> earlier;
    for (int i = 0; i < Sources().LineCount(); ++i) {
        LineNumberRecord record;
        ASSERT_TRUE(Sources().GetLine(i, record));
        if (record.file == file && record.address.Address() < pc.Address())
            earlier.push_back(record.address);
    }
    ASSERT_GT(earlier.size(), 5u);
    for (const int visibleLines : {6, 10, 14, 20}) {
        for (const MappedAddress& shown : earlier) {
            SCOPED_TRACE(std::to_string(visibleLines) + " lines, from " + shown.String(false));
            View().Resize(80, visibleLines);
            ASSERT_EQ(Run("MODE 2"), 0);
            ASSERT_EQ(Run("SOURCE " + shown.String(false)), 0);
            ASSERT_EQ(Run("MODE 1"), 0);
            // What a stop does.
            ASSERT_EQ(m_session->Frame().RefreshSourceView(), 0);
            const DSourceViewModel::Markers markers = View().VisibleMarkers();
            ASSERT_GE(markers.pcLine, 0) << "no marker in the pane";
            EXPECT_TRUE(InWindow(markers.pcLine)) << "marker on line " << markers.pcLine << ", top " << View().FirstLine();
            EXPECT_FALSE(markers.pcShifted) << "mixed mode shows the instruction itself";
        }
    }
}

TEST_F(Sim51SourcePane, AStepFromAnEarlierPlaceShowsThePcLineInTheMixedPane)
{
    // The user's steps: the pane shows an earlier part of the file, mixed mode, one instruction.
    View().Resize(80, 12);
    const MappedAddress pc = Pc();
    const int file = Sources().FileContaining(pc);
    LineNumberRecord first;
    for (int i = 0; i < Sources().LineCount() && first.file != file; ++i)
        ASSERT_TRUE(Sources().GetLine(i, first));
    ASSERT_EQ(first.file, file);
    ASSERT_EQ(Run("SOURCE " + first.address.String(false)), 0);
    ASSERT_EQ(Run("MODE 1"), 0);
    ASSERT_EQ(Run("ISTEP"), 0) << m_session->errors;
    const DSourceViewModel::Markers markers = View().VisibleMarkers();
    ASSERT_GE(markers.pcLine, 0) << "no marker in the pane";
    EXPECT_TRUE(InWindow(markers.pcLine));
    MappedAddress shown;
    ASSERT_TRUE(Store().GetLineAddress(markers.pcLine, shown));
    EXPECT_EQ(shown, Pc());
}

TEST_F(Sim51SourcePane, TheStatusBarNamesTheLineOfTheStop)
{
    ASSERT_EQ(Run("MODE 2"), 0);
    ASSERT_EQ(m_session->Frame().RefreshSourceView(), 0);
    LineNumberRecord stop;
    ASSERT_EQ(Sources().FindLine(Pc(), stop), 0);
    const std::string stopText = "Line " + std::to_string(stop.lineNumber) + "  in " + Sources().FileName(stop.file);
    EXPECT_EQ(View().StatusText(), stopText);
    EXPECT_EQ(MarkerLineText(), stopText);

    // Goto Line: the line gone to, not the caret left by the stop.
    const int lineNumber = Store().Record(0)->lineNumber + 2;
    ASSERT_EQ(Run("LINE " + std::to_string(lineNumber)), 0) << m_session->errors;
    EXPECT_EQ(View().StatusText(), "Line " + std::to_string(lineNumber) + "  in " + Sources().FileName(stop.file));

    // Find: the line found.
    ASSERT_TRUE(View().FindString("void finish(void)", true, true));
    const auto* found = Store().Record(View().End().line);
    ASSERT_NE(found, nullptr);
    ASSERT_NE(found->lineNumber, lineNumber);
    EXPECT_EQ(View().StatusText(), "Line " + std::to_string(found->lineNumber) + "  in " + Sources().FileName(stop.file));

    // Back at the stop, then a second program run to its stop and the first played again: its
    // load shows the code at the program counter, and the status names the line the marker is on.
    ASSERT_EQ(m_session->Frame().RefreshSourceView(), 0);
    ASSERT_EQ(View().StatusText(), stopText);
    for (const char* line : {"PLAY watched.dbr", "BREAKPOINT finish", "GO", "WAITFORSTOP 60", "PLAY records.dbr"})
        ASSERT_EQ(Run(line), 0) << line << ": " << m_session->errors;
    ASSERT_NE(MarkerLineText(), "(no marker)");
    EXPECT_EQ(View().StatusText(), MarkerLineText());
}

}  // namespace
