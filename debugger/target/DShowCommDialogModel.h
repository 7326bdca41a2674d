#pragma once
#include <string>

// The engine side of the traffic display (the modeless DShowCommDialog): direction labels, bytes in
// hex and short texts that an interface writes about what it sends to and receives from the target.
// The window only shows this text.
class DShowCommDialogModel {
public:
    // Past this many characters the oldest kLostCount are replaced by kLostText, so the newest
    // traffic always stays.
    static constexpr size_t kTrimAbove = 65000;
    static constexpr size_t kLostCount = 32500;
    static constexpr const char* kLostText = "(text lost)";
    // A hex byte past this column starts a new, indented line.
    static constexpr int kHexWrapColumn = 74;

    // False (nothing written) once the user closed the window.
    bool ShowText(const std::string& text);
    // " %02X"; wraps to "\r\n   " beyond kHexWrapColumn.
    void ShowHex(unsigned char byte);
    // The "Clear" button.
    void Clear() { m_text.clear(); }

    // The user closed the window: writes stop and the owner switches the display off at its next query.
    void CloseByUser() { m_closedByUser = true; }
    bool ClosedByUser() const { return m_closedByUser; }

    const std::string& Text() const { return m_text; }
    int Column() const { return m_column; }

private:
    void Append(const std::string& text);

    std::string m_text;
    int m_column = 0;
    bool m_closedByUser = false;
};
