/*
 * Runs CALLSKIP lines through a frame without windows and compares their effect on the
 * disassembler's table of routines whose calls are followed by data bytes. The fixture makes its
 * own disassembler the current one, so the command and the direct reads of the table reach the
 * same object.
 */
#include <gtest/gtest.h>

#include "debugger/app/frame/CMainFrame.h"
#include "debugger/app/frame/CDebrixApp.h"
#include "debugger/core/HeadlessFrameUi.h"
#include "debugger/target/tests/DisassemblerTestSupport.h"

namespace {

class CallSkipCommandTest : public DDisassemblerTest {
protected:
    std::string paneText;
    std::string errorText;
    HeadlessFrameUi ui{[this](const std::string& t) { paneText += t; }, [this](const std::string& t) { errorText += t; }};
    platform::SystemClock clock;

    void SetUp() override
    {
        DDisassemblerTest::SetUp();
        SetCurrentDisassembler(&dis);
    }
    // The current disassembler points at the fixture's own, so it is reset before that goes away.
    void TearDown() override
    {
        SetCurrentDisassembler(nullptr);
        DDisassemblerTest::TearDown();
    }
};

TEST_F(CallSkipCommandTest, DefinesListsAndRemovesRoutines)
{
    CLibraryApp services;
    CMainFrame frame(ui, services, clock);
    const struct {
        const char* line;
        int result;
    } cases[] = {
        {"CALLSKIP 2000 3", 0},
        {"CALLSKIP \"3000\" 12", 0},
        {"CALLSKIP 4000 5", 0},
        {"CALLSKIP 4000 -1", 0},
        {"CALLSKIP 2000", GrError::OperandMissing},
        {"CALLSKIP 2000 x", GrError::OperandMissing},
        {"CALLSKIP \"\" 3", GrError::OperandMissing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(frame.InterpretCommand(c.line), c.result);
    }
    // A count of -1 took 4000 out again, and the refused lines left 2000 at 3.
    ASSERT_EQ(dis.CallSkipTable().size(), 2u);
    EXPECT_EQ(dis.CallSkipTable().at("2000"), 3);
    EXPECT_EQ(dis.CallSkipTable().at("3000"), 12);

    frame.DataText().Clear();
    EXPECT_EQ(frame.InterpretCommand("CALLSKIP"), 0);
    std::string listed;
    for (int i = 0; i < frame.DataText().GetLineCount(); ++i)
        listed += frame.DataText().GetLine(i) + "|";
    EXPECT_EQ(listed, "Call of 2000 has 3. post-bytes|Call of 3000 has 12. post-bytes|");

    // The count is decimal: 10 post-bytes, not 16.
    EXPECT_EQ(frame.InterpretCommand("CALLSKIP 2000 10"), 0);
    // A three-byte call of 2000 plus 10 post-bytes makes a step of 13; a hexadecimal count would
    // give 19.
    Put(0x1000, {0x20, 0x20, 0x00});
    EXPECT_EQ(dis.DisLine(DIS_STEP_OVER, MappedAddress(0, 0x1000)), 13);
}

}  // namespace
