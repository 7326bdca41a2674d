/*
 * Simulates a serial port behind memory hooks on one page. Writing the transmit data register
 * hands the byte to the host and drops the transmit ready bit, which the next status read raises
 * again. A typed key fills a one-byte receive buffer and sets the receive ready bit until the
 * program reads the data. Bits the program writes to a status register are stored apart from the
 * ready bits and joined with them only on reading.
 */
#include "front51/DSimUart.h"

// All state starts at zero, so the transmit ready bit stays clear until Reset or a first read of
// the transmit status.
DSimUart::DSimUart(DSimPeripheralHost& host, unsigned page, unsigned rxStatusAddress, unsigned rxReadyMask,
                   unsigned rxDataAddress, unsigned txStatusAddress, unsigned txReadyMask,
                   unsigned txDataAddress)
    : DSimPeripheral(host),
      m_page(page),
      m_rxStatusAddress(rxStatusAddress),
      m_rxReadyMask(rxReadyMask),
      m_rxDataAddress(rxDataAddress),
      m_txStatusAddress(txStatusAddress),
      m_txReadyMask(txReadyMask),
      m_txDataAddress(txDataAddress)
{
}

DSimUart::~DSimUart()
{
    // The host keeps a plain pointer to the pane's owner for key input, so it must let go before
    // this object is gone.
    Host().ClaimOutput(nullptr);
}

bool DSimUart::Attach()
{
    Host().ClaimOutput(this);
    return true;
}

void DSimUart::Reset()
{
    m_rxStatusWritten = 0;
    m_txStatusWritten = 0;
    m_rxStatus = 0;
    m_rxByte = 0;
    // An idle transmitter counts as ready, so a program that waits for the bit before its first
    // byte is not held up.
    m_txStatus = m_txReadyMask;
    m_lastTxByte = 0;
}

int DSimUart::ReadHook(unsigned page, unsigned address)
{
    if (page != m_page)
        return 0;
    if (address == m_txStatusAddress) {
        // The first status read after a transmission shows Tx not ready, the next one ready: a program
        // that polls the ready bit loops once per byte.
        const unsigned value = StatusValue(address);
        // This must follow the reading of the value above, or the not-ready state would never be
        // seen.
        m_txStatus |= m_txReadyMask;
        return static_cast<int>(value);
    }
    if (address == m_rxDataAddress) {
        const unsigned value = m_rxByte;
        // Reading consumes the byte: until another key arrives, a second read gives 0 and the
        // ready bit stays clear.
        m_rxStatus &= ~m_rxReadyMask;
        m_rxByte = 0;
        return static_cast<int>(value & 0xFF);
    }
    // When both directions share one data address, as with SBUF, the receive branch above has
    // already answered and this one is not reached.
    if (address == m_txDataAddress)
        return static_cast<int>(m_lastTxByte & 0xFF);
    if (address == m_rxStatusAddress)
        return static_cast<int>(StatusValue(address));
    return 0;
}

int DSimUart::PeekHook(unsigned page, unsigned address)
{
    if (page != m_page)
        return 0;
    if (address == m_txStatusAddress || address == m_rxStatusAddress)
        return static_cast<int>(StatusValue(address));
    if (address == m_rxDataAddress)
        return static_cast<int>(m_rxByte & 0xFF);
    if (address == m_txDataAddress)
        return static_cast<int>(m_lastTxByte & 0xFF);
    return 0;
}

unsigned DSimUart::StatusValue(unsigned address) const
{
    unsigned value = 0;
    if (address == m_txStatusAddress)
        value |= m_txStatusWritten | (m_txStatus & m_txReadyMask);
    if (address == m_rxStatusAddress)
        value |= m_rxStatusWritten | (m_rxStatus & m_rxReadyMask);
    // With SCON for both directions, masks 0x01 and 0x02 and 0x50 written by the program, the
    // first read after a transmission gives 0x50 and the next 0x52; a waiting key makes that 0x53.
    return value & 0xFF;
}

void DSimUart::WriteHook(unsigned page, unsigned address, int value)
{
    if (page != m_page)
        return;
    // A status register keeps what the program wrote, but the ready bits stay the UART's: a program
    // that clears TI after each byte, or sets it at start-up, still sees it follow the transmitter.
    const unsigned readyBits = SharesStatusRegister() ? (m_rxReadyMask | m_txReadyMask) : 0;
    // On a shared register both copies receive this write, so each must lose both ready bits. With
    // masks 0x01 and 0x02, writing 0x52 stores 0x50 twice; otherwise the receive copy would keep
    // 0x02 and transmit would look ready for good.
    if (address == m_txStatusAddress)
        m_txStatusWritten = static_cast<unsigned>(value) & ~(m_txReadyMask | readyBits) & 0xFF;
    if (address == m_rxStatusAddress)
        m_rxStatusWritten = static_cast<unsigned>(value) & ~(m_rxReadyMask | readyBits) & 0xFF;
    if (address != m_txDataAddress)
        return;
    m_lastTxByte = static_cast<unsigned>(value) & 0xFF;
    Host().SendTTYByte(static_cast<char>(m_lastTxByte));
    m_txStatus &= ~m_txReadyMask;
}

void DSimUart::KeyHit(char key)
{
    // The cast keeps keys above 0x7F from being sign-extended. There is no queue: a key that
    // arrives before the last one was read replaces it.
    m_rxByte = static_cast<unsigned char>(key);
    m_rxStatus |= m_rxReadyMask;
}
