#pragma once

// Line settings of a serial device, applied through the driver. Kept apart from GrSerial.cpp because the
// kernel's termios2 header (any baud rate) cannot share a file with the C library's <termios.h>.
namespace platform::serial_line {

struct LineSettings {
    int baud = 9600;   // bits per second, any positive rate
    int dataBits = 8;  // 5..8
    int parity = 0;    // 0 none, 1 odd, 2 even, 3 mark, 4 space
    int stopBits = 0;  // 0 one, 2 two
};

// Puts the device in raw mode with the given framing: no echo, no line editing, no character
// translation, no flow control, modem status lines ignored, parity not checked on input.
// Returns 0, or -1 when the driver refuses the call or keeps a setting other than the one asked for.
int Apply(int fd, const LineSettings& settings);

// The output baud rate the driver holds, or -1.
int DriverBaudRate(int fd);

// Waits until the driver has sent every queued output byte. Returns 0 or -1.
int DrainOutput(int fd);

// Discards the driver's queued input and output. Returns 0 or -1.
int DiscardQueues(int fd);

}  // namespace platform::serial_line
