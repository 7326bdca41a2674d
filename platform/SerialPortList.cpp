#include "platform/SerialPortList.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <tuple>

namespace platform {

namespace {

// Columns: device name prefix, whether the kernel may list the port without a UART behind it.
// The order of the rows is the order of the list.
struct PortKind {
    std::string_view prefix;
    bool mayBeAbsent;
};
constexpr PortKind kPortKinds[] = {
    {"ttyS", true},
    {"ttyUSB", false},
    {"ttyACM", false},
};

struct FoundPort {
    std::size_t kindIndex;
    long number;
    std::string path;
};

// The kind row and number of a device name such as "ttyUSB3"; false for any other name.
bool ParsePortName(std::string_view name, std::size_t& kindIndex, long& number)
{
    for (std::size_t k = 0; k < std::size(kPortKinds); ++k) {
        const std::string_view prefix = kPortKinds[k].prefix;
        if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix)
            continue;
        const std::string_view digits = name.substr(prefix.size());
        if (digits.size() > 6 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        kindIndex = k;
        number = std::stol(std::string(digits));
        return true;
    }
    return false;
}

// An on-board port is present unless the kernel reports its UART type as 0 (no UART found).
bool HasUart(const std::string& ttyClassFolder, const std::string& name)
{
    std::ifstream typeFile(ttyClassFolder + "/" + name + "/type");
    if (!typeFile)
        return true;
    long type = 0;
    typeFile >> type;
    return !typeFile.fail() && type != 0;
}

}  // namespace

std::vector<std::string> ListSerialPorts()
{
    return ListSerialPorts("/dev", "/sys/class/tty");
}

std::vector<std::string> ListSerialPorts(const std::string& deviceFolder, const std::string& ttyClassFolder)
{
    namespace fs = std::filesystem;
    std::vector<FoundPort> found;
    std::error_code error;
    for (fs::directory_iterator it(deviceFolder, error); !error && it != fs::directory_iterator();
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        std::size_t kindIndex = 0;
        long number = 0;
        if (!ParsePortName(name, kindIndex, number))
            continue;
        if (kPortKinds[kindIndex].mayBeAbsent && !HasUart(ttyClassFolder, name))
            continue;
        found.push_back({kindIndex, number, deviceFolder + "/" + name});
    }
    std::sort(found.begin(), found.end(), [](const FoundPort& a, const FoundPort& b) {
        return std::tie(a.kindIndex, a.number) < std::tie(b.kindIndex, b.number);
    });

    std::vector<std::string> ports;
    for (FoundPort& port : found)
        ports.push_back(std::move(port.path));
    if (ports.empty()) {
        for (int n = 0; n < kFallbackPortCount; ++n)
            ports.push_back(deviceFolder + "/" + std::string(kPortKinds[0].prefix) + std::to_string(n));
    }
    return ports;
}

}  // namespace platform
