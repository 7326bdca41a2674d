#pragma once
#include <string>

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

// The settings page's values as its controls hold them: the baud rate as typed, each line setting as
// the position in its list (-1: a stored value that the list does not offer).
class DSerialCommPage : public DCommSettingsPage {
public:
    // The highest timeout the page accepts, in ms.
    static constexpr int kMaxTimeoutMs = 9999;

    explicit DSerialCommPage(const DSerialSettings& settings);

    std::string port;
    std::string baudText;
    int timeoutMs = 0;
    bool waitForEcho = false;
    int rtsPosition = -1;
    int dtrPosition = -1;
    int parityPosition = -1;
    int stopBitsPosition = -1;

    // The list entries, in list order.
    static const char* const* RtsEntries(int& count);
    static const char* const* DtrEntries(int& count);
    static const char* const* ParityEntries(int& count);
    static const char* const* StopBitsEntries(int& count);

    // The baud text as a decimal number; 0 when it is not one.
    int BaudRate() const;
    // The values the page stands for; a list without a selection keeps `previous`'s value.
    // -29 (nothing changed) for a timeout outside 0..kMaxTimeoutMs.
    int TakeValues(const DSerialSettings& previous, DSerialSettings& result) const;
};
