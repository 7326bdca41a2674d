/*
 * Converts frame placements, splitter rows and floating rectangles to and from profile values, and
 * adjusts rectangles to the screens at hand. The load and save functions wrap the format and parse
 * functions, which must agree on fixed character offsets. The geometry functions neither read nor
 * write the profile: they work on the rectangles passed in and return a new one, so a caller has
 * to combine loading with fitting itself.
 */
#include "grlib/GrFramePlacement.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "grlib/GrRegistryManager.h"

namespace {

// Both limits print as four characters, "-999" and "9999"; a coordinate of 12000 is stored as
// 9999.
int FitField(int value)
{
    return std::clamp(value, -999, 9999);
}

// The decimal number at `offset`, read as far as it goes (sign, then digits).
int NumberAt(const std::string& text, std::size_t offset)
{
    if (offset >= text.size())
        return 0;
    // Base 10 is explicit because the fields are zero-padded: "0100" must give 100, not an octal
    // 64. Reading stops at the blank after the field, and text without digits gives 0.
    return static_cast<int>(std::strtol(text.c_str() + offset, nullptr, 10));
}

// Length shared by two spans: 0..100 and 60..200 share 100 - 60 = 40. Spans that don't meet give a
// negative difference, which becomes 0.
int Overlap(int aFrom, int aTo, int bFrom, int bTo)
{
    return std::max(0, std::min(aTo, bTo) - std::max(aFrom, bFrom));
}

}  // namespace

GrFrameShow GrFrameShowOf(const GrFramePlacement& placement)
{
    if (placement.minimized)
        return placement.maximized ? GrFrameShow::MinimizedRestoreMaximized : GrFrameShow::Minimized;
    return placement.maximized ? GrFrameShow::Maximized : GrFrameShow::Normal;
}

std::string GrFormatFramePlacement(const GrFramePlacement& placement)
{
    // Four fields of four characters with a blank after each, then two flags with a blank between,
    // make 20 + 3 = 23 characters.
    char text[64];
    std::snprintf(text, sizeof text, "%04d %04d %04d %04d %1d %1d", FitField(placement.normal.left),
                  FitField(placement.normal.top), FitField(placement.normal.right), FitField(placement.normal.bottom),
                  placement.minimized ? 1 : 0, placement.maximized ? 1 : 0);
    return text;
}

bool GrParseFramePlacement(const std::string& text, GrFramePlacement& placement)
{
    // The last flag sits at offset 22, so 23 characters are the least that hold all fields. Empty
    // text fails here too, before the placement is touched.
    if (text.size() < 23)
        return false;
    placement.normal = {NumberAt(text, 0), NumberAt(text, 5), NumberAt(text, 10), NumberAt(text, 15)};
    placement.minimized = NumberAt(text, 20) != 0;
    placement.maximized = NumberAt(text, 22) != 0;
    return true;
}

bool GrLoadFramePlacement(GrFramePlacement& placement)
{
    std::string text;
    GrRegistryManager(GrFrameProfile::kWindowsSection, false).String(GrFrameProfile::kFrameValue, text);
    return GrParseFramePlacement(text, placement);
}

void GrSaveFramePlacement(const GrFramePlacement& placement)
{
    std::string text = GrFormatFramePlacement(placement);
    GrRegistryManager(GrFrameProfile::kWindowsSection, true).String(GrFrameProfile::kFrameValue, text);
}

GrRect GrDefaultFrameRect(const GrRect& workArea)
{
    const int width = workArea.Width();
    const int height = workArea.Height();
    // For a work area of 1920 x 1040 at 0,0 this gives left 320, top 173, right 1600 and bottom
    // 866. The size is multiplied before it is divided, so that less is lost to rounding.
    const int left = workArea.left + width / 6;
    const int top = workArea.top + height / 6;
    return {left, top, left + width * 2 / 3, top + height * 2 / 3};
}

bool GrIsRectVisible(const GrRect& rect, const std::vector<GrRect>& screens)
{
    if (rect.IsEmpty())
        return false;
    // A rectangle smaller than the minimum can't show that much, so it must lie wholly on the
    // screen in that direction: one 30 pixels wide needs all 30.
    const int wantedWidth = std::min(rect.Width(), kGrMinVisiblePixels);
    const int wantedHeight = std::min(rect.Height(), kGrMinVisiblePixels);
    for (const GrRect& screen : screens) {
        // Both directions must pass on the same screen. A window 60 pixels wide with 30 on each of
        // two monitors doesn't count as visible.
        if (Overlap(rect.left, rect.right, screen.left, screen.right) >= wantedWidth &&
            Overlap(rect.top, rect.bottom, screen.top, screen.bottom) >= wantedHeight)
            return true;
    }
    return false;
}

GrRect GrFitOnScreens(const GrRect& rect, const GrRect& fallback, const std::vector<GrRect>& screens)
{
    // Without screens there is nothing to judge by, so the rectangle comes back unchanged.
    if (screens.empty() || GrIsRectVisible(rect, screens))
        return rect;
    if (GrIsRectVisible(fallback, screens))
        return fallback;
    const GrRect& primary = screens.front();
    // An empty rectangle has no usable size, so the fallback lends its own.
    const GrRect& sized = rect.IsEmpty() ? fallback : rect;
    // std::clamp needs its upper limit to be no less than its lower one; the inner max ensures
    // that even for an empty primary area.
    const int width = std::clamp(sized.Width(), 1, std::max(1, primary.Width()));
    const int height = std::clamp(sized.Height(), 1, std::max(1, primary.Height()));
    const int left = primary.left + (primary.Width() - width) / 2;
    const int top = primary.top + (primary.Height() - height) / 2;
    return {left, top, left + width, top + height};
}

// Limits the size first, then moves the position. Across a work area of 0..1000 with margins of 8,
// a client at 900..1200 keeps its width of 300 and moves to left 692, so that its frame ends at
// 1000.
GrRect GrFitInsideWorkArea(const GrRect& client, const GrFrameMargins& frame, const GrRect& workArea)
{
    const int width = std::clamp(client.Width(), 1, std::max(1, workArea.Width() - frame.left - frame.right));
    const int height = std::clamp(client.Height(), 1, std::max(1, workArea.Height() - frame.top - frame.bottom));
    // Right and bottom edges first, so that a window larger than the area keeps its top-left
    // corner (title bar and menus) in sight.
    int left = std::min(client.left, workArea.right - frame.right - width);
    int top = std::min(client.top, workArea.bottom - frame.bottom - height);
    left = std::max(left, workArea.left + frame.left);
    top = std::max(top, workArea.top + frame.top);
    return {left, top, left + width, top + height};
}

std::string GrFormatSplitterState(const std::vector<GrSplitterRow>& rows)
{
    std::string text;
    for (const GrSplitterRow& row : rows) {
        char field[32];
        // Clamping comes before the cast, so a negative height is written as 0 and not as a huge
        // unsigned number. Each row takes exactly ten characters.
        std::snprintf(field, sizeof field, "%04u %04u ", static_cast<unsigned>(std::clamp(row.height, 0, 9999)),
                      static_cast<unsigned>(std::clamp(row.minimum, 0, 9999)));
        text += field;
    }
    return text;
}

bool GrParseSplitterState(const std::string& text, int rowCount, std::vector<GrSplitterRow>& rows)
{
    // The blank after the last row may be missing, hence the - 1: two rows need 19 characters. The
    // check precedes the clear, so a failure leaves the caller's rows intact.
    if (rowCount <= 0 || static_cast<int>(text.size()) < rowCount * 10 - 1)
        return false;
    rows.clear();
    for (int i = 0; i < rowCount; ++i)
        rows.push_back({NumberAt(text, static_cast<std::size_t>(10 * i)),
                        NumberAt(text, static_cast<std::size_t>(10 * i + 5))});
    return true;
}

void GrSaveSplitterState(const std::vector<GrSplitterRow>& rows, const std::string& valueName)
{
    std::string text = GrFormatSplitterState(rows);
    // The same substitution for an empty name is made when loading; the two must stay alike for
    // the state to be found again.
    GrRegistryManager(GrFrameProfile::kWindowsSection, true)
        .String(valueName.empty() ? GrFrameProfile::kDefaultSplitterValue : valueName, text);
}

bool GrLoadSplitterState(int rowCount, std::vector<GrSplitterRow>& rows, const std::string& valueName)
{
    std::string text;
    GrRegistryManager(GrFrameProfile::kWindowsSection, false)
        .String(valueName.empty() ? GrFrameProfile::kDefaultSplitterValue : valueName, text);
    return GrParseSplitterState(text, rowCount, rows);
}

void GrSaveFloatingRect(const std::string& title, const GrRect& rect)
{
    GrRect stored = rect;
    GrRegistryManager manager(GrFrameProfile::kFloatingSection, true);
    // The four numbers carry no names, so their order alone tells them apart. It is top, left,
    // bottom, right, unlike the member order of GrRect, and GrLoadFloatingRect must follow it.
    manager.BeginKey(title);
    manager.Integer(stored.top);
    manager.Integer(stored.left);
    manager.Integer(stored.bottom);
    manager.Integer(stored.right);
    manager.EndKey();
}

void GrLoadFloatingRect(const std::string& title, GrRect& rect)
{
    GrRegistryManager manager(GrFrameProfile::kFloatingSection, false);
    manager.BeginKey(title);
    manager.Integer(rect.top);
    manager.Integer(rect.left);
    manager.Integer(rect.bottom);
    manager.Integer(rect.right);
    manager.EndKey();
}
