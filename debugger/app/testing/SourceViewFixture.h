/*
 * Gives source view tests a known start: the base SetUp runs first, then target bytes are poked, a
 * file is written and commands run through the frame tie its lines to addresses.
 */
#pragma once
#include <string>

#include "SourceFixture.h"
#include "debugger/app/panes/DSourceViewModel.h"
#include "debugger/target/DTargetRegs.h"

// main.c of five lines; lines 1, 3 and 5 have code at 100, 110 and 120 (line 5 also at 124).
// Memory is NOPs (00) apart from LDI #05 at 100 and LDI #AA at 110.
class SourceView : public SourceFixture {
protected:
    void SetUp() override
    {
        SourceFixture::SetUp();
        // The dummy target learns its type from this query, which has to come before registers are
        // written, as SetPc does.
        ASSERT_EQ(Run("VERSION"), 0);
        Poke(0x100, {0x01, 0x05});
        Poke(0x110, {0x01, 0xAA});
        const std::string path = WriteFile("main.c", "int a;\nint b;\nint c;\nint d;\nint e;\n");
        // LINE commands run between FUNCTION and ENDFUNCTION, and those between FILE and ENDFILE.
        // The first command that does not return 0 stops SetUp and is printed.
        for (const std::string line : {"FILE " + path, std::string("FUNCTION main 100"), std::string("LINE 1 100"),
                                       std::string("LINE 3 110"), std::string("LINE 5 120"),
                                       std::string("LINE 5 124"), std::string("ENDFUNCTION 12F"),
                                       std::string("ENDFILE")})
            ASSERT_EQ(Run(line), 0) << line;
    }
    DSourceViewModel& View() { return frame->SourceView(); }
    DSourceLines& Store() { return frame->SourceText(); }
    void SetPc(uint32_t address) { ASSERT_EQ(DModel::Registers().SetExeAddress(MappedAddress(0, address)), 0); }
    int LineOf(uint32_t address) { return Store().FindLineOfAddress(MappedAddress(0, address), 0, -1); }
};

