#pragma once
#include <memory>
#include <string>
#include <vector>

#include "debugger/target/DComm.h"

// The serial interface's settings, kept in the profile section "Target\DComSerial". The line values
// are numbered as the serial port takes them (platform/GrSerial.h).
struct DSerialSettings {
    std::string port = "COM1";
    int baudRate = 19200;
    int timeoutMs = 1000;
    bool waitForEcho = false;
    int rts = 0;       // 0 off, 1 on, 3 raised only while transmitting
    int dtr = 0;       // 0 off, 1 on
    int parity = 0;    // 0 none, 1 odd, 2 even, 3 mark, 4 space
    int stopBits = 0;  // 0 one, 2 two

    // Loads (false) or stores (true) the profile section.
    void RegistryData(bool store);
    friend bool operator==(const DSerialSettings&, const DSerialSettings&) = default;
};

inline constexpr const char* kSerialSettingsSection = "Target\\DComSerial";

// The serial interface's settings page as a field list, in tab order: the port list, the baud rate
// (a list of common rates that also takes any typed rate), the timeout, the initial states of RTS and
// DTR, and in the group "Special Settings" parity, stop bits and the echo check box.
class DSerialCommPage {
public:
    // The highest timeout the page accepts, in ms.
    static constexpr int kMaxTimeoutMs = 9999;
    enum Field { kPort, kBaudRate, kTimeout, kRts, kDtr, kParity, kStopBits, kWaitForEcho, kFieldCount };

    // What OK says while the port's name is empty.
    static constexpr const char* kPortMissingMessage =
        "Enter the name of the serial port, for example /dev/ttyUSB0.";

    // The page showing `settings`; `ports` are the port list's entries, to which the stored port is
    // added when the machine does not list it (so OK keeps it). The list also takes a typed name.
    static std::unique_ptr<DCommSettingsPage> Make(const DSerialSettings& settings, std::vector<std::string> ports);
    // The values the page stands for; a list without a selection keeps `previous`'s value, the
    // port is the name as typed. -29 (nothing changed, the page's failing field and message set)
    // for a timeout outside 0..kMaxTimeoutMs; -23 for an empty port name.
    static int TakeValues(DCommSettingsPage& page, const DSerialSettings& previous, DSerialSettings& result);
    // A baud text as a decimal number; 0 when it is not one.
    static int BaudRate(const std::string& text);
};
