#pragma once
#include <string>
#include <vector>

#include "debugger/app/dialogs/DAppOptions.h"
#include "debugger/core/DialogModel.h"
#include "grlib/GrFontAndColor.h"

// "Extensions": the start-up program with its action, and the LOAD, EX1 and EX2 programs with their
// "close communications" flags. The application copies its options in before the dialog shows and
// takes them back on OK.
class DExtensionsDialogModel : public DialogModel {
public:
    // The path fields, in order; each has a Browse button.
    enum Path { kStartupPath, kLoadPath, kEx1Path, kEx2Path, kPathCount };
    static constexpr int kActionCount = 3;
    static constexpr const char* kCloseCommsLabel = "&Close communications before running";

    // Empty paths, action 0, the three flags set.
    DExtensionsDialogModel() : DialogModel(DialogId::Extensions) {}

    void CopyFrom(const DAppOptions& options);
    void CopyTo(DAppOptions& options) const;

    std::string paths[kPathCount];
    int startupAction = 0;
    // The close-communications flags of the LOAD, EX1 and EX2 programs.
    bool closeComms[3] = {true, true, true};
    // The label of a path field.
    static const char* PathLabel(int path);
};

// "Fonts and Colors": one category per pane font of the application, in its order. The window runs
// the font and colour dialogs and hands their results here.
class DFontAndColorDialogModel : public DialogModel {
public:
    static constexpr const char* kNormalSample = " Normal Text";
    static constexpr const char* kHighlightSample = " Highlight/changed";
    static constexpr const char* kMixedSample = " Mixed Disassembly";

    explicit DFontAndColorDialogModel(std::vector<GrFontAndColor*> categories);

    int CategoryCount() const { return static_cast<int>(m_categories.size()); }
    std::string CategoryName(int index) const;
    // Shows a category; one out of range (no selection) shows the first.
    void Select(int index);
    int Selected() const { return m_selected; }
    GrFontAndColor& Current() { return *m_categories.at(static_cast<size_t>(m_selected)); }
    const GrFontAndColor& Current() const { return *m_categories.at(static_cast<size_t>(m_selected)); }

    // " %s %i": face name and point size.
    std::string FontText() const;
    // The highlight sample and its button need 2 colours, the mixed ones 3.
    bool HighlightVisible() const { return Current().ColourCount() >= 2; }
    bool MixedVisible() const { return Current().ColourCount() >= 3; }

    // The font dialog's OK: the category takes (and stores) the font.
    void FontChosen(const std::string& faceName, int pointSize);
    // The colour dialog's OK for colour 1..3: taken and stored; false for a colour the category lacks.
    bool ColorChosen(int index, GrColorRef color);
    // A font or colour was changed: the panes must be redrawn.
    bool Changed() const { return m_changed; }

private:
    std::vector<GrFontAndColor*> m_categories;
    int m_selected = 0;
    bool m_changed = false;
};
