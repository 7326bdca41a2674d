#include "front51/DSimUart.h"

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
    Host().ClaimOutput(nullptr);
}

bool DSimUart::Attach()
{
    Host().ClaimOutput(this);
    return true;
}

void DSimUart::Reset()
{
    m_rxStatus = 0;
    m_rxByte = 0;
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
        const unsigned rxBits = m_rxStatusAddress == m_txStatusAddress ? m_rxStatus : 0;
        const unsigned value = rxBits | m_txStatus;
        m_txStatus |= m_txReadyMask;
        return static_cast<int>(value & 0xFF);
    }
    if (address == m_rxDataAddress) {
        const unsigned value = m_rxByte;
        m_rxStatus &= ~m_rxReadyMask;
        m_rxByte = 0;
        return static_cast<int>(value & 0xFF);
    }
    if (address == m_txDataAddress)
        return static_cast<int>(m_lastTxByte & 0xFF);
    if (address == m_rxStatusAddress)
        return static_cast<int>(m_rxStatus & 0xFF);
    return 0;
}

int DSimUart::PeekHook(unsigned page, unsigned address)
{
    if (page != m_page)
        return 0;
    if (address == m_txStatusAddress) {
        const unsigned rxBits = m_rxStatusAddress == m_txStatusAddress ? m_rxStatus : 0;
        return static_cast<int>((rxBits | m_txStatus) & 0xFF);
    }
    if (address == m_rxDataAddress)
        return static_cast<int>(m_rxByte & 0xFF);
    if (address == m_txDataAddress)
        return static_cast<int>(m_lastTxByte & 0xFF);
    if (address == m_rxStatusAddress)
        return static_cast<int>(m_rxStatus & 0xFF);
    return 0;
}

void DSimUart::WriteHook(unsigned page, unsigned address, int value)
{
    // Writes of the status registers are ignored on purpose: the program cannot set or clear ready bits.
    if (page != m_page || address != m_txDataAddress)
        return;
    m_lastTxByte = static_cast<unsigned>(value) & 0xFF;
    Host().SendTTYByte(static_cast<char>(m_lastTxByte));
    m_txStatus &= ~m_txReadyMask;
}

void DSimUart::KeyHit(char key)
{
    m_rxByte = static_cast<unsigned char>(key);
    m_rxStatus |= m_rxReadyMask;
}
