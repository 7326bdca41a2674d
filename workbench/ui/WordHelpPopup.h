#pragma once
#include <memory>

class QMessageBox;
class QuorbelView;
class QWidget;

// The message box the WordHelp command shows for what is selected in `view` (the program's own
// lookup of the word in the lexer's keywords), built but not run, so a caller that must not wait
// shows it itself. Null when the command shows nothing (a word that has no help).
std::unique_ptr<QMessageBox> WordHelpPopup(QuorbelView& view, QWidget* parent);
