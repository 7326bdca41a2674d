#pragma once
#include <QComboBox>

#include <string>
#include <vector>

// The toolbar's search box: an editable list of search words. Enter runs the search (the box
// keeps its editing keys: cut, copy and paste work on its text, not on the document).
class SearchCombo : public QComboBox {
    Q_OBJECT
public:
    explicit SearchCombo(QWidget* parent = nullptr);

    // The words of the list, in order; at most the first 10 are taken.
    void SetWords(const std::vector<std::string>& words);
    // Adds `word` to the list unless it is empty or listed already without regard to case.
    void Remember(const QString& word);

signals:
    void SearchRequested(const QString& word);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
