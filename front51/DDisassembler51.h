#pragma once
#include "debugger/target/DDisassembler.h"

class DTargetRegs51;

// The 8051 disassembler: OpcodeTable51's mnemonics and operand routines over the framework. In the
// step modes it reads SP, A and DPTR from the register set for RET, RETI and JMP @A+DPTR.
class DDisassembler51 : public DDisassembler {
public:
    // The longest 8051 instruction has 3 bytes; one more is read so a call-skip byte is at hand.
    static constexpr int kLongest = 4;

    explicit DDisassembler51(const DTargetRegs51& registers);
    ~DDisassembler51() override;

protected:
    const char* OpCodeMnemonic(int opcode) override;
    void DecodeArguments(int opcode) override;

private:
    void Immediate(uint8_t value);
    void Direct(uint8_t address);
    void Bit(uint8_t address);
    void Register(int opcode);
    void IndirectRegister(int opcode);
    void AbsoluteTarget(int opcode, bool isCall);
    void LongTarget(bool isCall);
    void ShowTarget(const MappedAddress& target, bool isCall);
    void Return();
    // The target has several address spaces as pages: its mapped window is exactly 0..FFFF.
    bool HasAddressSpaces() const;

    const DTargetRegs51& m_registers;
};
