/*
 * Loading and saving share one path, Exchange(), which passes the field's text through the history
 * and rebuilds the list and the text from what comes back.
 */
#include "grlib/ui/GrHistoryCombo.h"

#include <QLineEdit>

#include "grlib/GrStringHistory.h"
#include "grlib/ui/GrMessageBoxes.h"

GrHistoryCombo::GrHistoryCombo(GrStringHistory& history, QWidget* parent) : QComboBox(parent), m_history(history)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);  // the history decides the order, not the box
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(20);
    setMaxVisibleItems(history.Capacity());
}

void GrHistoryCombo::Exchange(bool saving)
{
    // Read before clear() and put back last: the first item added to an empty box becomes current
    // and overwrites the edit text.
    std::string text = Text();
    m_history.Exchange(saving, text);
    clear();
    for (const std::string& entry : m_history.Items())
        addItem(GrTextToQt(entry));
    SetText(text);
}

void GrHistoryCombo::LoadFromHistory()
{
    Exchange(false);
}

std::string GrHistoryCombo::SaveToHistory()
{
    Exchange(true);
    return Text();
}

std::string GrHistoryCombo::Text() const
{
    return GrTextFromQt(currentText());
}

void GrHistoryCombo::SetText(const std::string& text)
{
    setEditText(GrTextToQt(text));
}
