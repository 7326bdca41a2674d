/*
 * Turns two constant tables into the program's QAction objects. The constructor walks the command
 * table, makes one action per row and files it in m_actions under its command, then walks the icon
 * table and looks each action up again through operator(). Menus, toolbars and handlers that ask
 * for the same command thus share one action, and enabling or disabling it shows in all of them.
 */
#include "workbench/ui/QuorbelCommands.h"

#include <QAction>
#include <QKeySequence>

#include "workbench/ui/QuorbelIcons.h"

using Command = QuorbelCommand;

namespace {

// Columns: command, menu text, shortcut, prompt (status tip, then "\n" and the tooltip).
struct CommandRow {
    Command command;
    const char* text;
    // Takes precedence over `shortcut`, which is read only when this is UnknownKey. With
    // UnknownKey here and a null `shortcut`, the command has no key at all.
    QKeySequence::StandardKey standardKey;
    const char* shortcut;
    const char* prompt;
};

// Each command has exactly one row. A second row would replace the first in m_actions and leave an
// action that nobody can reach by its command. Shortcuts must differ too: when two enabled actions
// in one window share a key, Qt reports it as ambiguous and triggers neither.
constexpr CommandRow kCommandRows[] = {
    {Command::New, "&New", QKeySequence::New, nullptr, "Create a new document\nNew"},
    {Command::Open, "&Open...", QKeySequence::Open, nullptr, "Open an existing document\nOpen"},
    {Command::Close, "&Close", QKeySequence::UnknownKey, nullptr, "Close the active document\nClose"},
    {Command::Save, "&Save", QKeySequence::Save, nullptr, "Save the active document\nSave"},
    {Command::SaveAs, "Save &As...", QKeySequence::UnknownKey, nullptr, "Save the active document with a new name\nSave As"},
    {Command::Print, "&Print...", QKeySequence::Print, nullptr, "Print the active document\nPrint"},
    {Command::PrintPreview, "Print Pre&view", QKeySequence::UnknownKey, nullptr, "Display full pages\nPrint Preview"},
    {Command::PrintSetup, "P&rint Setup...", QKeySequence::UnknownKey, nullptr,
     "Change the printer and printing options\nPrint Setup"},
    {Command::Exit, "E&xit", QKeySequence::UnknownKey, nullptr, "Quit the application; prompts to save documents\nExit"},
    {Command::NewProject, "New Project", QKeySequence::UnknownKey, nullptr, "create a new project"},
    {Command::OpenProject, "Open Project", QKeySequence::UnknownKey, nullptr, "open a project"},
    {Command::EditProject, "Edit Project", QKeySequence::UnknownKey, nullptr, "edit the project"},
    {Command::SaveProject, "Save Project", QKeySequence::UnknownKey, nullptr, "save the project"},
    {Command::SaveProjectAs, "Save As Project", QKeySequence::UnknownKey, nullptr, "save the project as ..."},
    {Command::Undo, "&Undo", QKeySequence::UnknownKey, "Ctrl+Z", "Undo the last action\nUndo"},
    {Command::Redo, "&Redo", QKeySequence::UnknownKey, "Ctrl+Y", "Redo the previously undone action\nRedo"},
    {Command::Cut, "Cu&t", QKeySequence::UnknownKey, "Ctrl+X", "Cut the selection and put it on the Clipboard\nCut"},
    {Command::Copy, "&Copy", QKeySequence::UnknownKey, "Ctrl+C", "Copy the selection and put it on the Clipboard\nCopy"},
    {Command::Paste, "&Paste", QKeySequence::UnknownKey, "Ctrl+V", "Insert Clipboard contents\nPaste"},
    {Command::SelectAll, "Select A&ll", QKeySequence::UnknownKey, "Ctrl+A", "Select the entire document\nSelect All"},
    {Command::ReadOnly, "Read &Only", QKeySequence::UnknownKey, nullptr, "Make the document read-only or writable"},
    {Command::Find, "&Find...", QKeySequence::UnknownKey, "Ctrl+F", "Find the specified text\nFind"},
    {Command::FindNext, "F&ind Next", QKeySequence::UnknownKey, "F3", "Repeat the last search\nFind Next"},
    {Command::Replace, "R&eplace", QKeySequence::UnknownKey, "Ctrl+H", "Replace specific text with different text\nReplace"},
    {Command::ToggleToolbar, "&Toolbar", QKeySequence::UnknownKey, nullptr, "Show or hide the toolbar\nToggle ToolBar"},
    {Command::ToggleStatusBar, "&Status Bar", QKeySequence::UnknownKey, nullptr,
     "Show or hide the status bar\nToggle StatusBar"},
    {Command::ToggleProjTree, "&ProjTree", QKeySequence::UnknownKey, nullptr,
     "Show or hide the Project-Tree\nToggle Project-Tree"},
    {Command::ToggleOutprint, "&Outprint", QKeySequence::UnknownKey, nullptr,
     "Show or hide the Outprint-Window\nToggle Outprint-Window"},
    {Command::Settings, "Settings", QKeySequence::UnknownKey, nullptr, "open the Settings-Editor "},
    {Command::NewWindow, "&New Window", QKeySequence::UnknownKey, nullptr,
     "Open another window for the active document\nNew Window"},
    {Command::Cascade, "&Cascade", QKeySequence::UnknownKey, nullptr, "Arrange windows so they overlap\nCascade Windows"},
    {Command::Tile, "&Tile", QKeySequence::UnknownKey, nullptr, "Arrange windows as non-overlapping tiles\nTile Windows"},
    {Command::WordHelp, "WordHelp", QKeySequence::UnknownKey, "Ctrl+F1",
     "display information for selected word (if defined)\nword-help"},
    {Command::HelpTopics, "&Help Topics", QKeySequence::HelpContents, nullptr, "List Help topics\nHelp Topics"},
    {Command::About, "&About quorbel...", QKeySequence::UnknownKey, nullptr,
     "Display program information, version number and copyright\nAbout"},
    {Command::SearchWord, "Search word", QKeySequence::UnknownKey, nullptr, "search for given word\nseach word"},
    {Command::Tool1, "Tool 1", QKeySequence::UnknownKey, nullptr, "Tool 1\nTool 1"},
    {Command::Tool2, "Tool 2", QKeySequence::UnknownKey, nullptr, "Tool 2\nTool 2"},
    {Command::Tool3, "Tool 3", QKeySequence::UnknownKey, nullptr, "Tool 3\nTool 3"},
    {Command::StopTool, "&Stop Tool", QKeySequence::UnknownKey, nullptr,
     "End the running tool and every program it started\nStop Tool"},
};

// Columns: command, icon of the toolbar button.
struct IconRow {
    Command command;
    QuorbelIcon icon;
};
// Every command listed here also needs a row in kCommandRows, because the constructor uses the
// looked-up action without testing it for null. Commands that are absent here simply have no icon.
constexpr IconRow kIconRows[] = {
    {Command::New, QuorbelIcon::New},       {Command::Open, QuorbelIcon::Open},
    {Command::Save, QuorbelIcon::Save},     {Command::Cut, QuorbelIcon::Cut},
    {Command::Copy, QuorbelIcon::Copy},     {Command::Paste, QuorbelIcon::Paste},
    {Command::SearchWord, QuorbelIcon::Search}, {Command::Tool1, QuorbelIcon::Tool1},
    {Command::Tool2, QuorbelIcon::Tool2},   {Command::Tool3, QuorbelIcon::Tool3},
    {Command::StopTool, QuorbelIcon::Stop}, {Command::WordHelp, QuorbelIcon::WordHelp},
    {Command::Print, QuorbelIcon::Print},   {Command::About, QuorbelIcon::About},
};

}  // namespace

// `owner` becomes the parent of the actions and deletes them; m_actions holds plain pointers, so
// this object must not be asked for actions after the owner is gone.
QuorbelActions::QuorbelActions(QObject* owner)
{
    for (const CommandRow& row : kCommandRows) {
        auto* action = new QAction(QString::fromLatin1(row.text), owner);
        const QString prompt = QString::fromLatin1(row.prompt);
        // "Create a new document\nNew" splits at 21: the first 21 characters become the status tip
        // and the text from 22 on, "New", the tooltip. "open a project" has no line break and
        // gives -1, so the whole prompt is the status tip and Qt derives the tooltip from the
        // action's text.
        const qsizetype split = prompt.indexOf(QLatin1Char('\n'));
        action->setStatusTip(split < 0 ? prompt : prompt.left(split));
        if (split >= 0)
            action->setToolTip(prompt.mid(split + 1));
        // A standard key brings all the bindings the platform defines for it, possibly several or
        // none, whereas a text such as "Ctrl+Y" sets exactly one.
        if (row.standardKey != QKeySequence::UnknownKey)
            action->setShortcuts(row.standardKey);
        else if (row.shortcut)
            action->setShortcut(QKeySequence(QString::fromLatin1(row.shortcut)));
        m_actions[row.command] = action;
    }
    // Runs after the first loop, as the lookup finds only actions that are already filed.
    for (const IconRow& row : kIconRows)
        (*this)(row.command)->setIcon(MakeQuorbelIcon(row.icon));
}

// Gives null for a command without a row. ProjectFrame uses the result directly, so the commands
// it names have to stay in the table.
QAction* QuorbelActions::operator()(QuorbelCommand command) const
{
    const auto found = m_actions.find(command);
    return found == m_actions.end() ? nullptr : found->second;
}
