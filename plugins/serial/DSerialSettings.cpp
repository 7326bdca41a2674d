/*
 * Moves the serial settings between three forms: the profile, the members of DSerialSettings and
 * the fields of a settings page. Make turns settings into a page, and TakeValues turns the page
 * back into settings once its checks pass. Choice fields hold a list position while the settings
 * hold a value, so both directions go through the same row tables, PositionOf on the way out and
 * ValueAt on the way back. The settings being edited are needed again at the end, as the source of
 * whatever the page does not supply.
 */
#include "plugins/serial/DSerialSettings.h"

#include <algorithm>
#include <charconv>

#include "grlib/GrErrors.h"
#include "grlib/GrRegistryManager.h"

namespace {

// Columns: list entry text, value stored in the settings.
struct ListRow {
    const char* text;
    int value;
};
// Position and value differ: RTS value 3 sits at position 2, so neither may be stored in place of
// the other. Reordering rows is harmless to saved settings, but changing a value gives them
// another meaning.
constexpr ListRow kRtsRows[] = {{"Off", 0}, {"On", 1}, {"On during transmission", 3}};
constexpr ListRow kDtrRows[] = {{"Off", 0}, {"On", 1}};
constexpr ListRow kParityRows[] = {{"None", 0}, {"Odd", 1}, {"Even", 2}};
constexpr ListRow kStopBitsRows[] = {{"1", 0}, {"2", 2}};

// A value without a row gives -1, which ValueAt later takes as no choice.
template <size_t N>
int PositionOf(const ListRow (&rows)[N], int value)
{
    for (size_t i = 0; i < N; ++i) {
        if (rows[i].value == value)
            return static_cast<int>(i);
    }
    return -1;
}

// A position outside the table keeps `previous`. A stored stop bits value of 1 has no row, so
// PositionOf gives -1, and ValueAt with -1 returns the 1 unchanged.
template <size_t N>
int ValueAt(const ListRow (&rows)[N], int position, int previous)
{
    return position >= 0 && position < static_cast<int>(N) ? rows[position].value : previous;
}

template <size_t N>
std::vector<std::string> Texts(const ListRow (&rows)[N])
{
    std::vector<std::string> texts;
    for (const ListRow& row : rows)
        texts.emplace_back(row.text);
    return texts;
}

// The baud rates the list offers, in the order the page has always shown them.
const char* const kBaudRates[] = {"110",  "300",   "600",   "1200",  "1800",  "2400",  "3600",  "4800",
                                  "7200", "9600",  "19200", "14400", "28800", "38400", "57600", "115200"};

}  // namespace

// One list of keys serves loading and storing, so the two cannot drift apart. A renamed key no
// longer finds what was saved under the old name.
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

std::unique_ptr<DCommSettingsPage> DSerialCommPage::Make(const DSerialSettings& settings, std::vector<std::string> ports)
{
    auto page = std::make_unique<DCommSettingsPage>();
    // The list also takes a typed name: a pseudo-terminal or a /dev/serial/by-id link is a port
    // the machine's list never shows.
    if (!settings.port.empty() && std::find(ports.begin(), ports.end(), settings.port) == ports.end())
        ports.push_back(settings.port);
    page->Add(DCommSettingsField::MakeEditableChoice("&Port", std::move(ports), settings.port));
    // The current rate goes in as text, not as a position, so 250000 needs no row in kBaudRates.
    page->Add(DCommSettingsField::MakeEditableChoice("&Baud Rate", {std::begin(kBaudRates), std::end(kBaudRates)},
                                                     std::to_string(settings.baudRate)));
    page->Add(DCommSettingsField::MakeNumber("&Timeout (msec)", settings.timeoutMs, 0, kMaxTimeoutMs));
    page->Add(DCommSettingsField::MakeChoice("Initial state of &RTS", Texts(kRtsRows), PositionOf(kRtsRows, settings.rts)));
    page->Add(DCommSettingsField::MakeChoice("Initial state of &DTR", Texts(kDtrRows), PositionOf(kDtrRows, settings.dtr)));
    DCommSettingsField parity =
        DCommSettingsField::MakeChoice("P&arity (usually none)", Texts(kParityRows), PositionOf(kParityRows, settings.parity));
    DCommSettingsField stopBits = DCommSettingsField::MakeChoice("&Stop Bits (usually 1)", Texts(kStopBitsRows),
                                                                 PositionOf(kStopBitsRows, settings.stopBits));
    DCommSettingsField echo =
        DCommSettingsField::MakeCheckBox("&Wait for target echo of bytes from host (usually no)", settings.waitForEcho);
    // The group is set before the move, because afterwards the page holds the field and the local
    // is spent.
    for (DCommSettingsField* special : {&parity, &stopBits, &echo}) {
        special->SetGroup("Special Settings");
        page->Add(std::move(*special));
    }
    return page;
}

// Accepts only a whole positive decimal number and returns 0 for the rest: "9600 " stops before
// the blank, "-5" is not positive, and "99999999999" overflows int.
int DSerialCommPage::BaudRate(const std::string& text)
{
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && at == end && value > 0 ? value : 0;
}

// Both refusals come before the first write to `result`, so a failed call leaves it as it was.
int DSerialCommPage::TakeValues(DCommSettingsPage& page, const DSerialSettings& previous, DSerialSettings& result)
{
    if (int rc = page.CheckFields(); rc < 0)
        return rc;
    // The name is used as typed; only a name of nothing but blanks cannot name a port.
    const std::string& port = page.Field(kPort).Text();
    if (port.find_first_not_of(" \t") == std::string::npos)
        return page.Refuse(kPort, GrError::OperandMissing, kPortMissingMessage);
    // Starting from the previous settings carries over members that have no field here.
    result = previous;
    result.port = port;
    result.baudRate = BaudRate(page.Field(kBaudRate).Text());
    result.timeoutMs = page.Field(kTimeout).Value();
    result.waitForEcho = page.Field(kWaitForEcho).Checked();
    result.rts = ValueAt(kRtsRows, page.Field(kRts).Value(), previous.rts);
    result.dtr = ValueAt(kDtrRows, page.Field(kDtr).Value(), previous.dtr);
    result.parity = ValueAt(kParityRows, page.Field(kParity).Value(), previous.parity);
    result.stopBits = ValueAt(kStopBitsRows, page.Field(kStopBits).Value(), previous.stopBits);
    return 0;
}
