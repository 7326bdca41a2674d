#pragma once
#include <QIcon>

// The toolbar's icons, drawn as vectors at whatever size and scale they are shown, in the
// palette's colours so that light and dark desktops both show them.
// Program: the applications own icon (a source page with coloured lines).
enum class QuorbelIcon { Program, New, Open, Save, Cut, Copy, Paste, Search, Tool1, Tool2, Tool3, Stop, WordHelp, Print, About };

QIcon MakeQuorbelIcon(QuorbelIcon icon);
