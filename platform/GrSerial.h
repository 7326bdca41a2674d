#pragma once
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>

#include "platform/Clock.h"

namespace platform {

// Result of every failing GrSerial operation: "Cannot initialize target communications..." in the engine's
// string table (the port does not open, is not open, or a read or write failed).
constexpr int kSerialError = -11;

// Values of the line controls and framing, numbered as the communication settings store them.
constexpr int kDtrOff = 0;
constexpr int kDtrOn = 1;
constexpr int kRtsOff = 0;
constexpr int kRtsOn = 1;
constexpr int kRtsToggle = 3;  // raised only while a Send is transmitting
constexpr int kParityNone = 0;
constexpr int kParityOdd = 1;
constexpr int kParityEven = 2;
constexpr int kParityMark = 3;
constexpr int kParitySpace = 4;
constexpr int kStopBitsOne = 0;
constexpr int kStopBitsOneAndHalf = 1;  // no POSIX driver offers it: Open refuses it
constexpr int kStopBitsTwo = 2;

// A receive never waits less than this, so that a reading thread cannot spin on a tiny timeout.
constexpr int kMinReadTimeoutMs = 20;
// The longest a Send waits for the driver to take its bytes.
constexpr int kWriteTimeoutMs = 5000;

// A serial port in raw mode, used exclusively. One thread may sit in Receive while another sends,
// aborts the read (SynchronizeRead, Flush) or closes the port; Close waits until the reader has left.
class GrSerial {
public:
    GrSerial();
    // With the clock that times reads and writes (the system clock by default).
    explicit GrSerial(Clock& clock);
    virtual ~GrSerial();
    GrSerial(const GrSerial&) = delete;
    GrSerial& operator=(const GrSerial&) = delete;

    // Opens the port for exclusive use, closing an open one first. 'port' is a device path ("/dev/ttyUSB0"),
    // a name under /dev ("ttyS1", "pts/3"), or a Windows name "COMn", taken as /dev/ttyS(n-1).
    // The read timeout is raised to kMinReadTimeoutMs. Eight data bits unless SetDataBits chose others.
    // Returns 0, or kSerialError when the port cannot be opened or is in use, a value is out of range, or
    // the driver does not keep the framing and baud rate asked for; the port then stays closed.
    virtual int Open(const char* port, int baud, int timeoutMs, int dtrControl, int rtsControl, int parity,
                     int stopBits);

    // Closes the port, ending a Receive or Send in progress on another thread first. Returns 0.
    virtual int Close();

    // Sends all 'count' bytes. Returns 0, or kSerialError when closed, on a write error, when the bytes
    // were not taken within kWriteTimeoutMs, or when Flush or Close aborted the write.
    virtual int Send(const void* data, int count);

    // Returns at once with the bytes already received (up to 'count'), else waits up to the read timeout
    // for the first byte. Returns the number of bytes read, 0 after the timeout or when the wait was
    // aborted (SynchronizeRead, Flush, Close), or kSerialError when closed or on a read error.
    virtual int Receive(void* buffer, int count);

    // Received bytes waiting for the next Receive (0 when closed).
    int InputPending() const;

    // Ends a Receive that is waiting, with no bytes; received bytes stay queued for the next Receive.
    void SynchronizeRead();
    // Ends a waiting Receive and Send and discards the bytes queued in both directions. Virtual so that
    // a test's port can account for the bytes it discards.
    virtual void Flush();

    // Raise (true) or lower the line. A device without modem lines (a pseudo-terminal) ignores them.
    void SetDTR(bool raise);
    void SetRTS(bool raise);
    void SetBreak(bool on);

    // Data bits (5..8) used by the next Open; Open refuses other values.
    void SetDataBits(int dataBits) { m_dataBits = dataBits; }

    const char* Port() const { return m_port.c_str(); }
    int BaudRate() const { return m_baudRate; }
    int TimeoutMs() const { return m_timeoutMs; }
    bool IsOpen() const;

    // The baud rate the driver holds for the open port, or -1.
    int DriverBaudRate() const;

private:
    // Where a waiting operation stands; each abort request counts up its generation and writes a byte to
    // its wake pipe, so a waiter that began before the request sees the change and one that began after
    // it drains the stale byte and waits on.
    struct WakeChannel {
        int readEnd = -1;
        int writeEnd = -1;
        std::uint64_t generation = 0;
    };
    enum class WaitResult { Ready, TimedOut, Aborted, Failed };

    class OperationGuard;

    // Waits until the device is ready for `events`, an abort request came, or the clock reached `deadlineMs`.
    WaitResult WaitFor(short events, WakeChannel& channel, std::uint64_t startGeneration, std::uint64_t deadlineMs);
    void Wake(WakeChannel& channel);
    void SetModemLine(int line, bool raise);
    void ReleaseResources();

    Clock& m_clock;
    std::string m_port = "COM1";
    int m_baudRate = 9600;
    int m_timeoutMs = 0;
    int m_dataBits = 8;
    int m_rtsControl = kRtsOff;

    // Guarded by m_mutex: the device, its wake channels and the count of operations using them.
    mutable std::mutex m_mutex;
    std::condition_variable m_idle;
    int m_fd = -1;
    bool m_closing = false;
    int m_activeOperations = 0;
    WakeChannel m_readWake;
    WakeChannel m_writeWake;
};

}  // namespace platform
