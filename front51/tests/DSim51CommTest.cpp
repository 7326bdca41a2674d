// The 8051 front end's default interface, and what a simulated 8051 that was never opened answers.
#include <gtest/gtest.h>

#include <memory>

#include "debugger/target/DModel.h"
#include "debugger/core/DTargetInfo.h"
#include "debugger/core/MappedAddress.h"
#include "front51/DSim51Comm.h"
#include "front51/Debrix51App.h"
#include "grlib/GrErrors.h"
#include "grlib/GrProfileStore.h"

namespace {

class NoRun : public DCommCallback {
public:
    void ShowTTY_Byte(char) override {}
    void ShowRunTime(unsigned) override {}
    int TargetStopped(DComm&) override { return 0; }
    void EndRun(int) override {}
};

TEST(DSim51Comm, TheFrontEndsDefaultInterfaceIsTheSimulated8051)
{
    GrMemoryProfileStore profile;
    // The store must be current before the app is created and must outlive it. The inner block
    // therefore ends the lives of the app and the interface first, and only then is the pointer to
    // this local store cleared.
    GrProfileStore::SetCurrent(&profile);
    {
        CDebrix51App app;
        ASSERT_EQ(app.BuildTargetModel(), 0);
        EXPECT_EQ(app.DefaultDCommName(), "8051 Simulator");
        std::unique_ptr<DComm> comm = app.MakeDefaultDComm();
        // The display name alone doesn't prove which class was made, so the cast checks the
        // concrete type. The capability flags after it are asked of an interface that is still
        // closed.
        auto* simulated = dynamic_cast<DSim51Comm*>(comm.get());
        ASSERT_NE(simulated, nullptr);
        EXPECT_FALSE(comm->IsOpen());
        EXPECT_TRUE(comm->HasStop());
        EXPECT_TRUE(comm->HasReset());
        EXPECT_TRUE(comm->HasCall());
        EXPECT_TRUE(comm->HasTalkWhileRunning());
        app.Shutdown();
    }
    GrProfileStore::SetCurrent(nullptr);
}

TEST(DSim51Comm, AClosedSimulatorRefusesEverything)
{
    DSim51Comm comm(kProcessor8051);
    uint8_t bytes[19] = {};
    NoRun callback;
    DTargetInfo info;
    struct RefusalCase {
        const char* name;
        int result;
    };
    // Each call runs while the array is being filled, in the order listed, and the loop below only
    // compares the stored results. A new case needs no more than a row here, and they can share
    // one buffer because each is expected to be refused.
    const RefusalCase cases[] = {
        {"status", comm.GetTargetStatus(info)},
        {"read memory", comm.ReadMemory(MappedAddress(0xC, 0), bytes, 4)},
        {"write memory", comm.WriteMemory(MappedAddress(0xC, 0), bytes, 4)},
        {"read registers", comm.ReadRegisters(bytes, 19)},
        {"write registers", comm.WriteRegisters(bytes, 19)},
        {"read port", comm.ReadPort(0x90, bytes)},
        {"write port", comm.WritePort(0x90, 1)},
        {"run", comm.RunTarget(callback)},
        {"step", comm.StepOneInstruction(callback)},
        {"stop", comm.StopTarget()},
        {"finish a run", comm.FinishRunTarget(bytes, 19)},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.result, GrError::CannotInitComms);
    }
    EXPECT_FALSE(comm.IsRunning());
    EXPECT_EQ(comm.CurrentCallback(), nullptr);
    // Closing is the exception: on a simulator that was never opened it succeeds.
    EXPECT_EQ(comm.Close(), 0);
}

}  // namespace
