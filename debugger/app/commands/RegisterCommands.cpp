// Register commands: REGISTER (R, and the row REG), DEFREG, STATETEXT.
// They work on the model's register set; a handler reads every argument before it changes a register,
// so a command that fails changed nothing. Without a target model there are no registers: -11.
#include "debugger/app/commands/RegisterCommands.h"

#include <memory>

#include "debugger/app/commands/DCommandContext.h"
#include "debugger/app/panes/DWatchView.h"
#include "debugger/core/DParserLookup.h"
#include "debugger/target/DModel.h"
#include "grlib/GrErrors.h"

namespace {

constexpr unsigned kStateCount = 256;

void RefreshRegisters(DCommandContext& frame)
{
    frame.UpdateViews(ViewNotice::Registers());
}

}  // namespace

int CmdRegister(DCommandContext& frame)
{
    if (!DModel::GoodModel())
        return GrError::CannotInitComms;
    DTargetRegs& registers = DModel::Registers();
    DParser& parser = frame.CommandParser();
    if (parser.IsEmpty())
        return registers.Read(true);

    const std::string name = parser.GetToken();
    const int index = registers.GetRegIndex(name.c_str());
    if (index < 0)
        return GrError::NoSuchRegister;
    parser.EatWhite();
    unsigned value = 0;
    if (int rc = parser.GetExpr(&value, 16); rc < 0)
        return rc;
    const int rc = registers.PutRegVal(index, value, true);
    // Watches of register variables, and of memory behind a register such as an SFR, show it now.
    if (rc == 0)
        frame.Watches().RefreshValues();
    return rc;
}

int CmdDefReg(DCommandContext& frame)
{
    if (!DModel::GoodModel())
        return GrError::CannotInitComms;
    DTargetRegs& registers = DModel::Registers();
    DParser& parser = frame.CommandParser();
    const bool deleting = parser.GetChar('-');
    std::string name;
    if (int rc = parser.GetValidSymbolName(name); rc < 0)
        return rc;

    const int existing = registers.GetRegIndex(name.c_str());
    if (existing >= 0 && registers.IsPermanent(existing))
        return GrError::PermanentRegister;
    if (deleting) {
        // Deleting a register that does not exist is no error.
        if (existing >= 0)
            registers.Delete(existing);
        RefreshRegisters(frame);
        return 0;
    }

    MappedAddress address;
    int byteCount = 0;
    if (int rc = parser.GetMappedAddress(&address); rc < 0)
        return rc;
    if (int rc = parser.GetInteger(&byteCount, 10); rc < 0)
        return rc;
    if (byteCount < 1 || byteCount > 4)
        return GrError::IllegalValue;

    // Only now, with every argument good, does an existing user register of that name go.
    if (existing >= 0)
        registers.Delete(existing);
    auto reg = std::make_unique<DMemoryRegister>(name.c_str(), address, byteCount);
    reg->Read(nullptr);  // a value that cannot be read yet shows as 0 until the next update
    const int index = registers.Add(std::move(reg));
    if (index < 0)
        return index;
    registers.FixPermanentRegisters(index - 1);
    RefreshRegisters(frame);
    return 0;
}

int CmdStateText(DCommandContext& frame)
{
    if (!DModel::GoodModel())
        return GrError::CannotInitComms;
    DParser& parser = frame.CommandParser();
    unsigned state = 0;
    if (int rc = parser.GetUINT(&state, 10); rc < 0)
        return rc;
    if (state >= kStateCount)
        return GrError::ValueTooLarge;
    DModel::Registers().SetTargetStateString(static_cast<int>(state), parser.String());
    return 0;
}
