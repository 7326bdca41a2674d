/*
 * Connects the dialog's controls with the process-wide lexer settings and section model. Section
 * and word edits change the model at once, while main settings stay in the controls until a save
 * pushes them into the settings and writes the file. After construction, a load or a save, a
 * snapshot of the whole definition is taken, and unsaved changes are found by comparing the
 * present state with it. As the snapshot reads its main values from the controls, these must be
 * refreshed before it is taken.
 */
#include "syntaxdef/VardelDlgModel.h"

#include <algorithm>
#include <filesystem>

#include "syntaxdef/LexFile.h"
#include "syntaxdef/LexSettings.h"
#include "workbench/LexerColours.h"
#include "workbench/WordHelp.h"
#include "workbench/WorkbenchPaths.h"
#include "workbench/WorkbenchUi.h"

namespace {

struct RowStyle {
    std::uint8_t colour;
    int bold;
};

// Background has no bold flag of its own, so it reports 0, and SetStyleOf drops the flag on the
// way back. A new MainStyle needs a case in both functions, or its row shows and stores nothing.
RowStyle StyleOf(const LexMainValues& v, MainStyle style)
{
    switch (style) {
    case MainStyle::Background: return {v.SourceBackground, 0};
    case MainStyle::Source: return {v.SourceColor, v.SourceBold};
    case MainStyle::Numbers: return {v.NumberColor, v.NumberBold};
    case MainStyle::SpecialChars: return {v.SpecialCharsColor, v.SpecialCharsBold};
    case MainStyle::String: return {v.StringColor, v.StringBold};
    case MainStyle::Char: return {v.CharColor, v.CharBold};
    case MainStyle::Comment: return {v.CommentColor, v.CommentBold};
    }
    return {0, 0};
}

void SetStyleOf(LexMainValues& v, MainStyle style, RowStyle s)
{
    switch (style) {
    case MainStyle::Background: v.SourceBackground = s.colour; break;
    case MainStyle::Source: v.SourceColor = s.colour; v.SourceBold = s.bold; break;
    case MainStyle::Numbers: v.NumberColor = s.colour; v.NumberBold = s.bold; break;
    case MainStyle::SpecialChars: v.SpecialCharsColor = s.colour; v.SpecialCharsBold = s.bold; break;
    case MainStyle::String: v.StringColor = s.colour; v.StringBold = s.bold; break;
    case MainStyle::Char: v.CharColor = s.colour; v.CharBold = s.bold; break;
    case MainStyle::Comment: v.CommentColor = s.colour; v.CommentBold = s.bold; break;
    }
}

// A delimiter as its edit shows it: one character, nothing for none.
std::string DelimiterText(char delimiter)
{
    return delimiter == '\0' ? std::string() : std::string(1, delimiter);
}

// The delimiter an edit holds: its first character, NUL when it is empty.
char DelimiterOf(const std::string& text)
{
    return text.empty() ? '\0' : text.front();
}

// Compares with case and returns -1 when nothing matches, the same value the selections use for
// nothing selected.
int IndexOf(const std::vector<std::string>& items, const std::string& text)
{
    const auto found = std::find(items.begin(), items.end(), text);
    return found == items.end() ? -1 : static_cast<int>(found - items.begin());
}

bool IsIndexOf(int index, const std::vector<std::string>& items)
{
    return index >= 0 && static_cast<std::size_t>(index) < items.size();
}

// The help text a section's own entry of `word` holds; false when the section has no such word.
// A word may stand in two sections with two help texts: each section shows its own.
bool SectionWordHelp(const std::string& section, const std::string& word, std::string& help)
{
    for (const WordEntry& entry : ListSectionEntries(section)) {
        // Compared with case, unlike the model's look-ups, because one section may hold both Print
        // and print after loading and each must show its own help.
        if (entry.word == word) {
            help = entry.help;
            return true;
        }
    }
    return false;
}

// Shows the wait cursor for the life of the object.
class BusyScope {
public:
    // The destructor restores the cursor on early returns too. Copying is barred because a second
    // object would switch the wait cursor off while the first is still in use.
    explicit BusyScope(VardelUi& ui) : m_ui(ui) { m_ui.ShowBusy(true); }
    ~BusyScope() { m_ui.ShowBusy(false); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    VardelUi& m_ui;
};

}  // namespace

void ColourChoice::Select(std::uint8_t colour)
{
    // A number outside the colour range is ignored and the earlier choice stays, so number is
    // never set here to a colour the list lacks.
    if (colour < kLexerColourCount)
        number = colour;
}

// The order matters: the new definition fills the settings, Refresh copies them to the controls,
// and only then does the snapshot match what is shown, so a fresh dialog starts without unsaved
// changes.
VardelDlgModel::VardelDlgModel(VardelUi& ui) : m_ui(ui)
{
    StartNewLexDefinition();
    Refresh();
    m_saved = Definition();
}

void VardelDlgModel::Refresh()
{
    RefreshSections();
    const LexMainValues& settings = LexSettings();
    for (const MainStyleRow& row : kMainStyleRows) {
        const std::size_t i = RowIndex(row.style);
        const RowStyle style = StyleOf(settings, row.style);
        controls.colour[i].Select(style.colour);
        controls.bold[i] = style.bold;
    }
    controls.text[RowIndex(MainStyle::SpecialChars)] = settings.SpecialChars;
    controls.text[RowIndex(MainStyle::String)] = DelimiterText(settings.StringDelimiter);
    controls.text[RowIndex(MainStyle::Char)] = DelimiterText(settings.CharDelimiter);
    // Only the first comment-line text has an edit. The second one and the block markers stay in
    // the settings and are carried through a save by MainValuesFromControls.
    controls.text[RowIndex(MainStyle::Comment)] = settings.CommentLine;
}

void VardelDlgModel::RefreshSections()
{
    // Forgetting the current section matters beyond tidiness: SectionSelected ignores a name equal
    // to it, so a section selected again after a refresh would otherwise not be shown.
    m_currentSection.clear();
    m_currentWord.clear();
    ListSections(m_sections);
    controls.sectionSelection = -1;
    m_wordControlsEnabled = false;
    m_words.clear();
    controls.wordSelection = -1;
    controls.sectionName.clear();
    controls.word.clear();
    controls.help.clear();
    controls.sectionColour.Select(kNewSectionColour);
    controls.sectionBold = 0;
    controls.withHelp = 0;
}

bool VardelDlgModel::Load()
{
    // Asked before the file dialog opens, as loading replaces the model. If the user chooses to
    // save and that save fails or is cancelled, nothing is loaded.
    if (!ConfirmDiscard())
        return false;
    const std::string path =
        RunFileDialog(FileDialogRequest::Kind::Open, kOpenLexTitle, IniFolder(), kLexFileFilter);
    if (path.empty())
        return false;
    return LoadFile(path);
}

bool VardelDlgModel::LoadFile(const std::string& path)
{
    {
        BusyScope busy(m_ui);
        // A failed load returns before the controls, caption and snapshot are touched.
        if (!LoadLexFile(path, 1, kLexMainSection))
            return false;
    }
    Refresh();
    m_caption = path;
    m_saved = Definition();
    return true;
}

namespace {

std::string FolderOf(const std::string& path)
{
    // Works on the text of the path without consulting the disk: a/b/../c/f gives the folder a/c.
    // Two paths count as the same folder only when their normalised texts are equal.
    return std::filesystem::path(path).lexically_normal().parent_path().string();
}

// True when `path` lies in a folder of the files shipped with the program, and that folder is
// not the user's own "ini" folder.
bool IsShippedFile(const std::string& path)
{
    // The x stands for a file name, so that taking the parent yields the folder itself. The
    // shipped folders get the same treatment below and must therefore end in a separator;
    // otherwise the x would join the last folder name and the parent would be one level too high.
    const std::string own = FolderOf(AppDir() + "ini/x");
    const std::string folder = FolderOf(path);
    // Checked before the list, so the user's own folder never counts as shipped, even if the list
    // names it.
    if (folder == own)
        return false;
    for (const std::string& shipped : ShippedIniFolders())
        if (FolderOf(shipped + "x") == folder)
            return true;
    return false;
}

}  // namespace

FileDialogRequest VardelDlgModel::SaveRequest() const
{
    // The file loaded, when it is the user's own; a file shipped with the program is proposed
    // under its name in the user's own "ini" folder, so that the shipped file is overwritten only
    // when the user goes there. A new definition starts in the user's folder too.
    const bool hasFile = m_caption != kVardelCaption && FileExists(m_caption);
    const std::string own = AppDir() + "ini/";
    const bool ownExists = std::filesystem::is_directory(own);
    std::string initial = ownExists ? own : AppDir();
    if (hasFile && !IsShippedFile(m_caption))
        initial = m_caption;
    FileDialogRequest request =
        MakeFileDialogRequest(FileDialogRequest::Kind::Save, kSaveLexTitle, initial, kLexFileFilter);
    // Only the file name is carried over: a shipped lex/c.lex is proposed as c.lex, with the
    // dialog opening in the own folder, or in the program folder while the own one does not exist.
    if (hasFile && IsShippedFile(m_caption))
        request.proposedName = std::filesystem::path(m_caption).filename().string();
    return request;
}

bool VardelDlgModel::Save()
{
    // A shipped file goes to the user's own "ini" folder: made first when the user agrees.
    const std::string own = AppDir() + "ini/";
    const bool hasFile = m_caption != kVardelCaption && FileExists(m_caption);
    std::error_code error;
    // The order of the tests decides what happens: the question appears only for a shipped file
    // with no own folder, and creation is tried only after a yes. Neither a no nor a failure ends
    // the save; SaveRequest looks for the folder again and falls back to the program folder.
    if (hasFile && IsShippedFile(m_caption) && !std::filesystem::is_directory(own) &&
        m_ui.AskYesNo(OwnIniFolderQuestion(own)) && !std::filesystem::create_directories(own, error))
        ShowWorkbenchMessage("can't create " + own);
    WorkbenchUi* ui = CurrentWorkbenchUi();
    // Without a user interface the path stays empty and the save ends as if the user had
    // cancelled.
    const std::string path = ui ? ui->AskFileName(SaveRequest()) : std::string();
    if (path.empty())
        return false;
    return SaveFile(path);
}

std::string OwnIniFolderQuestion(const std::string& folder)
{
    return "The lexer files of your own are kept in\n" + folder +
           "\nwhich does not exist yet. Do you want to create it?";
}

bool VardelDlgModel::SaveFile(const std::string& path)
{
    // Must precede the write, because SaveLexFile takes the main values from LexSettings and not
    // from the controls.
    SetLexMainValues(MainValuesFromControls());
    {
        BusyScope busy(m_ui);
        // When the write fails, the caption and snapshot stay as they were, so the edits still
        // count as unsaved.
        if (!SaveLexFile(path, 1, kLexMainSection))
            return false;
    }
    m_caption = path;
    m_saved = Definition();
    return true;
}

void VardelDlgModel::SectionSelected()
{
    if (!IsIndexOf(controls.sectionSelection, m_sections))
        return;
    const std::string name = m_sections[static_cast<std::size_t>(controls.sectionSelection)];
    // Selecting the current section again does nothing, which keeps text typed in the word and
    // help edits from being cleared.
    if (name == m_currentSection)
        return;
    ShowSection(name);
}

void VardelDlgModel::ShowSection(const std::string& name)
{
    m_wordControlsEnabled = true;
    m_currentSection = name;
    ListSectionWords(name, m_words);
    controls.wordSelection = -1;
    // GetSectionStyle leaves this untouched when the section is missing, so the starting values
    // serve as the fallback.
    SectionStyle style{kNewSectionColour, 0};
    GetSectionStyle(name, style);
    controls.sectionColour.Select(style.colour);
    controls.sectionBold = style.bold;
    controls.sectionName.clear();
    controls.withHelp = GetSectionHelpFlag(name);
    controls.word.clear();
    controls.help.clear();
    m_currentWord.clear();
}

bool VardelDlgModel::AddNewSection()
{
    return AddOrUpdateSection(1);
}

bool VardelDlgModel::UpdateSelectedSection()
{
    return AddOrUpdateSection(0);
}

bool VardelDlgModel::AddOrUpdateSection(int addNew)
{
    if (!controls.sectionColour.IsSelected()) {
        ShowWorkbenchMessage(kSelectSectionColour);
        return false;
    }
    std::string name;
    if (addNew) {
        name = controls.sectionName;
    } else {
        // With no section selected there is nothing to update.
        if (!IsIndexOf(controls.sectionSelection, m_sections))
            return false;
        // An update takes its name from the list, never from the name edit, so a section cannot be
        // renamed this way.
        name = m_sections[static_cast<std::size_t>(controls.sectionSelection)];
    }
    if (!AddSection(name, controls.sectionColour.Selected(), controls.sectionBold, controls.withHelp, addNew))
        return false;
    if (addNew) {
        // The refresh resets the colour and flags to those of a new section and clears the current
        // one; SectionSelected then reads the stored values back from the model. An update skips
        // this because neither names nor order have changed.
        RefreshSections();
        controls.sectionSelection = IndexOf(m_sections, name);
        SectionSelected();
    }
    return true;
}

bool VardelDlgModel::DeleteSelectedSection()
{
    if (m_currentSection.empty())
        return false;
    if (!m_ui.AskYesNo(kDeleteSectionQuestion))
        return false;
    if (!DeleteSection(m_currentSection))
        return false;
    RefreshSections();
    return true;
}

void VardelDlgModel::WordSelected()
{
    if (!IsIndexOf(controls.wordSelection, m_words))
        return;
    const std::string text = m_words[static_cast<std::size_t>(controls.wordSelection)];
    // Selecting the same word again keeps an edited help text from being overwritten by the stored
    // one.
    if (text == m_currentWord)
        return;
    m_currentWord = text;
    controls.word = text;
    std::string help;
    if (SectionWordHelp(m_currentSection, text, help))
        controls.help = help;
}

bool VardelDlgModel::AddWordFromEdits()
{
    // Words always belong to a section; the word controls are disabled without one.
    if (m_currentSection.empty())
        return false;
    if (!AddWord(m_currentSection, controls.word, controls.help, 0))
        return false;
    // Listed again before the search, since the new word takes its sorted place: adding beta to
    // alpha, gamma puts it at index 1.
    ListSectionWords(m_currentSection, m_words);
    controls.wordSelection = IndexOf(m_words, controls.word);
    // Cleared so that WordSelected treats the new word as a change of selection.
    m_currentWord.clear();
    return true;
}

bool VardelDlgModel::UpdateWordFromEdits()
{
    if (m_currentSection.empty())
        return false;
    // The entry is found by the text in the word edit, not by the list selection. Typing a
    // different word is therefore refused when the section lacks it, and the selected word is not
    // renamed.
    return AddWord(m_currentSection, controls.word, controls.help, 1);
}

bool VardelDlgModel::DeleteSelectedWord()
{
    // Done first, as the name of the word is cleared below. With no current word DeleteWord
    // returns false, but the edits and the selection are still emptied.
    const bool deleted = DeleteWord(m_currentSection, m_currentWord);
    controls.help.clear();
    controls.word.clear();
    m_currentWord.clear();
    ListSectionWords(m_currentSection, m_words);
    controls.wordSelection = -1;
    return deleted;
}

void VardelDlgModel::TestHelpText()
{
    // Uses the edits and not the stored entry, so a help text can be tried before it is added or
    // updated.
    ShowHelpText(controls.word, controls.help);
}

LexMainValues VardelDlgModel::MainValuesFromControls() const
{
    // Starts from a copy of the settings so that values without a control, such as the
    // block-comment markers, pass through unchanged. Starting from an empty struct would erase
    // them at the next save.
    LexMainValues values = LexSettings();
    for (const MainStyleRow& row : kMainStyleRows) {
        const std::size_t i = RowIndex(row.style);
        SetStyleOf(values, row.style, {controls.colour[i].Selected(), controls.bold[i]});
    }
    values.SpecialChars = controls.text[RowIndex(MainStyle::SpecialChars)];
    values.StringDelimiter = DelimiterOf(controls.text[RowIndex(MainStyle::String)]);
    values.CharDelimiter = DelimiterOf(controls.text[RowIndex(MainStyle::Char)]);
    values.CommentLine = controls.text[RowIndex(MainStyle::Comment)];
    return values;
}

LexDefinition VardelDlgModel::Definition() const
{
    LexDefinition definition;
    definition.main = MainValuesFromControls();
    definition.sections = AllSectionEntries();
    // Words are gathered section by section into one list; each entry carries its section's name,
    // so the same word moved to another section still counts as a change.
    for (const SectionEntry& section : definition.sections) {
        const std::vector<WordEntry> words = ListSectionEntries(section.name);
        definition.words.insert(definition.words.end(), words.begin(), words.end());
    }
    return definition;
}

std::string VardelDlgModel::WindowTitle() const
{
    return HasUnsavedChanges() ? m_caption + " *" : m_caption;
}

bool VardelDlgModel::HasUnsavedChanges() const
{
    // Compares values instead of keeping a changed flag, so undoing an edit by hand removes the
    // star. Each call rebuilds the definition and walks the stored words once per section. Text
    // typed in the section-name, word or help edits does not count until it is added or updated.
    return Definition() != m_saved;
}

bool VardelDlgModel::ConfirmDiscard()
{
    if (!HasUnsavedChanges())
        return true;
    switch (m_ui.AskUnsavedChanges(kUnsavedChangesQuestion)) {
    // Passes on the result of the save, so a cancelled file dialog or a failed write also stops
    // the action that would discard the changes.
    case VardelUi::UnsavedAnswer::Save: return Save();
    case VardelUi::UnsavedAnswer::Discard: return true;
    case VardelUi::UnsavedAnswer::Cancel: return false;
    }
    return false;
}

std::string SectionViewText()
{
    std::string text;
    std::vector<std::string> names;
    ListSections(names);
    for (const std::string& name : names) {
        // A section kw holding for with the help text loop gives the line [ kw ], then for, a tab
        // and loop, then an empty line. The tab is written even when the help text is empty.
        text += "[ " + name + " ]\r\n";
        for (const WordEntry& entry : ListSectionEntries(name))
            text += entry.word + "\t" + entry.help + "\r\n";
        text += "\r\n";
    }
    return text;
}

void ShowHelpText(const std::string& word, const std::string& help)
{
    // With no user interface set, the call does nothing.
    if (WorkbenchUi* ui = CurrentWorkbenchUi())
        ui->ShowMessage(WordHelpText(word, help), kWordHelpTitle, WorkbenchUi::Icon::Information);
}
