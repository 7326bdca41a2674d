#pragma once
#include <QIcon>

// Debrix51's application icon: the desktop theme's "debrix51" where the desktop entry installed one,
// else the drawing shipped in the program.
QIcon Debrix51Icon();
// Makes it the icon of every window of the program (the main window, the About box, dialogs).
void InstallDebrix51Icon();
