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
    connect(actions(QuorbelCommand::SearchWord), &QAction::triggered, this, &SearchCommand::SearchWordCommand);
    connect(m_search, &SearchCombo::SearchRequested, this, [this] {
        if (m_documents.ActiveView())
            SearchWordCommand();
    });
    LoadSearchWords();
}

void SearchCommand::SearchWordCommand()
{
    const QString word = m_search->currentText();
    m_search->Remember(word);
    if (!word.isEmpty())
        AddSearchWord(SearchWords, TextFromQt(word));
    if (QuorbelView* view = m_documents.ActiveView())
        view->SearchWord(TextFromQt(word));
}

void SearchCommand::LoadSearchWords()
{
    m_search->SetWords(SearchWords);
}
