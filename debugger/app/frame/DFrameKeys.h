#pragma once
#include <string>

// The main window's key rules that do not need a window: which pane a key typed in the command bar
// scrolls, and where Tab and Shift+Tab move the keyboard focus.
namespace frame_keys {

enum class Key { PageUp, PageDown, Home, End, Up, Down, Left, Right, Other };

// The scroll a key of the command bar asks for while Alt or Ctrl is held and the box is empty:
// Ctrl scrolls the source pane, Alt the selected tab's pane. `code` is a GrScrollModel scroll code.
struct BarScroll {
    bool consumed = false;
    bool sourcePane = false;
    unsigned code = 0;
};
BarScroll ScrollFromCommandBar(Key key, bool ctrl, bool alt, bool boxEmpty);

// The places the focus cycle knows.
enum class FocusPlace { CommandBar, SourcePane, SelectedTab, Other };
// Where Tab (forward) or Shift+Tab moves the focus from `from`; CommandBar as the answer also
// means the command box grabs the focus.
FocusPlace NextFocus(FocusPlace from, bool forward);

// The focus marker: which window shows it, from the view that has the keyboard focus. The register
// pane and the command box show none; a docked tab marks the tab container, a floating one itself.
enum class ActiveView { None, Registers, Source, DockedTab, FloatingTab };
enum class MarkedWindow { None, SourcePane, TabContainer, FloatingTab };
MarkedWindow FocusMarker(ActiveView active);
// The marker's place in a window of `width` x `height`: its top left corner, `size` pixels left of
// and above the bottom-right corner (never outside the window).
struct MarkerPlace {
    int x = 0;
    int y = 0;
};
MarkerPlace FocusMarkerPlace(int width, int height, int size);

// Whether a key that a pane leaves unused goes on to the command box: a printable character (typing
// anywhere types a command) or Esc (which clears the box). `text` is what the key types, UTF-32.
// Keys that type nothing (Shift, Ctrl, function keys) and control characters (Enter, Ctrl+C) never
// do: the Shift of a capital would take the focus from the pane before its letter, and an Enter
// would run whatever line the box holds.
bool GoesToCommandBox(const std::u32string& text, bool isEscape);

}  // namespace frame_keys
