/*
 * Holds a project as a record in memory and moves it between profile files, dialogs and other
 * records. Loading clears the record, reads the three sections and then, unless told to ignore it,
 * puts the project's lexer in use. Saving sets all keys in a ProfileFile in memory and writes that
 * file once at the end. Tools travel as text, by tool and field number, through GetToolField and
 * SetToolField. FileNameRefusal guards AddFile, SaveProjectAs and OpenProjectFile, while
 * LoadProject lists the names as the file holds them.
 */
#include "workbench/ProjectInfo.h"

#include <string_view>

#include "workbench/AsciiText.h"
#include "workbench/IdeLexer.h"
#include "workbench/IdeSettings.h"
#include "workbench/LexerFileFormat.h"
#include "workbench/Profile.h"
#include "workbench/WorkbenchPaths.h"
#include "workbench/WorkbenchUi.h"

// The constructor runs Reset, which uses literals alone, so this global does not depend on globals
// of other source files being constructed first.
CProjectInfo theProject;

namespace {

constexpr const char* kProjSection = "PROJ";
constexpr const char* kToolsSection = "TOOLS";
constexpr const char* kFilesSection = "FILES";
constexpr const char* kFileKeyPrefix = "file_";
constexpr const char* kProjectFilter = "IDE-Files (*.ide)|all files (*.*)";

// Key names of a tool's fields in files, field by field; "%d" is the tool number 1..3.
constexpr const char* kToolKeys[] = {"ToolName_", "ToolCmd_", "ToolParam_", "ToolMainfile_", "ToolUpdateDocs_"};

// Neither number is checked here: `field` must be 0..4, as it indexes kToolKeys. `tool` counts
// from 0 but the keys count from 1, so ToolKey(1, 0) gives "ToolCmd_1".
std::string ToolKey(int field, int tool)
{
    return kToolKeys[field] + std::to_string(tool + 1);
}

// Asked before m_tools is indexed with a caller's number, because operator[] of std::array does no
// check of its own.
bool IsToolIndex(int tool)
{
    return tool >= 0 && tool < kToolCount;
}

void ShowSaveError(const std::string& file)
{
    ShowWorkbenchMessage("error: can't save " + file + "\n\nplease try again.");
}

}  // namespace

// Callers take an empty result as consent and show any other text as it is. A name made of "a", a
// tab and "b" appears in the message with a backslash and a "t" between the letters, so the reader
// can see where the tab sits.
std::string FileNameRefusal(const std::string& path)
{
    const bool lineBreak = path.find_first_of("\r\n") != std::string::npos;
    const bool tab = path.find('\t') != std::string::npos;
    if (!lineBreak && !tab)
        return "";
    // The name as it can be read in one line of the message.
    std::string shown;
    for (const char c : path) {
        switch (c) {
        case '\r': shown += "\\r"; break;
        case '\n': shown += "\\n"; break;
        case '\t': shown += "\\t"; break;
        default: shown += c;
        }
    }
    const std::string what = lineBreak && tab ? "a line break and a tab" : lineBreak ? "a line break" : "a tab";
    return "The file name \"" + shown + "\" holds " + what +
           ", which project files, the recent files and the menus cannot keep.\n\nPlease rename the file.";
}

CProjectInfo::CProjectInfo()
{
    Reset();
}

void CProjectInfo::Reset()
{
    m_tools = {};
    m_version = "1.00.000";
    m_name = "unnamed";
    m_fileMask = "A51 & INC-Files (*.a51;*.inc)|all Files (*.*)";
    m_projDir.clear();
    m_lexFile.clear();
    m_files.clear();
    m_open = 0;
    m_path.clear();
}

int CProjectInfo::LoadProject(const std::string& file, ProjectLexer lexer)
{
    // The old record is gone from here on, even if the file turns out to be missing. A caller that
    // must keep it has to check the file first, as OpenProjectFile does.
    Reset();
    m_path = file;
    const ProfileFile project(file);
    // The empty defaults replace what Reset has just set: a file without a "Version" key gives "",
    // not "1.00.000".
    m_version = project.GetString(kProjSection, "Version", "");
    m_name = project.GetString(kProjSection, "ProjName", "");
    m_fileMask = project.GetString(kProjSection, "FileMask", "");
    m_projDir = project.GetString(kProjSection, "ProjDir", "");
    m_lexFile = project.GetString(kProjSection, "LexFile", "");
    if (FileExists(project.Path()))
        ReadToolDefs(project, kToolsSection, this);
    // As listed: duplicates and empty entries stay (CopyFrom drops them). A number the file skips
    // is no entry, so the list never grows beyond the lines of the file.
    for (const std::uint32_t n : project.NumberedEntries(kFilesSection, "count", kFileKeyPrefix))
        m_files.push_back(project.GetString(kFilesSection, kFileKeyPrefix + std::to_string(n), ""));
    m_open = 1;
    // No project file: nothing to colour by; the lexer reader says what it cannot find.
    if (!FileExists(project.Path()))
        return ReadLexerSections(m_lexFile, 1, kLexMainSection);
    if (lexer == ProjectLexer::Ignore)
        return 1;
    // Only the project's lexer colours it, whatever was loaded before; a project saved without a
    // lexer file is coloured by the settings' default lexer, and so is one whose lexer file is
    // broken (after a message that says what is wrong with it).
    LoadProjectLexer(m_lexFile.empty() ? theIdeSettings.defLexFile : m_lexFile, theIdeSettings.defLexFile);
    // The result speaks for the project file alone; how the lexer load went does not change it.
    return 1;
}

int CProjectInfo::SaveProject(const std::string& file)
{
    ProfileFile project(file);
    // PutString reports a value it cannot keep. With &= the right side runs every time, so the
    // remaining keys are still set after a refusal, but a false `written` stops the condition
    // below before Save is called.
    bool written = project.PutString(kProjSection, "Version", m_version);
    written &= project.PutString(kProjSection, "ProjName", m_name);
    written &= project.PutString(kProjSection, "FileMask", m_fileMask);
    written &= project.PutString(kProjSection, "ProjDir", m_projDir);
    written &= project.PutString(kProjSection, "LexFile", m_lexFile);
    written &= WriteToolDefs(project, kToolsSection, this);
    // The count bounds what LoadProject reads back. After a list shrinks from five names to three,
    // a "file_4" key left in the file would be ignored.
    written &= project.PutUInt(kFilesSection, "count", static_cast<std::uint32_t>(m_files.size()));
    for (std::size_t n = 1; n <= m_files.size(); ++n)
        written &= project.PutString(kFilesSection, kFileKeyPrefix + std::to_string(n), m_files[n - 1]);
    // Nothing is written unless all of it can be: a project saved in part is not saved.
    if (!written || !project.Save()) {
        ShowSaveError(file);
        return 0;
    }
    // Only the open flag changes here. m_path stays as it was until SaveProjectAs sets it.
    m_open = 1;
    return 1;
}

int CProjectInfo::SaveProjectAs(bool askName)
{
    // A record without a path is asked for one even when `askName` is false: after Reset,
    // SaveProjectAs(false) shows the dialog titled "save IDE-project (unnamed)".
    std::string file = askName ? std::string() : m_path;
    const std::string title = askName ? "save IDE-project as ..." : "save IDE-project (" + m_name + ")";
    if (file.empty()) {
        file = RunFileDialog(FileDialogRequest::Kind::Save, title, m_projDir, kProjectFilter);
        if (file.empty())
            return 0;
    }
    // The path becomes the start project in the settings file, which cannot keep such a name.
    if (const std::string refusal = FileNameRefusal(file); !refusal.empty()) {
        ShowWorkbenchMessage(refusal);
        return 0;
    }
    // The path follows only a save that worked, so after a failure the next SaveProjectAs(false)
    // still goes to the previous file.
    const int result = SaveProject(file);
    if (result)
        m_path = file;
    return result;
}

int CProjectInfo::OpenProjectFile(const std::string& file, ProjectLexer lexer)
{
    std::string chosen = file;
    if (chosen.empty()) {
        chosen = RunFileDialog(FileDialogRequest::Kind::Open, "open IDE-project", AppDir(), kProjectFilter);
        if (chosen.empty())
            return 0;
    }
    // Every refusal has to come before LoadProject, whose first step clears the record; that is
    // how a 0 from these checks leaves the current project intact.
    if (const std::string refusal = FileNameRefusal(chosen); !refusal.empty()) {
        ShowWorkbenchMessage(refusal);
        return 0;
    }
    // A name that names no file would leave an empty project in place of this one.
    if (!FileExists(IniFilePath(chosen))) {
        ShowWorkbenchMessage("can't find " + chosen);
        return 0;
    }
    return LoadProject(chosen, lexer);
}

void CProjectInfo::CopyFrom(const CProjectInfo& other)
{
    // Without this, clearing m_files below would also empty the list being copied, as both would
    // be the same vector.
    if (&other == this)
        return;
    m_version = other.m_version;
    m_name = other.m_name;
    m_fileMask = other.m_fileMask;
    m_projDir = other.m_projDir;
    m_lexFile = other.m_lexFile;
    m_path = other.m_path;
    m_open = other.m_open;
    m_files.clear();
    for (const std::string& file : other.m_files)
        AddFile(file);
    // Going through the text form also evens out the update flag: any nonzero value reads as "1"
    // and is set as 1. The default copy assignment does neither this nor the clean-up of the file
    // list.
    for (int tool = 0; tool < kToolCount; ++tool) {
        for (int field = kToolName; field <= kToolUpdateDocs; ++field) {
            std::string value;
            other.GetToolField(tool, field, value);
            SetToolField(tool, field, value);
        }
    }
}

// True means that the list holds the file afterwards, not that it grew. The first spelling wins:
// with "Main.a51" listed, adding "MAIN.A51" returns true and changes nothing.
bool CProjectInfo::AddFile(const std::string& file)
{
    if (file.empty() || !FileNameRefusal(file).empty())
        return false;
    for (const std::string& listed : m_files)
        if (GrEqualNoCase(listed, file))
            return true;
    m_files.push_back(file);
    return true;
}

bool CProjectInfo::GetFiles(std::vector<std::string>* out) const
{
    if (out == nullptr)
        return false;
    *out = m_files;
    return true;
}

void CProjectInfo::ClearFiles()
{
    m_files.clear();
}

bool CProjectInfo::GetToolField(int tool, int field, std::string& out) const
{
    if (!IsToolIndex(tool))
        return false;
    const ToolEntry& entry = m_tools[static_cast<std::size_t>(tool)];
    switch (field) {
    case kToolName: out = entry.name; return true;
    case kToolCommand: out = entry.command; return true;
    case kToolParams: out = entry.params; return true;
    case kToolMainFile: out = entry.mainFile; return true;
    case kToolUpdateDocs: out = entry.updateDocs ? "1" : "0"; return true;
    default: return false;
    }
}

void CProjectInfo::SetToolField(int tool, int field, const std::string& value)
{
    if (!IsToolIndex(tool))
        return;
    ToolEntry& entry = m_tools[static_cast<std::size_t>(tool)];
    switch (field) {
    case kToolName: entry.name = value; break;
    case kToolCommand: entry.command = value; break;
    case kToolParams: entry.params = value; break;
    case kToolMainFile: entry.mainFile = value; break;
    case kToolUpdateDocs: entry.updateDocs = value == "0" ? 0 : 1; break;
    default: break;
    }
}

bool CProjectInfo::HasToolCommand(int tool) const
{
    return IsToolIndex(tool) && !m_tools[static_cast<std::size_t>(tool)].command.empty();
}

ToolMacroValues CProjectInfo::MacroValues(const std::string& docPath, const std::string& mainFile) const
{
    const std::size_t slash = docPath.rfind('/');
    const std::string title = slash == std::string::npos ? docPath : docPath.substr(slash + 1);
    // Cutting off the title's length keeps the trailing slash: "/src/main.a51" has 13 characters
    // and its title 8, which leaves "/src/". Without a slash the title is the whole text and the
    // path is empty.
    const std::string path = docPath.substr(0, docPath.size() - title.size());
    const std::size_t dot = title.find('.');
    // The values must stand in the order of ToolMacroNames, since they are matched by position.
    // The first dot splits the title: "main.test.a51" gives "main" and "test.a51", while
    // "Makefile" gives itself and an empty extension.
    return {
        AppDir(),
        m_projDir,
        mainFile,
        path,
        dot == std::string::npos ? title : title.substr(0, dot),
        dot == std::string::npos ? std::string() : title.substr(dot + 1),
    };
}

void CProjectInfo::ExpandToolMacros(std::string& params, const std::string& docPath,
                                    const std::string& mainFile) const
{
    params = ExpandMacroText(params, MacroValues(docPath, mainFile));
}

// The profile is built before the check because its Path() is the location actually looked at. A
// null `target` reads nothing, yet a missing file is still reported on request.
void ReadToolDefs(const std::string& file, const std::string& section, CProjectInfo* target, bool showError)
{
    const ProfileFile tools(file);
    if (!FileExists(tools.Path())) {
        if (showError)
            ShowWorkbenchMessage("can't find " + tools.Path());
        return;
    }
    if (target != nullptr)
        ReadToolDefs(tools, section, target);
}

void ReadToolDefs(const ProfileFile& file, const std::string& section, CProjectInfo* target)
{
    for (int tool = 0; tool < kToolCount; ++tool) {
        for (int field = kToolName; field <= kToolUpdateDocs; ++field) {
            // The flag needs "0" here, because SetToolField takes any other text, the empty one
            // included, as 1. A missing key therefore overwrites the tool's earlier value instead
            // of keeping it.
            const std::string missing = field == kToolUpdateDocs ? "0" : "";
            target->SetToolField(tool, field, file.GetString(section, ToolKey(field, tool), missing));
        }
    }
}

bool WriteToolDefs(const std::string& file, const std::string& section, const CProjectInfo* source)
{
    ProfileFile tools(file);
    // Save is reached only when every key was accepted, so a refused value leaves the file on disk
    // alone.
    return WriteToolDefs(tools, section, source) && tools.Save();
}

// On false some keys may already be set in `file`, so the caller must not save it then.
bool WriteToolDefs(ProfileFile& file, const std::string& section, const CProjectInfo* source)
{
    if (source == nullptr)
        return false;
    bool written = true;
    for (int tool = 0; tool < kToolCount; ++tool) {
        for (int field = kToolName; field <= kToolUpdateDocs; ++field) {
            std::string value;
            // The result can be ignored, as both loops stay within the ranges GetToolField
            // accepts.
            source->GetToolField(tool, field, value);
            written &= file.PutString(section, ToolKey(field, tool), value);
        }
    }
    return written;
}
