#pragma once
#include <functional>
#include <string>

#include "grlib/GrScrollModel.h"

class GrTextLines;

// What the text panes (Data, Output, View) do beyond scrolling, without their windows: the search
// shared by all of them, the text the context actions work on, and the View pane's status text.

// The search state that FIND and every text pane share (the dialogs' memory holds the one of the
// run): the remembered text and direction, and the case flag kept in the profile ("Settings",
// "Case Sensitive Search"). At most one Find dialog exists.
class DTextSearch {
public:
    const std::string& Text() const { return m_text; }
    bool Forward() const { return m_forward; }
    bool MatchCase() const { return m_matchCase; }
    // What the Find dialog reports with each of its messages: the text and direction are
    // remembered; a changed case flag is stored in the profile.
    void Remember(const std::string& text, bool forward, bool matchCase);
    // Read when the Find dialog opens.
    void LoadCaseFlag();

    bool DialogOpen() const { return m_dialogOpen; }
    void SetDialogOpen(bool open) { m_dialogOpen = open; }

    // FIND's search in `pane`: a non-zero direction (> 0 forward) and a non-empty text are
    // remembered first. With no remembered text `openDialog` is set and 0 returned; otherwise one
    // search in the remembered direction: 0 found, -30 (forward) or -31 (backward) not found.
    int Find(GrScrollModel& pane, const std::string& text, int direction, bool& openDialog);
    // Find Next (`forward`) and Find Previous: the same with the given direction, which is not
    // remembered.
    int Again(GrScrollModel& pane, bool forward, bool& openDialog);
    // The same over a pane's own search (a window searches its model and repaints).
    using Finder = std::function<bool(const std::string& text, bool forward, bool matchCase)>;
    int Again(const Finder& find, bool forward, bool& openDialog);

private:
    std::string m_text;
    bool m_forward = true;
    bool m_matchCase = false;
    bool m_dialogOpen = false;
};

// The text the context actions work on: the selection when it lies on one line; otherwise the
// identifier at `rightClick` (the cell of the last right-button press), or an empty text.
std::string TextViewSelectedText(const GrScrollModel& pane, const GrTextLines& store, const GrCell& rightClick);

// The text parses completely as an expression (with `addressOnly` registers stand for their
// contents). An empty text is none.
bool TextIsExpression(const std::string& text, bool addressOnly);

// The labels of the two context actions, with the text they act on.
std::string AddWatchLabel(const std::string& text);
std::string ViewSourceLabel(const std::string& text);
// The command lines they issue; empty when the text does not qualify (not an expression, not an
// address).
std::string AddWatchCommand(const std::string& text);
std::string ViewSourceCommand(const std::string& text);

// The View pane's status text: "Line %i%c in %s" with the first visible line (from 0) + 1 and the
// viewed file's name; empty while no file is viewed.
std::string FileViewStatusText(int firstVisibleLine, const std::string& fileName);
