#pragma once

// Settings of the simulated 8051's UART and memory model (profile section "Target\DComSim51").
// The defaults are the standard serial port: SCON at 0x98 with TI 0x02 and RI 0x01, SBUF at 0x99.
struct DSim51Settings {
    bool useSimUart = true;
    unsigned txStatusAddress = 0x98;
    unsigned txStatusMask = 0x02;
    unsigned txDataAddress = 0x99;
    unsigned rxStatusAddress = 0x98;
    unsigned rxStatusMask = 0x01;
    unsigned rxDataAddress = 0x99;
    bool useMultipleAddressSpaces = true;

    bool operator==(const DSim51Settings&) const = default;
};

// Columns: profile key, the Boolean or the Integer member it loads and stores (the other is null).
// Rows in the order in which the settings are loaded and stored.
struct DSim51SettingRow {
    const char* key;
    bool DSim51Settings::*boolean;
    unsigned DSim51Settings::*integer;
};

inline constexpr const char* kDSim51SettingsSection = "Target\\DComSim51";
inline constexpr DSim51SettingRow kDSim51SettingRows[] = {
    {"Use SimUart", &DSim51Settings::useSimUart, nullptr},
    {"Tx Status Address", nullptr, &DSim51Settings::txStatusAddress},
    {"Tx Status Mask", nullptr, &DSim51Settings::txStatusMask},
    {"Tx Data Address", nullptr, &DSim51Settings::txDataAddress},
    {"Rx Status Address", nullptr, &DSim51Settings::rxStatusAddress},
    {"Rx Status Mask", nullptr, &DSim51Settings::rxStatusMask},
    {"Rx Data Address", nullptr, &DSim51Settings::rxDataAddress},
    {"Use Multiple Address Spaces", &DSim51Settings::useMultipleAddressSpaces, nullptr},
};
