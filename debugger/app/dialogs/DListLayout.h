#pragma once
#include <functional>
#include <string>
#include <vector>

class GrRegistryManager;

// Where a resizable window stands, in pixels; a width or height of 0 keeps the window's own
// size and place. The value names are spelled as the profile has always had them.
struct DWindowPlacement {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool HasSize() const { return width > 0 && height > 0; }
    void Exchange(GrRegistryManager& registry);
};

// What a list or tree window keeps in its profile section for the run: for a sortable list
// (Breakpoints, Scope, Symbols) the column widths in characters, the sort column and direction,
// packed as "columns", and beside them what the window adds (Symbols: show all, packed last;
// Breakpoints and the source tree: the window's placement). The profile is read when the window
// first opens in the run; later openings keep what this run changed; the values are stored at exit
// only when they were read.
class DListLayout {
public:
    enum class Extra { None, ShowAll, Placement };

    // `columnChars` empty: no "columns" value (the source tree keeps its placement only).
    DListLayout(std::string section, std::vector<int> columnChars, Extra extra = Extra::None);

    // The first call of the run reads the profile; later calls do nothing.
    void Load();
    // At exit: writes the values when Load read them.
    void StoreAtExit();
    bool IsLoaded() const { return m_isLoaded; }
    // Reads (`storing` false) or writes the section now, whatever was done before.
    void Exchange(bool storing);

    // A loaded width of 0 becomes `widthForZero(column)`, when set (Scope's rule).
    std::function<int(int column)> widthForZero;

    std::vector<int> columnChars;
    int sortColumn = 0;
    int sortDirection = 1;
    bool showAll = true;
    DWindowPlacement placement;

private:
    std::string m_section;
    Extra m_extra;
    bool m_isLoaded = false;
};
