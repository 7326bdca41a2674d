#pragma once
#include <array>
#include <string>
#include <vector>

#include "workbench/ToolLine.h"

class ProfileFile;

// A project of the IDE: a name, source files, a directory, a lexer file and three tools, kept in
// a project file (".ide": [PROJ], [TOOLS], [FILES]); tool files (".tdf") hold [TOOLS] alone.

// One user tool.
struct ToolEntry {
    std::string name;      // shown for the tool
    std::string command;   // the program to run
    std::string params;    // may hold macros (ExpandToolMacros)
    std::string mainFile;  // what "%MainFile" stands for
    int updateDocs = 0;    // 1: save the modified documents before the run

    bool operator==(const ToolEntry&) const = default;
};

// Tool fields by number, as the dialogs and GetToolField/SetToolField address them.
enum ToolField { kToolName = 0, kToolCommand = 1, kToolParams = 2, kToolMainFile = 3, kToolUpdateDocs = 4 };
inline constexpr int kToolCount = 3;  // numbered 0..2 in memory, 1..3 in files and menus

// The macros of tool parameters, in the order in which ExpandToolMacros tries them.
inline constexpr std::array<const char*, 6> ToolMacroNames = {"%AppDir", "%ProjDir", "%MainFile",
                                                             "%Path",   "%Title",   "%Ext"};

// Whether loading a project also makes its lexer the one in use (reading another project's tools
// leaves the colouring alone).
enum class ProjectLexer { Apply, Ignore };

class CProjectInfo {
public:
    CProjectInfo();
    virtual ~CProjectInfo() = default;
    CProjectInfo(const CProjectInfo&) = default;
    CProjectInfo& operator=(const CProjectInfo&) = default;

    // The defaults: empty tools, version "1.00.000", name "unnamed", the A51 file mask, no
    // directory, lexer or files, not open, no path.
    void Reset();

    // Reads a project file (location rule applied) into the record, which is then open; missing
    // keys read as empty (update flags as 0). With ProjectLexer::Apply the project's lexer file
    // then colours every source view, in place of the lexer before (LoadProjectLexer: a lexer
    // file that cannot be read is reported and the default lexer colours instead). The result
    // is 1 when the project file was read; a missing project file gives an open, empty record
    // and 0 after the lexer reader's message about the empty lexer name.
    // The files are the "file_<n>" keys present with n from 1 to the [FILES] count, in the order
    // of n: a number the file skips is no entry.
    int LoadProject(const std::string& file, ProjectLexer lexer = ProjectLexer::Apply);
    // Writes the record; 1 on success. When a value cannot be written or the file cannot be
    // replaced: "error: can't save <file>\n\nplease try again." and 0, the file as it was.
    int SaveProject(const std::string& file);
    // Saves to the record's path, or (with `askName`, or without a path) to a file chosen in a
    // save dialog; 0 without a message when the dialog is cancelled, 0 with FileNameRefusal's
    // message for a name with a line break or a tab. On success the path becomes the file.
    int SaveProjectAs(bool askName);
    // Loads `file`, or a file chosen in an open dialog when it is empty (0 when cancelled). A
    // file that does not exist is not loaded: "can't find <file>", 0 and the record unchanged;
    // nor is a name FileNameRefusal refuses (with its message).
    int OpenProjectFile(const std::string& file, ProjectLexer lexer = ProjectLexer::Apply);

    // Copies everything; the file list through AddFile, so empty entries and duplicates drop out.
    void CopyFrom(const CProjectInfo& other);
    // Appends `file` unless it is empty or FileNameRefusal refuses it (false), or it is already
    // listed without regard to case (true).
    bool AddFile(const std::string& file);
    // Copies the file list into `out` (emptied first); false for a null pointer.
    bool GetFiles(std::vector<std::string>* out) const;
    void ClearFiles();
    const std::vector<std::string>& Files() const { return m_files; }

    // Field 4 reads "1" or "0". False, `out` unchanged, for a tool outside 0..2 or an unknown field.
    bool GetToolField(int tool, int field, std::string& out) const;
    // Field 4 becomes 0 for exactly "0", else 1 (the empty text included). Nothing happens for a
    // tool outside 0..2 or an unknown field.
    void SetToolField(int tool, int field, const std::string& value);
    bool HasToolCommand(int tool) const;
    const ToolEntry& Tool(int tool) const { return m_tools[static_cast<std::size_t>(tool)]; }

    int IsOpen() const { return m_open; }
    void SetOpen(int open) { m_open = open; }
    const std::string& GetVersion() const { return m_version; }
    const std::string& GetName() const { return m_name; }
    const std::string& GetFileMask() const { return m_fileMask; }
    const std::string& GetProjDir() const { return m_projDir; }
    const std::string& GetLexFile() const { return m_lexFile; }
    const std::string& GetPath() const { return m_path; }
    void SetVersion(const std::string& text) { m_version = text; }
    void SetName(const std::string& text) { m_name = text; }
    void SetFileMask(const std::string& text) { m_fileMask = text; }
    void SetProjDir(const std::string& text) { m_projDir = text; }
    void SetLexFile(const std::string& text) { m_lexFile = text; }

    // Replaces the macros in `params` in one pass, left to right: at each "%" the first of
    // ToolMacroNames that the text there starts with (case counts) gives its value; a "%" that
    // starts none is kept. Values are never scanned again. %AppDir is AppDir (ending in "/"),
    // %ProjDir the project directory, %MainFile `mainFile`; from `docPath`: %Path its folder with
    // the trailing "/", %Title its file name up to the first ".", %Ext the rest after that ".".
    void ExpandToolMacros(std::string& params, const std::string& docPath, const std::string& mainFile) const;
    // The values of ToolMacroNames, in that order, for `docPath` and `mainFile` as above.
    ToolMacroValues MacroValues(const std::string& docPath, const std::string& mainFile) const;

private:
    std::array<ToolEntry, kToolCount> m_tools;
    std::string m_version;
    std::string m_name;
    std::string m_fileMask;
    std::string m_projDir;
    std::string m_lexFile;
    std::vector<std::string> m_files;
    int m_open = 0;
    std::string m_path;
};

// "" when `path` can be kept as a file name: in a project file, the recent list and the menus.
// Otherwise the text of the message that refuses it, which says why: a line break or a tab in
// it (a project file holding one fails every save, and a tab shows as a shortcut column).
std::string FileNameRefusal(const std::string& path);

// The project of the application. It always exists; from start-up on it holds at least the tools
// of the default tool file.
extern CProjectInfo theProject;

// Reads the fifteen tool keys of `section` into `target`'s tools. A missing file (location rule
// applied) leaves `target` unchanged, with "can't find <path>" when `showError`.
void ReadToolDefs(const std::string& file, const std::string& section, CProjectInfo* target, bool showError);
// Writes `source`'s tools as the fifteen keys of `section`, tool by tool; false, the file as it
// was, when one of them cannot be written.
bool WriteToolDefs(const std::string& file, const std::string& section, const CProjectInfo* source);
// The same within a file read already: `target` must not be null; the writer sets the keys in
// memory only, for the caller's one save.
void ReadToolDefs(const ProfileFile& file, const std::string& section, CProjectInfo* target);
bool WriteToolDefs(ProfileFile& file, const std::string& section, const CProjectInfo* source);
