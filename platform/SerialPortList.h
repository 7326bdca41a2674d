#pragma once
#include <string>
#include <vector>

namespace platform {

// When the machine has no serial port at all, the list offers this many names of the first kind
// ("/dev/ttyS0" ...), so the user still has names to choose from.
constexpr int kFallbackPortCount = 10;

// The serial ports of this machine as the settings page shows them: device paths of the on-board ports
// (ttyS*) that have a UART behind them, then the USB adapters (ttyUSB*) and the modem-class devices
// (ttyACM*), each kind in number order.
std::vector<std::string> ListSerialPorts();

// The same, from the given device folder ("/dev") and the folder with the kernel's tty descriptions
// ("/sys/class/tty"). An on-board port is kept when its description reports a UART type other than 0,
// or when the kernel describes no such port.
std::vector<std::string> ListSerialPorts(const std::string& deviceFolder, const std::string& ttyClassFolder);

}  // namespace platform
