#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "debugger/app/frame/DViewNoticeBatch.h"

namespace {

using Notice = DViewNoticeBatch::Notice;

const int kDataStore = 1;
const int kOutputStore = 2;

// Steps: '[' a command starts, ']' one finishes, 'd' / 'o' a notice with hint 0 for the Data /
// Output store, 'D' the Data store with hint 1. `held` lists what was offered and held, in order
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
    {"repeats of a notice are held once", "[dddd", {{0, &kDataStore}}, 0, true},
    {"first arrival keeps its place", "[dodD", {{0, &kDataStore}, {0, &kOutputStore}, {1, &kDataStore}}, 0, true},
    {"nested lines stay inside the outer command", "[[d]d", {{0, &kDataStore}}, 0, true},
    {"after the last command notices go through", "[d]o", {{0, &kDataStore}}, 1, false},
    {"a finish too many leaves no debt", "]][d", {{0, &kDataStore}}, 0, true},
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
            case 'd': refused += batch.Hold({0, &kDataStore}) ? 0 : 1; break;
            case 'D': refused += batch.Hold({1, &kDataStore}) ? 0 : 1; break;
            case 'o': refused += batch.Hold({0, &kOutputStore}) ? 0 : 1; break;
            }
        }
        EXPECT_EQ(refused, c.refused);
        EXPECT_EQ(batch.InCommand(), c.inCommandAfter);
        EXPECT_EQ(batch.HasHeld(), !c.held.empty());
        EXPECT_EQ(batch.TakeHeld(), c.held);
        EXPECT_FALSE(batch.HasHeld());
    }
}
