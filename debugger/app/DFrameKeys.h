#pragma once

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

}  // namespace frame_keys
