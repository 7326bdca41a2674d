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
