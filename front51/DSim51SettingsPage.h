#pragma once
#include <memory>

#include "debugger/target/DCommSettingsPage.h"
#include "front51/DSim51Settings.h"

// The simulated UART's settings page as a field list: the check box "&Use Simulated UART", then the
// six two-digit hexadecimal fields through which the program reaches the UART, enabled only while the
// box is checked.
class DSim51SettingsPage {
public:
    // Field indexes of the page, in tab order.
    enum Field {
        kUseSimUart,
        kTxStatusAddress,
        kTxStatusMask,
        kTxDataAddress,
        kRxStatusAddress,
        kRxStatusMask,
        kRxDataAddress,
        kFieldCount
    };
    static constexpr int kDigits = 2;

    // The label of each field.
    static const char* Label(int field);

    // The page filled from the settings.
    static std::unique_ptr<DCommSettingsPage> Make(const DSim51Settings& settings);
    // Takes the check box and the six fields into the settings. With the UART in use, an address
    // outside the SFRs (0x80..0xFF) is refused with -27 and the page's failing field names it; the
    // settings are then unchanged. 0 otherwise.
    static int Store(DCommSettingsPage& page, DSim51Settings& settings);
};
