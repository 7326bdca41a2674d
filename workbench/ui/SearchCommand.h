#pragma once
#include <QObject>

#include "workbench/ui/QuorbelView.h"

class DocumentArea;
class QuorbelActions;
class QWidget;
class SearchCombo;

// The toolbar's search: the search box with the words kept in the settings file, and the search
// for its word in the active view from the position shared by all views.
class SearchCommand : public QObject {
    Q_OBJECT
public:
    // The box is a child of `toolBar`; it and `documents` outlive this object.
    SearchCommand(QWidget* toolBar, DocumentArea& documents, const QuorbelActions& actions);

    SearchCombo* SearchBox() const { return m_search; }

    // Searches the box's word in the active view; the word joins the box's list and the search
    // words of the settings file.
    void SearchWordCommand(QuorbelView::SearchFocus focus = QuorbelView::SearchFocus::View);
    // Fills the box from SearchWords.
    void LoadSearchWords();

private:
    DocumentArea& m_documents;
    SearchCombo* m_search;
};
