#include "workbench/ui/SearchCommand.h"

#include <QAction>

#include "workbench/ui/DocumentArea.h"
#include "workbench/ui/QuorbelCommands.h"
#include "workbench/ui/QuorbelText.h"
#include "workbench/ui/QuorbelView.h"
#include "workbench/ui/SearchCombo.h"
#include "workbench/IdeSettings.h"

SearchCommand::SearchCommand(QWidget* toolBar, DocumentArea& documents, const QuorbelActions& actions)
    : m_documents(documents), m_search(new SearchCombo(toolBar))
{
    connect(actions(QuorbelCommand::SearchWord), &QAction::triggered, this, [this] { SearchWordCommand(); });
    // Enter in the box keeps the focus there: the next Enter finds the next occurrence, and no
    // key meant for the box ever types into the document.
    connect(m_search, &SearchCombo::SearchRequested, this, [this] {
        if (m_documents.ActiveView())
            SearchWordCommand(QuorbelView::SearchFocus::Keep);
    });
    LoadSearchWords();
}

void SearchCommand::SearchWordCommand(QuorbelView::SearchFocus focus)
{
    const QString word = m_search->currentText();
    m_search->Remember(word);
    if (!word.isEmpty())
        AddSearchWord(SearchWords, TextFromQt(word));
    if (QuorbelView* view = m_documents.ActiveView())
        view->SearchWord(word, focus);
}

void SearchCommand::LoadSearchWords()
{
    m_search->SetWords(SearchWords);
}
