#pragma once
#include <QIcon>

// The program's icon: lines of coloured source text on a dark page. Drawn at every size it is
// asked for, so it stays sharp at any scale; vardel.svg is the same picture for the desktop.
QIcon VardelIcon();
