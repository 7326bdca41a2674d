#include <gtest/gtest.h>

#include <string>

#include "front51/DSimUart.h"

namespace {

class RecordingHost : public DSimPeripheralHost {
public:
    void SendTTYByte(char byte) override { output.push_back(byte); }
    void ClaimOutput(DSimPeripheral* peripheral) override { owner = peripheral; }
    std::string output;
    DSimPeripheral* owner = nullptr;
};

constexpr unsigned kScon = 0x98, kSbuf = 0x99;

struct UartFixture {
    UartFixture() : uart(host, 0, kScon, 0x01, kSbuf, kScon, 0x02, kSbuf)
    {
        uart.Attach();
        uart.Reset();
    }
    RecordingHost host;
    DSimUart uart;
};

TEST(DSimUart, AttachClaimsTheOutputAndDestructionReleasesIt)
{
    RecordingHost host;
    {
        DSimUart uart(host, 0, kScon, 1, kSbuf, kScon, 2, kSbuf);
        EXPECT_TRUE(uart.Attach());
        EXPECT_EQ(host.owner, &uart);
    }
    EXPECT_EQ(host.owner, nullptr);
}

TEST(DSimUart, TransmittedByteShowsTxNotReadyOnceThenReady)
{
    UartFixture f;
    EXPECT_EQ(f.uart.ReadHook(0, kScon), 0x02);   // ready after reset
    f.uart.WriteHook(0, kSbuf, 0x41);
    EXPECT_EQ(f.host.output, "A");
    EXPECT_EQ(f.uart.ReadHook(0, kScon), 0x00);
    EXPECT_EQ(f.uart.ReadHook(0, kScon), 0x02);
    EXPECT_EQ(f.uart.ReadHook(0, kSbuf), 0x00);   // the receive register: nothing received
}

TEST(DSimUart, StatusWritesLeaveTheReadyBitsToTheUart)
{
    UartFixture f;
    f.uart.KeyHit('k');
    f.uart.WriteHook(0, kScon, 0x00);   // CLR RI, CLR TI as a program does it
    EXPECT_EQ(f.uart.ReadHook(0, kScon), 0x03);
}

// The status register shows the bits the program wrote (mode, receive enable) beside the ready bits,
// whether the program reads it, the debugger peeks at it, or the register is the receiver's alone.
TEST(DSimUart, StatusRegisterKeepsTheProgramsOtherBits)
{
    struct StatusCase {
        const char* name;
        unsigned rxStatus, txStatus;   // addresses
        unsigned written;              // written to both
        bool keyHit;
        unsigned rxRead, txRead;       // then read from each
    };
    const StatusCase cases[] = {
        {"SCON 0x90, transmitter idle", kScon, kScon, 0x90, false, 0x92, 0x92},
        {"SCON 0x53 keeps its ready bits the UART's", kScon, kScon, 0x53, false, 0x52, 0x52},
        {"SCON 0x50 with a byte received", kScon, kScon, 0x50, true, 0x53, 0x53},
        {"separate registers", 0xC0, 0xC2, 0xF0, true, 0xF1, 0xF2},
    };
    for (const StatusCase& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingHost host;
        DSimUart uart(host, 0, c.rxStatus, 0x01, kSbuf, c.txStatus, 0x02, kSbuf);
        uart.Reset();
        if (c.keyHit)
            uart.KeyHit('k');
        uart.WriteHook(0, c.rxStatus, static_cast<int>(c.written));
        uart.WriteHook(0, c.txStatus, static_cast<int>(c.written));
        EXPECT_EQ(uart.PeekHook(0, c.rxStatus), static_cast<int>(c.rxRead));
        EXPECT_EQ(uart.PeekHook(0, c.txStatus), static_cast<int>(c.txRead));
        EXPECT_EQ(uart.ReadHook(0, c.rxStatus), static_cast<int>(c.rxRead));
        EXPECT_EQ(uart.ReadHook(0, c.txStatus), static_cast<int>(c.txRead));
        uart.Reset();
        EXPECT_EQ(uart.PeekHook(0, c.rxStatus) & ~0x03, 0) << "a reset forgets the written bits";
    }
}

TEST(DSimUart, SecondKeyOverwritesAnUnreadOne)
{
    UartFixture f;
    f.uart.KeyHit('a');
    f.uart.KeyHit('b');
    EXPECT_EQ(f.uart.ReadHook(0, kScon) & 0x01, 0x01);
    EXPECT_EQ(f.uart.ReadHook(0, kSbuf), 'b');
    EXPECT_EQ(f.uart.ReadHook(0, kScon) & 0x01, 0x00);
    EXPECT_EQ(f.uart.ReadHook(0, kSbuf), 0);
}

TEST(DSimUart, SeparateRegistersAndOtherPages)
{
    RecordingHost host;
    // Rx status 0xC0 bit 4, Rx data 0xC1, Tx status 0xC2 bit 0, Tx data 0xC3.
    DSimUart uart(host, 0, 0xC0, 0x10, 0xC1, 0xC2, 0x01, 0xC3);
    uart.Reset();
    uart.KeyHit('x');
    EXPECT_EQ(uart.ReadHook(0, 0xC0), 0x10);
    EXPECT_EQ(uart.ReadHook(0, 0xC2), 0x01);   // Tx status does not show Rx bits of another register
    uart.WriteHook(0, 0xC3, 'y');
    EXPECT_EQ(uart.ReadHook(0, 0xC3), 'y');    // the last transmitted byte
    EXPECT_EQ(uart.ReadHook(3, 0xC0), 0);      // another page
    uart.WriteHook(3, 0xC3, 'z');
    EXPECT_EQ(host.output, "y");
}

}  // namespace

namespace {

// Peeking shows what the program would read next and changes nothing: the same reads of the
// program afterwards give what they would have given without the peeks.
TEST(DSimUart, PeeksLeaveReceiveAndTransmitStateAsTheyWere)
{
    UartFixture f;
    f.uart.WriteHook(0, kSbuf, 0x41);
    f.uart.KeyHit('k');
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(f.uart.PeekHook(0, kScon), 0x01);   // received, transmit not ready yet
        EXPECT_EQ(f.uart.PeekHook(0, kSbuf), 'k');
    }
    EXPECT_EQ(f.uart.ReadHook(0, kScon), 0x01);
    EXPECT_EQ(f.uart.ReadHook(0, kScon), 0x03);
    EXPECT_EQ(f.uart.ReadHook(0, kSbuf), 'k');
    EXPECT_EQ(f.uart.PeekHook(0, kScon), 0x02);
    EXPECT_EQ(f.uart.PeekHook(0, kSbuf), 0x00);
}

}  // namespace
