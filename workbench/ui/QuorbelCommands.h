#pragma once
#include <map>

class QAction;
class QObject;

// The commands of Quorbel's menus and toolbar.
enum class QuorbelCommand {
    New, Open, Close, Save, SaveAs, Print, PrintPreview, PrintSetup, Exit,
    NewProject, OpenProject, EditProject, SaveProject, SaveProjectAs,
    Undo, Redo, Cut, Copy, Paste, SelectAll, ReadOnly, Find, FindNext, Replace,
    ToggleToolbar, ToggleStatusBar, ToggleProjTree, ToggleOutprint, Settings,
    NewWindow, Cascade, Tile, WordHelp,
    HelpTopics, About,
    SearchWord, Tool1, Tool2, Tool3, StopTool,
};

// One action per command, owned by `owner`: its text, shortcut, status tip and tooltip (the
// prompt's two halves) and toolbar icon from the command table. Nothing is connected yet; each
// part of the main window connects the commands of its own job.
class QuorbelActions {
public:
    explicit QuorbelActions(QObject* owner);

    QAction* operator()(QuorbelCommand command) const;

private:
    std::map<QuorbelCommand, QAction*> m_actions;
};

// The three tool commands, tool 0..2 in order.
inline constexpr QuorbelCommand kToolCommands[] = {QuorbelCommand::Tool1, QuorbelCommand::Tool2,
                                                   QuorbelCommand::Tool3};
