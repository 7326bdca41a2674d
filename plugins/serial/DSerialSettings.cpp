#include "plugins/serial/DSerialSettings.h"

#include <charconv>

#include "grlib/GrErrors.h"
#include "grlib/GrRegistryManager.h"

namespace {

// Columns: list entry text, value stored in the settings.
struct ListRow {
    const char* text;
    int value;
};
constexpr ListRow kRtsRows[] = {{"Off", 0}, {"On", 1}, {"On during transmission", 3}};
constexpr ListRow kDtrRows[] = {{"Off", 0}, {"On", 1}};
constexpr ListRow kParityRows[] = {{"None", 0}, {"Odd", 1}, {"Even", 2}};
constexpr ListRow kStopBitsRows[] = {{"1", 0}, {"2", 2}};

template <size_t N>
int PositionOf(const ListRow (&rows)[N], int value)
{
    for (size_t i = 0; i < N; ++i) {
        if (rows[i].value == value)
            return static_cast<int>(i);
    }
    return -1;
}

template <size_t N>
int ValueAt(const ListRow (&rows)[N], int position, int previous)
{
    return position >= 0 && position < static_cast<int>(N) ? rows[position].value : previous;
}

template <size_t N>
const char* const* Texts(const ListRow (&rows)[N], int& count)
{
    static const char* texts[N];
    for (size_t i = 0; i < N; ++i)
        texts[i] = rows[i].text;
    count = static_cast<int>(N);
    return texts;
}

}  // namespace

void DSerialSettings::RegistryData(bool store)
{
    GrRegistryManager profile(kSerialSettingsSection, store);
    profile.String("Port", port);
    profile.Integer("Baud Rate", baudRate);
    profile.Integer("Timeout msec", timeoutMs);
    profile.Boolean("Wait For Echo", waitForEcho);
    profile.Integer("RTS", rts);
    profile.Integer("DTR", dtr);
    profile.Integer("Parity", parity);
    profile.Integer("Stop bits", stopBits);
}

DSerialCommPage::DSerialCommPage(const DSerialSettings& settings)
    : port(settings.port),
      baudText(std::to_string(settings.baudRate)),
      timeoutMs(settings.timeoutMs),
      waitForEcho(settings.waitForEcho),
      rtsPosition(PositionOf(kRtsRows, settings.rts)),
      dtrPosition(PositionOf(kDtrRows, settings.dtr)),
      parityPosition(PositionOf(kParityRows, settings.parity)),
      stopBitsPosition(PositionOf(kStopBitsRows, settings.stopBits))
{
}

const char* const* DSerialCommPage::RtsEntries(int& count)
{
    return Texts(kRtsRows, count);
}

const char* const* DSerialCommPage::DtrEntries(int& count)
{
    return Texts(kDtrRows, count);
}

const char* const* DSerialCommPage::ParityEntries(int& count)
{
    return Texts(kParityRows, count);
}

const char* const* DSerialCommPage::StopBitsEntries(int& count)
{
    return Texts(kStopBitsRows, count);
}

int DSerialCommPage::BaudRate() const
{
    int value = 0;
    const char* end = baudText.data() + baudText.size();
    const auto [at, error] = std::from_chars(baudText.data(), end, value);
    return error == std::errc() && at == end && value > 0 ? value : 0;
}

int DSerialCommPage::TakeValues(const DSerialSettings& previous, DSerialSettings& result) const
{
    if (timeoutMs < 0 || timeoutMs > kMaxTimeoutMs)
        return GrError::ValueTooLarge;
    result = previous;
    result.port = port;
    result.baudRate = BaudRate();
    result.timeoutMs = timeoutMs;
    result.waitForEcho = waitForEcho;
    result.rts = ValueAt(kRtsRows, rtsPosition, previous.rts);
    result.dtr = ValueAt(kDtrRows, dtrPosition, previous.dtr);
    result.parity = ValueAt(kParityRows, parityPosition, previous.parity);
    result.stopBits = ValueAt(kStopBitsRows, stopBitsPosition, previous.stopBits);
    return 0;
}
