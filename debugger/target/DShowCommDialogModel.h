#pragma once
#include <string>

// The engine side of the traffic display (the modeless DShowCommDialog): direction labels, bytes in
// hex and short texts that an interface writes about what it sends to and receives from the target.
// The window only shows this text.
class DShowCommDialogModel {
public:
    // The window that shows the text: told of every change, and when the model goes (the display
    // was switched off or the interface closed), after which it must not touch the model again.
    class Observer {
    public:
        virtual void TrafficChanged() = 0;
        virtual void TrafficGone() = 0;

    protected:
        ~Observer() = default;
    };

    DShowCommDialogModel() = default;
    ~DShowCommDialogModel();
    DShowCommDialogModel(const DShowCommDialogModel&) = delete;
    DShowCommDialogModel& operator=(const DShowCommDialogModel&) = delete;

    // One observer at a time; null detaches.
    void SetObserver(Observer* observer) { m_observer = observer; }
    Observer* GetObserver() const { return m_observer; }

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
    void Clear();

    // The user closed the window: writes stop and the owner switches the display off at its next query.
    // The window goes with it: the observer is detached.
    void CloseByUser()
    {
        m_closedByUser = true;
        m_observer = nullptr;
    }
    bool ClosedByUser() const { return m_closedByUser; }

    const std::string& Text() const { return m_text; }
    int Column() const { return m_column; }

private:
    void Append(const std::string& text);

    std::string m_text;
    int m_column = 0;
    bool m_closedByUser = false;
    Observer* m_observer = nullptr;
};
