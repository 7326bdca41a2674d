#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "debugger/core/MappedAddress.h"

class CommandContext;

// What a decode is for: showing the line, or finding where a step continues (into calls, or over them).
enum DIS_MODE : int { DIS_DISPLAY = 0, DIS_STEP = 1, DIS_STEP_OVER = 2 };

// How an address shows in operand text when no symbol has exactly that address: 0 a code target
// (symbol, symbol+offset or the address), 1 the same after two blanks, 2 a byte operand ("%02X").
enum SHOW_ADDRESS : int { SHOW_CODE = 0, SHOW_PADDED = 1, SHOW_BYTE = 2 };

// What the disassembler asks of the symbol table: the text for an address, and automatic labels.
class DAddressNames {
public:
    virtual ~DAddressNames() = default;
    // Appends nothing; sets `out` to the symbol, symbol+offset or number text. True only when a
    // symbol has exactly that address.
    virtual bool SymbolicAddress(std::string& out, const MappedAddress& address, int style) = 0;
    // Defines a label at the address when automatic labels are on and none names it yet.
    virtual void AutoGenerate(const MappedAddress& address) = 0;
};

// Where the disassembler reads the bytes it decodes. Without one it reads through the model's
// interface; a caller that decodes many lines in a row may put one in front of it for that while.
class DCodeReader {
public:
    virtual ~DCodeReader() = default;
    // `count` bytes at the address into `destination`: 0 or the interface's (negative) error.
    virtual int ReadCode(const MappedAddress& address, uint8_t* destination, int count) = 0;
};

// The number text of an address with no symbol, by SHOW_ADDRESS style.
std::string NumericAddressText(const MappedAddress& address, int style);

// The table-driven disassembler. It fetches the bytes, walks one instruction through the front end's
// decoder, turns addresses into symbols and works out where execution goes next. A front end supplies
// the mnemonic and the operand decoder of each opcode.
//
// Memory is read through the model's interface; addresses given without a page take the page of the
// execution address. The operand text and the byte buffer grow as needed: long symbol names and large
// call-skip counts are safe.
class DDisassembler {
public:
    // Bytes of the longest instruction, at most kMaxInstruction.
    static constexpr int kMaxInstruction = 50;
    // Post-bytes of a call-skip routine shown in display mode; the line's length counts them all.
    static constexpr int kShownPostBytes = 20;

    explicit DDisassembler(int longestInstruction);
    virtual ~DDisassembler();
    DDisassembler(const DDisassembler&) = delete;
    DDisassembler& operator=(const DDisassembler&) = delete;

    // Decodes one instruction at `address`: its length in bytes (the distance to NextAddress, which in
    // the step modes may be a jump target instead), or a negative error.
    int DisLine(DIS_MODE mode, const MappedAddress& address);

    const char* OpCodeString() const { return m_mnemonic ? m_mnemonic : ""; }
    const std::string& ArgumentString() const { return m_argText; }
    // Where execution continues; in display mode simply the byte after the instruction.
    const MappedAddress& NextAddress() const { return m_locptr; }
    // The second possible next address (a conditional branch's target); dumb when there is none.
    const MappedAddress& AlternateAddress() const { return m_alternate; }
    // The bytes read for the last line: at least the instruction, plus the post-bytes shown. Callers
    // show at most size() bytes of a line whose length may be larger (skipped post-bytes).
    const std::vector<uint8_t>& InstructionBuffer() const { return m_bytes; }
    int LongestInstruction() const { return m_longest; }
    bool StepOverCall() const { return m_stepOverCall; }
    bool SimulatedExecution() const { return m_simulatedExecution; }
    int Error() const { return m_error; }

    // Who names addresses instead of the model's symbol table (tests); null: the symbol table, or
    // numbers while there is no model. Not owned.
    void SetAddressNames(DAddressNames* names) { m_names = names; }
    // Who reads the bytes instead of the model's interface; null: the interface. Not owned.
    void SetCodeReader(DCodeReader* reader) { m_reader = reader; }
    DCodeReader* CodeReader() const { return m_reader; }

    // count >= 0 sets the routine's post-byte count; a negative count removes the routine.
    void DefineCallSkip(const std::string& name, int count);
    // "Call of %s has %d. post-bytes" per routine on new lines of the Data pane.
    void DumpCallSkip(CommandContext& frame);
    const std::map<std::string, int>& CallSkipTable() const { return m_callSkip; }

protected:
    // The mnemonic of the opcode (the front end decides what an unused opcode shows).
    virtual const char* OpCodeMnemonic(int opcode) = 0;
    // Takes further bytes with ByteAtLocptr, appends operand text, and in the step modes sets
    // m_locptr and m_alternate where the next address is not the following byte; sets m_error.
    virtual void DecodeArguments(int opcode) = 0;

    // The byte at the location pointer, which advances by one. Bytes beyond those read are fetched
    // from the target; a failed fetch sets m_error and gives 0.
    uint8_t ByteAtLocptr();
    void Inherent() {}
    // A relative branch: the next byte is a signed displacement from the byte after it; the target is
    // shown and becomes the alternate address.
    void Branch();
    // In display mode as Branch; in the step modes the target is the only next address.
    void UnconditionalBranch();
    // A call: follow it (step), skip over it (step over) and its call-skip post-bytes.
    void DoCall(const MappedAddress& target);
    // In display mode appends the address's text and returns whether a symbol names it exactly; in
    // the step modes appends nothing and returns false.
    bool RelToBase(const MappedAddress& address, int style);
    void AutoGenerate(const MappedAddress& address);
    void AppendText(const char* text) { m_argText += text; }
    void AppendText(const std::string& text) { m_argText += text; }

    int m_longest;
    bool m_simulatedExecution = false;
    std::map<std::string, int> m_callSkip;
    bool m_stepOverCall = false;
    int m_error = 0;
    MappedAddress m_start;
    MappedAddress m_locptr;
    MappedAddress m_alternate;
    std::vector<uint8_t> m_bytes;
    DIS_MODE m_mode = DIS_DISPLAY;
    int m_opcode = 0;
    const char* m_mnemonic = nullptr;
    std::string m_argText;

private:
    // Reads bytes [m_bytes.size(), byteCount) of the instruction from the target; 0 or its error.
    int FetchTo(size_t byteCount);

    DAddressNames* m_names = nullptr;
    DCodeReader* m_reader = nullptr;
};

// The target model's disassembler, for the commands and panes; null while there is none. Whoever owns
// the disassembler installs it and removes it before deleting it.
DDisassembler* CurrentDisassembler();
void SetCurrentDisassembler(DDisassembler* disassembler);
