/*
 * An editable combo box that reports Enter as a search request and gathers the words searched for,
 * leaving the typed text alone while its list grows.
 */
#include "workbench/ui/SearchCombo.h"

#include <QKeyEvent>
#include <QLineEdit>

#include "workbench/ui/QuorbelText.h"
#include "workbench/IdeSettings.h"

SearchCombo::SearchCombo(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    // Enter adds nothing to the list by itself; Remember does.
    setInsertPolicy(QComboBox::NoInsert);
    setMinimumContentsLength(18);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setToolTip(QStringLiteral("search word"));
    lineEdit()->setPlaceholderText(QStringLiteral("search word"));
}

void SearchCombo::SetWords(const std::vector<std::string>& words)
{
    clear();
    for (std::size_t i = 0; i < words.size() && i < kSearchWordLimit; ++i)
        addItem(TextToQt(words[i]));
    setEditText(QString());
}

void SearchCombo::Remember(const QString& word)
{
    if (word.isEmpty() || findText(word, Qt::MatchFixedString) >= 0)
        return;
    // The first item added to an empty list becomes current and replaces the typed text, so that
    // is put back.
    const QString text = currentText();
    addItem(word);
    setEditText(text);
}

void SearchCombo::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        emit SearchRequested(currentText());
        return;
    }
    QComboBox::keyPressEvent(event);
}
