// The LOAD dialog's options page: the binary box, the offset rules of OK and the command it issues.
#include <gtest/gtest.h>

#include "LoadSaveFixture.h"
#include "debugger/app/dialogs/DDialogMemory.h"
#include "debugger/app/dialogs/DLoadOptionsDialogModel.h"
#include "grlib/GrErrors.h"

namespace {

// The model starts from the offset text the frame's dialog memory holds, lets the test edit its
// own fields, and writes back in Accept.
class LoadOptionsTest : public LoadSaveFixture {};

// Choosing the binary filter ticks the box and fills in the offset 0, because a binary file needs
// one. Leaving the filter clears the offset, even one typed in the meantime such as 200.
TEST_F(LoadOptionsTest, BinaryFollowsTheFilterAndTheOffsetFollowsBinary)
{
    DLoadOptionsDialogModel options(frame->DialogMemory().LoadOffsetText());
    options.FilterChanged(DLoadOptionsDialogModel::kBinaryFilterIndex);
    EXPECT_TRUE(options.binary);
    EXPECT_EQ(options.offsetText, "0");
    options.offsetText = "200";
    options.FilterChanged(1);
    EXPECT_FALSE(options.binary);
    EXPECT_EQ(options.offsetText, "");
}

TEST_F(LoadOptionsTest, OkChecksTheOffsetAndRemembersIt)
{
    struct Case {
        const char* name;
        const char* offset;
        bool binary;
        int result;
        const char* arguments;
    };
    // The offset is optional for hex and required for binary. The B at the end makes LOAD read the
    // file as binary although its name ends in .hex.
    const Case cases[] = {
        {"hex without offset", "", false, 0, "\"f.hex\""},
        {"hex with offset", "100", false, 0, "\"f.hex\" 100"},
        {"binary without offset", "", true, GrError::OperandMissing, ""},
        {"binary with offset", "2000", true, 0, "\"f.hex\" 2000 B"},
        {"offset that is no address", "zz", false, GrError::NoSuchSymbol, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The marker shows whether Accept wrote the memory: it survives a refused offset, and an
        // accepted one replaces it, even when that is empty.
        frame->DialogMemory().LoadOffsetText() = "old";
        DLoadOptionsDialogModel options(frame->DialogMemory().LoadOffsetText());
        EXPECT_EQ(options.offsetText, "old");
        options.offsetText = c.offset;
        options.binary = c.binary;
        const int rc = options.Accept();
        // An offset that is no address fails with the parser's own code.
        if (c.result == GrError::NoSuchSymbol) {
            EXPECT_LT(rc, 0);
        } else {
            EXPECT_EQ(rc, c.result);
        }
        EXPECT_EQ(frame->DialogMemory().LoadOffsetText(), rc == 0 ? c.offset : "old");
        if (rc == 0) {
            EXPECT_EQ(options.CommandArguments("f.hex"), c.arguments);
        }
    }
}

TEST_F(LoadOptionsTest, TheS2ChoiceGoesToTheDataConventions)
{
    // The data conventions are shared, so the flag is given a known value before the model reads
    // it in its constructor. The choice reaches them through Accept.
    DModel::DataInfo().SetMotorolaS2Format(false);
    DLoadOptionsDialogModel options(frame->DialogMemory().LoadOffsetText());
    EXPECT_FALSE(options.s2Linear);
    options.s2Linear = true;
    EXPECT_EQ(options.Accept(), 0);
    EXPECT_TRUE(DModel::DataInfo().MotorolaS2Format());
}

}  // namespace
