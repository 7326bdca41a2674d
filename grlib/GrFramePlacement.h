#pragma once
#include <string>
#include <vector>

// A window rectangle in screen pixels; right and bottom lie just outside it.
struct GrRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    friend bool operator==(const GrRect&, const GrRect&) = default;
};

// How a frame comes back: its normal (restored) rectangle and whether it was minimised or
// maximised.
struct GrFramePlacement {
    GrRect normal;
    bool minimized = false;
    bool maximized = false;
    friend bool operator==(const GrFramePlacement&, const GrFramePlacement&) = default;
};

// How to show a frame whose placement was read.
enum class GrFrameShow {
    Normal,
    Maximized,
    Minimized,                 // restores to the normal rectangle
    MinimizedRestoreMaximized  // restores to maximised
};
GrFrameShow GrFrameShowOf(const GrFramePlacement& placement);

// The profile values of frames: section "Windows" holds the main frame's "Frame" text, the bar
// layout "BAR", the status bar's "StatusBar" and the splitter texts; section "FloatingWindows" holds one packed rectangle per
// floating window title.
namespace GrFrameProfile {
inline constexpr const char* kWindowsSection = "Windows";
inline constexpr const char* kFrameValue = "Frame";
inline constexpr const char* kBarValue = "BAR";
// Whether the status bar is shown (1) or hidden (0); the bar layout does not hold it.
inline constexpr const char* kStatusBarValue = "StatusBar";
inline constexpr const char* kDefaultSplitterValue = "VSPLIT";
inline constexpr const char* kFloatingSection = "FloatingWindows";
}  // namespace GrFrameProfile

// The "Frame" text: "%04d %04d %04d %04d %1d %1d" of left, top, right, bottom, minimised and
// maximised. The reader takes the numbers at the fixed offsets 0, 5, 10, 15, 20 and 22, so each
// coordinate is kept within -999..9999 when written (a wider number would shift every field
// after it).
std::string GrFormatFramePlacement(const GrFramePlacement& placement);
// False, leaving `placement` alone, for a text shorter than the six fields.
bool GrParseFramePlacement(const std::string& text, GrFramePlacement& placement);
// "Windows"/"Frame" through the profile; false when it is missing or short.
bool GrLoadFramePlacement(GrFramePlacement& placement);
void GrSaveFramePlacement(const GrFramePlacement& placement);

// The first-start placement on a screen's work area: one sixth of its width and height from its
// top-left corner, two thirds of its width and height in size.
GrRect GrDefaultFrameRect(const GrRect& workArea);

// A stored rectangle counts as visible when at least this much of it, each way, lies on one
// screen: enough to reach its title bar with the mouse.
inline constexpr int kGrMinVisiblePixels = 48;
bool GrIsRectVisible(const GrRect& rect, const std::vector<GrRect>& screens);
// `rect` when it is visible on one of `screens` (work areas, the primary first); otherwise
// `fallback` when that is; otherwise `rect`'s size (at most the primary work area) centred on the
// primary screen. A rectangle stored on a monitor that is gone comes back where it can be seen.
GrRect GrFitOnScreens(const GrRect& rect, const GrRect& fallback, const std::vector<GrRect>& screens);

// The widths of the frame the desktop draws around a window's client area.
struct GrFrameMargins {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    friend bool operator==(const GrFrameMargins&, const GrFrameMargins&) = default;
};
// The client rectangle that puts the whole window, frame included, inside `workArea`: no larger
// than the work area less the frame, and moved in by no more than it takes. A window that fits
// where it is stays there.
GrRect GrFitInsideWorkArea(const GrRect& client, const GrFrameMargins& frame, const GrRect& workArea);

// A splitter's rows: current and minimum height in pixels.
struct GrSplitterRow {
    int height = 0;
    int minimum = 0;
    friend bool operator==(const GrSplitterRow&, const GrSplitterRow&) = default;
};
// "%04u %04u " per row (heights kept within 0..9999, the four-character fields).
std::string GrFormatSplitterState(const std::vector<GrSplitterRow>& rows);
// Row i's numbers at offsets 10 x i and 10 x i + 5. False, nothing read, unless the text holds at
// least rowCount x 10 - 1 characters.
bool GrParseSplitterState(const std::string& text, int rowCount, std::vector<GrSplitterRow>& rows);
// "Windows"/`valueName` (empty: "VSPLIT").
void GrSaveSplitterState(const std::vector<GrSplitterRow>& rows, const std::string& valueName);
bool GrLoadSplitterState(int rowCount, std::vector<GrSplitterRow>& rows, const std::string& valueName);

// A floating window's rectangle under "FloatingWindows"/`title`: a packed value of top, left,
// bottom, right. Loading keeps each field of `rect` that is not stored.
void GrSaveFloatingRect(const std::string& title, const GrRect& rect);
void GrLoadFloatingRect(const std::string& title, GrRect& rect);
