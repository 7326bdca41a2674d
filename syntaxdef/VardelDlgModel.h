#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "syntaxdef/SectionModel.h"
#include "syntaxdef/VardelUi.h"
#include "workbench/LexerFileFormat.h"
#include "workbench/WorkbenchUi.h"

// The lexer editor's main dialog without its widgets: the values bound to its controls, the
// lists it shows, its current section and word, and one operation per button and list. The
// window copies its controls into `controls` before it calls an operation and shows the model
// again afterwards; everything a test would check happens here.

// The rows of main settings, each with a colour list; all but the background with a bold box,
// four with an edit.
enum class MainStyle { Background, Source, Numbers, SpecialChars, String, Char, Comment };
inline constexpr int kMainStyleCount = 7;

struct MainStyleRow {
    enum class Edit { None, Text, Delimiter };  // a delimiter edit holds one character
    MainStyle style;
    const char* label;
    bool hasBold;
    Edit edit;
};

// Columns: row, label, bold box, edit. In the order the dialog shows them.
inline constexpr MainStyleRow kMainStyleRows[] = {
    {MainStyle::Background, "background", false, MainStyleRow::Edit::None},
    {MainStyle::Source, "source", true, MainStyleRow::Edit::None},
    {MainStyle::Numbers, "numbers", true, MainStyleRow::Edit::None},
    {MainStyle::SpecialChars, "special-chars", true, MainStyleRow::Edit::Text},
    {MainStyle::String, "string-delimiter", true, MainStyleRow::Edit::Delimiter},
    {MainStyle::Char, "char-delimiter", true, MainStyleRow::Edit::Delimiter},
    {MainStyle::Comment, "comment-line", true, MainStyleRow::Edit::Text},
};
static_assert(sizeof kMainStyleRows / sizeof kMainStyleRows[0] == kMainStyleCount);

constexpr std::size_t RowIndex(MainStyle style)
{
    return static_cast<std::size_t>(style);
}

// The selection of a colour list: a lexer colour number, or nothing.
struct ColourChoice {
    int number = -1;  // -1: nothing selected

    // Selects `colour` when the list holds it (0..18); any other number leaves the selection.
    void Select(std::uint8_t colour);
    // The selected colour number; 0 when nothing is selected.
    std::uint8_t Selected() const { return number < 0 ? 0 : static_cast<std::uint8_t>(number); }
    bool IsSelected() const { return number >= 0; }
    bool operator==(const ColourChoice&) const = default;
};

// The values bound to the dialog's controls. Texts are bytes as they stand in the file.
struct VardelControls {
    std::array<ColourChoice, kMainStyleCount> colour;
    std::array<int, kMainStyleCount> bold{};
    std::array<std::string, kMainStyleCount> text;  // for the rows with an edit
    ColourChoice sectionColour;
    int sectionBold = 0;
    int withHelp = 0;          // the hidden "with help" box
    std::string sectionName;   // the name of a new section
    int sectionSelection = -1; // index into SectionItems(); -1: none
    int wordSelection = -1;    // index into WordItems(); -1: none
    std::string word;
    std::string help;
};

// The whole definition as a save would write it: main values, sections, words with their help.
struct LexDefinition {
    LexMainValues main;
    std::vector<SectionEntry> sections;
    std::vector<WordEntry> words;  // section by section, each in the order of ListSectionWords
    bool operator==(const LexDefinition&) const = default;
};

// Texts of the dialog.
inline constexpr const char* kVardelCaption = "Vardel";
inline constexpr const char* kLexFileFilter = "LEX-Files (*.ini)|all Files (*.*)";
inline constexpr const char* kOpenLexTitle = "open Lex";
inline constexpr const char* kSaveLexTitle = "save Lex";
inline constexpr const char* kSelectSectionColour = "please, select a section-color";
inline constexpr const char* kDeleteSectionQuestion = "Delete complete section ?";
// Asked before Save makes the user's own folder of lexer files.
std::string OwnIniFolderQuestion(const std::string& folder);
inline constexpr const char* kUnsavedChangesQuestion = "The lex-file has changes that are not saved. Save them?";
inline constexpr std::uint8_t kNewSectionColour = 7;

class VardelDlgModel {
public:
    // A new definition (StartNewLexDefinition) shown with the word controls disabled. The
    // section model is left as it is.
    explicit VardelDlgModel(VardelUi& ui);

    VardelControls controls;

    const std::vector<std::string>& SectionItems() const { return m_sections; }
    const std::vector<std::string>& WordItems() const { return m_words; }
    const std::string& CurrentSection() const { return m_currentSection; }
    const std::string& CurrentWord() const { return m_currentWord; }
    // The word list, its buttons and the word and help edits: only while a section is current.
    bool WordControlsEnabled() const { return m_wordControlsEnabled; }
    // "Vardel", or the full path of the file last loaded or saved.
    const std::string& Caption() const { return m_caption; }
    // The caption, followed by " *" while the definition has changes that are not saved.
    std::string WindowTitle() const;

    // Empties the current section and word and the section and word edits, lists the sections
    // and shows the lexer settings in the main controls: at the start and after a load.
    void Refresh();
    // The same without the main controls: after a section was added or deleted, the main
    // controls keep what the user set and has not saved yet.
    void RefreshSections();

    // Load: asks before unsaved changes are lost, then for the file (the dialog starts in the
    // folder of the lexer files, "ini/" below the start directory); false when the user stops or
    // the file does not load.
    bool Load();
    bool LoadFile(const std::string& path);
    // Save: the lexer settings take the controls' values, then the file is asked for and written.
    // The dialog proposes the file last loaded or saved, else starts in the user's own folder of
    // the lexer files ("ini/" below the start directory); a file shipped with the program is
    // proposed under its name in that folder (SaveRequest), which is made first when it does not
    // exist and the user agrees (OwnIniFolderQuestion).
    bool Save();
    FileDialogRequest SaveRequest() const;
    bool SaveFile(const std::string& path);

    // The sections list's selection changed (controls.sectionSelection).
    void SectionSelected();
    // "add new section" names it by the section-name edit, "update selected section" by the
    // sections list's selection.
    bool AddNewSection();
    bool UpdateSelectedSection();
    bool DeleteSelectedSection();

    // The words list's selection changed (controls.wordSelection).
    void WordSelected();
    bool AddWordFromEdits();
    bool UpdateWordFromEdits();
    // Deletes the word last selected in the words list from the current section.
    bool DeleteSelectedWord();
    // The help popup for the word and help edits, as Quorbel's word help would show them.
    void TestHelpText();

    // The main values as the controls hold them, with the markers the dialog has no control for
    // (second comment line, block comment) from the lexer settings.
    LexMainValues MainValuesFromControls() const;
    bool HasUnsavedChanges() const;
    // True when the caller may go on: nothing unsaved, or the user discarded it, or saved it.
    bool ConfirmDiscard();

private:
    bool AddOrUpdateSection(int addNew);
    void ShowSection(const std::string& name);
    LexDefinition Definition() const;

    VardelUi& m_ui;
    std::vector<std::string> m_sections;
    std::vector<std::string> m_words;
    std::string m_currentSection;
    std::string m_currentWord;
    bool m_wordControlsEnabled = false;
    std::string m_caption = kVardelCaption;
    LexDefinition m_saved;  // what the file last loaded or saved holds, or the new definition
};

// The text of "View all sections": for each section "[ name ]", then each word, a tab and its
// help text, and an empty line; lines end in "\r\n".
std::string SectionViewText();

// The help popup ("help", information icon) with the text Quorbel's word help shows for a stored
// word and its help text; the word is not looked up and may be empty.
void ShowHelpText(const std::string& word, const std::string& help);
