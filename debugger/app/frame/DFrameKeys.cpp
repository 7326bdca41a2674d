/*
 * Answers the main window's key and focus questions from the arguments alone, with no state kept
 * and no window touched. The caller acts on the answer: it sends the scroll code, moves the focus
 * or places the marker.
 */
#include "debugger/app/frame/DFrameKeys.h"

#include "grlib/GrScrollModel.h"

namespace frame_keys {

BarScroll ScrollFromCommandBar(Key key, bool ctrl, bool alt, bool boxEmpty)
{
    BarScroll scroll;
    // The unfilled result has `consumed` false, which leaves the key to the box. A box with text
    // keeps its own editing keys even with Ctrl or Alt held.
    if (!(ctrl || alt) || !boxEmpty || key == Key::Other)
        return scroll;
    using M = GrScrollModel;
    // The other axis gets an action that does nothing.
    constexpr M::Action none = M::kEndScroll;
    switch (key) {
    case Key::PageUp: scroll.code = M::Code(none, M::kPageBack); break;
    case Key::PageDown: scroll.code = M::Code(none, M::kPageForward); break;
    case Key::Home: scroll.code = M::Code(none, M::kStart); break;
    case Key::End: scroll.code = M::Code(none, M::kEnd); break;
    case Key::Up: scroll.code = M::Code(none, M::kLineBack); break;
    case Key::Down: scroll.code = M::Code(none, M::kLineForward); break;
    case Key::Left: scroll.code = M::Code(M::kLineBack, none); break;
    case Key::Right: scroll.code = M::Code(M::kLineForward, none); break;
    case Key::Other: break;
    }
    scroll.consumed = true;
    // Ctrl decides when both modifiers are down.
    scroll.sourcePane = ctrl;
    return scroll;
}

FocusPlace NextFocus(FocusPlace from, bool forward)
{
    if (forward) {
        switch (from) {
        case FocusPlace::CommandBar: return FocusPlace::SourcePane;
        case FocusPlace::SourcePane: return FocusPlace::SelectedTab;
        // A place outside the cycle goes to the command bar, as the selected tab does.
        default: return FocusPlace::CommandBar;
        }
    }
    switch (from) {
    case FocusPlace::CommandBar: return FocusPlace::SelectedTab;
    case FocusPlace::SourcePane: return FocusPlace::CommandBar;
    default: return FocusPlace::SourcePane;
    }
}

MarkedWindow FocusMarker(ActiveView active)
{
    switch (active) {
    case ActiveView::Source: return MarkedWindow::SourcePane;
    case ActiveView::DockedTab: return MarkedWindow::TabContainer;
    case ActiveView::FloatingTab: return MarkedWindow::FloatingTab;
    case ActiveView::None:
    case ActiveView::Registers: return MarkedWindow::None;
    }
    return MarkedWindow::None;
}

MarkerPlace FocusMarkerPlace(int width, int height, int size)
{
    MarkerPlace place;
    // Width 100 and size 12 give 88; width 8 gives 0, not -4.
    place.x = width > size ? width - size : 0;
    place.y = height > size ? height - size : 0;
    return place;
}

bool GoesToCommandBox(const std::u32string& text, bool isEscape)
{
    if (isEscape)
        return true;
    if (text.empty())
        return false;
    for (char32_t c : text) {
        // One control character, C0, DEL or C1, rejects the whole text.
        if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0))
            return false;
    }
    return true;
}

}  // namespace frame_keys
