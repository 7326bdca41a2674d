/*
 * Follows the static model through its life: the fixture builds it from a target info, a data info
 * and a register set, and the tests reach those parts through DModel's static accessors. The model
 * owns what Build is given but only borrows the communication interface, which stays with the
 * test. Because this state is static, TearDown kills the model after each test so that nothing
 * carries over into the next one.
 */
#include <gtest/gtest.h>

#include "TargetTestSupport.h"
#include "debugger/core/DParser.h"
#include "debugger/core/DParserLookup.h"
#include "debugger/target/DModel.h"
#include "grlib/GrErrors.h"

namespace {

// A front end's register set: program counter and page register, and a flag its destructor sets.
class FrontEndRegs : public DTargetRegs {
public:
    explicit FrontEndRegs(bool* destroyed) : DTargetRegs(3), m_destroyed(destroyed) {}
    ~FrontEndRegs() override { *m_destroyed = true; }

    // Add hands out indexes in call order, so PC becomes register 0, which the tests below rely on
    // when they call PutRegVal(0, ...).
    int Initialize() override
    {
        if (int rc = DTargetRegs::Initialize(); rc != 0)
            return rc;
        // PC takes bytes 0 and 1 of the block and PAGE takes byte 2, which fills the three bytes
        // requested in the constructor.
        m_pcIndex = Add(std::make_unique<DTargetRegister>("PC", 0, 0xFFFF, true, true));
        m_pageIndex = Add(std::make_unique<DTargetRegister>("PAGE", 2, 0xFF, false, true));
        return 0;
    }

private:
    // Points at the fixture's flag, so the register set must be gone before the fixture is;
    // TearDown sees to that.
    bool* m_destroyed;
};

class DModelTest : public ::testing::Test {
protected:
    bool regsDestroyed = false;

    // Returns void because ASSERT_EQ needs a void function.
    void Build()
    {
        auto regs = std::make_unique<FrontEndRegs>(&regsDestroyed);
        ASSERT_EQ(regs->Initialize(), 0);
        auto info = std::make_unique<DTargetInfo>();
        info->SetProcessorType(4);
        DModel::Build(std::move(info), std::make_unique<DDataInfo>(false, "SP", false), std::move(regs));
    }
    void TearDown() override { DModel::Kill(); }
};

TEST_F(DModelTest, KillDeletesOnceAndMayBeRepeated)
{
    DModel::Kill();
    EXPECT_FALSE(DModel::GoodModel());
    Build();
    EXPECT_TRUE(DModel::GoodModel());
    EXPECT_EQ(DModel::Model().ProcessorType(), 4);
    DModel::Kill();
    EXPECT_TRUE(regsDestroyed);  // the front end's own destructor ran
    EXPECT_FALSE(DModel::GoodModel());
    DModel::Kill();
    EXPECT_FALSE(DModel::GoodModel());
}

TEST_F(DModelTest, TheInterfaceOutlivesTheModel)
{
    Build();
    // The test keeps ownership here. If Kill deleted the interface, the calls on comm at the end
    // would touch freed memory.
    auto comm = std::make_unique<TestComm>();
    EXPECT_FALSE(DModel::HasCommInterface());
    DModel::SetCommInterface(comm.get());
    EXPECT_EQ(&DModel::TargetComm(), comm.get());
    DModel::Kill();
    EXPECT_FALSE(DModel::HasCommInterface());
    EXPECT_EQ(comm->Close(), 0);
    EXPECT_TRUE(comm->CommOK());
}

TEST_F(DModelTest, DefaultPageFollowsTheExecutionAddress)
{
    Build();
    TestComm comm;
    DModel::SetCommInterface(&comm);
    EXPECT_EQ(DModel::Model().DefaultPage(), 0u);
    // One call has to set both registers: page 3 goes to PAGE and 0x1234 to PC.
    ASSERT_EQ(DModel::Registers().SetExeAddress(MappedAddress(3, 0x1234)), 0);
    EXPECT_EQ(DModel::Model().DefaultPage(), 3u);
    MappedAddress at;
    DModel::Registers().GetExeAddress(at);
    EXPECT_EQ(at.Address(), 0x1234u);
    // The block holds what was written: PC little endian, then the page.
    const uint8_t* block = DModel::Registers().RawBlock();
    EXPECT_EQ(block[0], 0x34);
    EXPECT_EQ(block[1], 0x12);
    EXPECT_EQ(block[2], 3);
}

TEST_F(DModelTest, ParsersSeeTheModelsRegistersWhileItExists)
{
    Build();
    TestComm comm;
    DModel::SetCommInterface(&comm);
    DModel::Registers().PutRegVal(0, 0x100, true);
    EXPECT_EQ(CurrentDataInfo(), &DModel::DataInfo());

    // The lower-case name must find the register "PC", so the result is 0x100 + 2 = 0x102.
    DParser parser("pc+2");
    unsigned value = 0;
    EXPECT_EQ(parser.GetExpr(&value, 16), 0);
    EXPECT_EQ(value, 0x102u);

    DModel::Kill();
    // Kill must also withdraw the parser's data info; the same expression then fails on the name
    // instead of reading a deleted register.
    EXPECT_EQ(CurrentDataInfo(), nullptr);
    DParser after("pc+2");
    EXPECT_EQ(after.GetExpr(&value, 16), GrError::NoSuchSymbol);
}

TEST_F(DModelTest, RegisterWritesWithoutAnInterfaceFailCleanly)
{
    Build();
    // With true the write needs an interface. The register set's own tests pass false and succeed
    // without one.
    EXPECT_EQ(DModel::Registers().PutRegVal(0, 1, true), GrError::CannotInitComms);
    EXPECT_EQ(DModel::Registers().Read(true), GrError::CannotInitComms);
}

}  // namespace
