#pragma once
#include "front51/DSimPeripheral.h"

// The simulated serial port: a transmit data register whose bytes go to the Output pane, a receive data
// register fed by keys typed there, and status registers with ready bits. Status and data registers are
// given as addresses of one page (for the 8051: SFR addresses of page 0, SCON 0x98 and SBUF 0x99).
// A status register keeps the bits the program writes (SCON's mode and receive-enable bits) and shows
// them beside the ready bits, which only the UART sets and clears.
class DSimUart final : public DSimPeripheral {
public:
    DSimUart(DSimPeripheralHost& host, unsigned page, unsigned rxStatusAddress, unsigned rxReadyMask,
             unsigned rxDataAddress, unsigned txStatusAddress, unsigned txReadyMask, unsigned txDataAddress);
    ~DSimUart() override;

    bool Attach() override;
    void Reset() override;
    int ReadHook(unsigned page, unsigned address) override;
    int PeekHook(unsigned page, unsigned address) override;
    void WriteHook(unsigned page, unsigned address, int value) override;
    void KeyHit(char key) override;

    unsigned Page() const { return m_page; }
    unsigned RxStatusAddress() const { return m_rxStatusAddress; }
    unsigned RxDataAddress() const { return m_rxDataAddress; }
    unsigned TxStatusAddress() const { return m_txStatusAddress; }
    unsigned TxDataAddress() const { return m_txDataAddress; }

private:
    const unsigned m_page;
    const unsigned m_rxStatusAddress;
    const unsigned m_rxReadyMask;
    const unsigned m_rxDataAddress;
    const unsigned m_txStatusAddress;
    const unsigned m_txReadyMask;
    const unsigned m_txDataAddress;

    // The bits of each status register that the program wrote, its ready bits left out; one value
    // serves both when they share a register.
    unsigned m_rxStatusWritten = 0;
    unsigned m_txStatusWritten = 0;
    unsigned m_rxStatus = 0;
    unsigned m_rxByte = 0;
    unsigned m_txStatus = 0;
    unsigned m_lastTxByte = 0;

    bool SharesStatusRegister() const { return m_rxStatusAddress == m_txStatusAddress; }
    // What a read of the status register at `address` gives, without side effects.
    unsigned StatusValue(unsigned address) const;
};
