#pragma once
#include <QComboBox>

#include <string>

class GrStringHistory;

// An entry field that remembers what was typed: an editable combo box over a GrStringHistory
// (most recent first). The dialog that owns it exchanges its text with the history when it opens
// (LoadFromHistory) and when it closes with OK (SaveToHistory).
class GrHistoryCombo : public QComboBox {
    Q_OBJECT
public:
    explicit GrHistoryCombo(GrStringHistory& history, QWidget* parent = nullptr);

    // The list becomes the history's entries and the text its most recent one.
    void LoadFromHistory();
    // The current text goes to the front of the history; the list and text follow it. Returns the
    // text.
    std::string SaveToHistory();

    std::string Text() const;
    void SetText(const std::string& text);

private:
    void Exchange(bool saving);

    GrStringHistory& m_history;
};
