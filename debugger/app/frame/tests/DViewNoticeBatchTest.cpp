#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "debugger/app/frame/DViewNoticeBatch.h"
#include "grlib/GrTextLines.h"

namespace {

using Notice = DViewNoticeBatch::Notice;

GrTextLines dataStore;
GrTextLines outputStore;
const Notice kDataFront = ViewNotice::Text(dataStore, true);
const Notice kDataQuiet = ViewNotice::Text(dataStore, false);
const Notice kOutputFront = ViewNotice::Text(outputStore, true);

// Steps: '[' a command starts, ']' one finishes, 'd' / 'o' a notice that brings the Data /
// Output store to the front, 'D' a quiet one of the Data store. `held` lists what was offered and held, in order
// of first arrival; `refused` counts notices applied at once.
struct BatchCase {
    const char* name;
    const char* steps;
    std::vector<Notice> held;
    int refused;
    bool inCommandAfter;
};

const BatchCase kBatchCases[] = {
    {"no command: every notice goes through", "ddo", {}, 3, false},
    {"repeats of a notice are held once", "[dddd", {kDataFront}, 0, true},
    {"first arrival keeps its place", "[dodD", {kDataFront, kOutputFront, kDataQuiet}, 0, true},
    {"nested lines stay inside the outer command", "[[d]d", {kDataFront}, 0, true},
    {"after the last command notices go through", "[d]o", {kDataFront}, 1, false},
    {"a finish too many leaves no debt", "]][d", {kDataFront}, 0, true},
};

}  // namespace

TEST(DViewNoticeBatch, HoldsEachNoticeOnceWhileACommandRuns)
{
    for (const BatchCase& c : kBatchCases) {
        SCOPED_TRACE(c.name);
        DViewNoticeBatch batch;
        int refused = 0;
        for (const char* step = c.steps; *step; ++step) {
            switch (*step) {
            case '[': batch.CommandStarted(); break;
            case ']': batch.CommandFinished(); break;
            case 'd': refused += batch.Hold(kDataFront) ? 0 : 1; break;
            case 'D': refused += batch.Hold(kDataQuiet) ? 0 : 1; break;
            case 'o': refused += batch.Hold(kOutputFront) ? 0 : 1; break;
            }
        }
        EXPECT_EQ(refused, c.refused);
        EXPECT_EQ(batch.InCommand(), c.inCommandAfter);
        EXPECT_EQ(batch.HasHeld(), !c.held.empty());
        EXPECT_EQ(batch.TakeHeld(), c.held);
        EXPECT_FALSE(batch.HasHeld());
    }
}
