#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "workbench/IdeSettings.h"

class CProjectInfo;

// The rules of Quorbel's dialogs that need no window: the Settings dialog's fields, size rule and
// face list, the lists of ini files its combos offer, and the Project and Tools dialogs' fields.

// ---- Lists of files in a folder ---------------------------------------------------------------

// The entries of `folder` that a file combo offers: the files matching `pattern` ("*.ini") and
// every subfolder in brackets ("[old]"), sorted without regard to ASCII case. "." and ".." are
// not offered.
std::vector<std::string> DirectoryListing(const std::string& folder, const std::string& pattern);

// ---- Settings dialog ------------------------------------------------------------------------

inline constexpr int kMinFontSize = 7;
inline constexpr int kMaxFontSize = 31;
inline constexpr const char* kFontSizeRangeText = "Please enter an integer between 7 and 31.";

struct SettingsDialogFields {
    std::string lexFile;
    std::string toolFile;
    std::string startProject;
    int fontSize = 0;
    std::string faceName;
    bool fontFilter = true;  // only fixed-pitch faces in the face list
};

// The fields as the dialog opens: the size masked to its low five bits (a stored 40 shows 8), the
// face "Courier New" when none is set, the filter on.
SettingsDialogFields SettingsDialogStart(const IdeSettings& settings);
bool IsFontSizeInRange(int size);
// One step of the spin buttons: `steps` up (positive) or down, kept within 7..31.
int StepFontSize(int size, int steps);
// Stores the fields into `settings` (the caller checked the size).
void ApplySettingsDialog(const SettingsDialogFields& fields, IdeSettings& settings);

struct FontFamily {
    std::string name;
    bool fixedPitch = false;
};
struct FaceList {
    std::vector<std::string> names;
    int selected = -1;    // index in names; -1: none
    std::string message;  // shown when the face is not in the list; empty otherwise
};
// The face list of the machine's font families: with the filter on only fixed-pitch ones. The
// current face is selected (matched without regard to ASCII case); when the list lacks it, with
// the filter on it is added and selected with the message
// `Font:\t"<face>" not found in fixed fonts \n\t--> added in ComboBox`, with the filter off
// nothing is selected and the message is `Font:\t"<face>" not found\n\t--> select a font`.
FaceList BuildFaceList(const std::vector<FontFamily>& families, bool filterOn, const std::string& currentFace);

// The face the editor and the Settings dialog use for the setting `face`: the setting itself,
// except where it is the default "Courier New" (or empty) and the machine lacks that face; then
// the desktop's fixed-pitch face (or, when the face list lacks that one, the first fixed-pitch
// face it has), so that only a face the user chose and lost is reported.
std::string EffectiveFaceName(const std::string& face, const std::vector<FontFamily>& families,
                              const std::string& desktopFixedFace);

// ---- Project dialog -------------------------------------------------------------------------

// The source-file list of the Project dialog: sorted without regard to ASCII case.
class SourceFileList {
public:
    // Every non-empty file of `files`.
    explicit SourceFileList(const std::vector<std::string>& files = {});
    // Adds `file` at its sorted place; refused (false) when it is empty or an entry begins with
    // it without regard to case (main.a5 is refused beside main.a51), and with a message saying
    // why when its name holds a line break or a tab (FileNameRefusal).
    bool Add(const std::string& file);
    void Remove(int index);
    const std::vector<std::string>& Entries() const { return m_entries; }

private:
    std::vector<std::string> m_entries;
};

struct ProjectDialogFields {
    std::string name;
    std::string version;
    std::string fileMask;
    std::string projectDir;
    std::string lexFile;
};
ProjectDialogFields ProjectDialogStart(const CProjectInfo& project);
// OK: the fields into `project`, its file list replaced by the list's entries in order (through
// AddFile, so case-insensitive duplicates drop out).
void ApplyProjectDialog(const ProjectDialogFields& fields, const SourceFileList& files, CProjectInfo& project);

// The caption and the OK button's text: "edit '<name>'" and "OK", or "new project" and "Create".
std::string ProjectDialogCaption(const CProjectInfo& project, int mode);
std::string ProjectDialogOkText(int mode);

// The open dialog of "Add": the file mask as its filter when the mask is longer than two
// characters (starting in the path field's folder when that is set), else "all files (*.*)".
struct AddFileDialogSetup {
    std::string filter;
    std::string startFolder;
};
AddFileDialogSetup AddSourceFileDialog(const std::string& fileMask, const std::string& projectPathField);

// The five cells of a tool's row in the tools list: name, command, params, main file, "1"/"0".
std::vector<std::string> ToolRowTexts(const CProjectInfo& project, int tool);
inline constexpr const char* kToolColumnTitles[] = {"ToolName", "ToolCmd", "ToolParams", "MainFile", "Update"};
inline constexpr std::uint8_t kToolColumnPercents[] = {15, 20, 30, 20, 15};

// The column widths of a list: (width - 20) x percents[i] / 100 each. The result: 0 done, 2 no
// titles, 3 the two lists differ in length, 4 the percentages do not add up to 100 (no widths).
int ListColumnWidths(const std::vector<std::string>& titles, const std::vector<std::uint8_t>& percents, int width,
                     std::vector<int>& widths);

// "copy Tool-setting from project": asks for a project file and copies its three tools into
// `target`. Nothing is copied when no project file was chosen. Only the tools are read: the
// lexer settings in use stay as they are. True when copied.
bool CopyToolsFromProjectFile(CProjectInfo& target);

// ---- Tools dialog ---------------------------------------------------------------------------

// The title and start of a "<--" browse of tool `tool` (0..2): the command's ("open Command
// (Tool1)", starting at the command, or at the project directory when there is none) or the
// main file's ("open Mainfile (Tool1)", starting at the main file).
struct ToolBrowse {
    std::string title;
    std::string filter;
    std::string start;
};
ToolBrowse ToolCommandBrowse(const CProjectInfo& project, int tool, const std::string& currentCommand);
ToolBrowse ToolMainFileBrowse(int tool, const std::string& currentMainFile);
