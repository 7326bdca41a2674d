#pragma once
#include <QMargins>
#include <QRect>

#include "grlib/GrFramePlacement.h"

class QWidget;

// Top-level windows are placed so that all of each, the frame the desktop draws included, lies
// inside the work area of a screen (the screen less its panels and docks). The main windows of
// the debugger, the IDE and the lexer editor open through here, a stored rectangle included.

// The frame around `window`: the one the desktop drew, or, before the window is framed, that of
// another framed window of the program, else an estimate from the style (a title bar and thin
// borders).
QMargins GrFrameMarginsOf(const QWidget& window);

// The work area of the screen that holds most of `rect` (the primary screen when none does).
QRect GrWorkAreaFor(const QRect& rect);

// Gives `window` the client rectangle `client` (screen coordinates), grown to the window's minimum
// size and then fitted inside the work area with its frame. A minimum size larger than what the
// work area holds is lowered to it: the window's layout takes the rest. Once the desktop frames the
// window and its frame turns out other than was reckoned, it is fitted again, once. A maximised or
// full-screen window keeps `client` as its normal rectangle.
void GrPlaceInsideWorkArea(QWidget& window, const QRect& client);

// GrPlaceInsideWorkArea at the window's size centred on the work area of `near`'s screen (the
// primary screen with none): for windows that have no stored place.
void GrCentreInsideWorkArea(QWidget& window, const QWidget* near = nullptr);

// GrPlaceInsideWorkArea where the window is now: for a window that grew after it was shown.
void GrKeepInsideWorkArea(QWidget& window);

// Every dialog of the program (its own, the message boxes, the file dialogs) opens as the main
// windows do: no larger than the work area holds and, its frame included, inside it. Qt places a
// dialog over its parent with no regard to the panels; each one is fitted as it shows. Call once the
// application exists; calling again does nothing more.
void GrKeepDialogsInsideWorkArea();

GrFrameMargins GrFromQMargins(const QMargins& margins);
