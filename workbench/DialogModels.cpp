/*
 * Carries the dialogs' values between windows and the stored settings or project, without touching
 * a widget. The start functions fill plain field structs, the dialog edits those, and the apply
 * functions write them back, so nothing is stored until the apply call. The list builders sort
 * what they return, and an index they hand out refers to that sorted order. No state is kept here
 * between calls: everything lives in the arguments and in the caller's SourceFileList.
 */
#include "workbench/DialogModels.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "workbench/AsciiText.h"
#include "workbench/DirectoryTree.h"
#include "workbench/ProjectInfo.h"
#include "workbench/WorkbenchPaths.h"
#include "workbench/WorkbenchUi.h"

namespace fs = std::filesystem;

namespace {

// Names that differ only in case count as equal here, so upper_bound places a new one after those
// already present.
bool LessNoCase(const std::string& a, const std::string& b)
{
    return GrCompareNoCase(a, b) < 0;
}

}  // namespace

std::vector<std::string> DirectoryListing(const std::string& folder, const std::string& pattern)
{
    std::vector<std::string> entries;
    std::error_code error;
    // The error-code overloads keep a missing or unreadable folder from throwing: the loop then
    // does not run and the list is empty. A failure midway ends the loop and keeps the entries
    // read so far.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        // A separate code, so that one entry whose kind cannot be read does not end the loop; it
        // is then treated as a file and must match the pattern.
        std::error_code kindError;
        if (it->is_directory(kindError))
            entries.push_back("[" + name + "]");
        else if (MatchesWildCards(pattern, name))
            entries.push_back(name);
    }
    SortStrings(entries);
    return entries;
}

SettingsDialogFields SettingsDialogStart(const IdeSettings& settings)
{
    SettingsDialogFields fields;
    fields.lexFile = settings.defLexFile;
    fields.toolFile = settings.defToolFile;
    fields.startProject = settings.startPrjFile;
    fields.fontSize = ViewFontSize(settings.FontSize);
    // The default face is read from a default-constructed IdeSettings, so it is defined in one
    // place only.
    fields.faceName = settings.FontName.empty() ? IdeSettings().FontName : settings.FontName;
    fields.fontFilter = true;
    return fields;
}

std::string EffectiveFaceName(const std::string& face, const std::vector<FontFamily>& families,
                              const std::string& desktopFixedFace)
{
    const std::string defaultFace = IdeSettings().FontName;
    // A face other than the default is returned even when the machine lacks it, which lets
    // BuildFaceList report it as missing.
    if (!face.empty() && !GrEqualNoCase(face, defaultFace))
        return face;
    // The default face is accepted by name alone, while the desktop's face must also be marked as
    // fixed-pitch.
    auto listed = [&](const std::string& name, bool mustBeFixed) {
        return std::any_of(families.begin(), families.end(), [&](const FontFamily& family) {
            return GrEqualNoCase(family.name, name) && (family.fixedPitch || !mustBeFixed);
        });
    };
    if (listed(defaultFace, false))
        return defaultFace;
    // The desktop's face when the face list offers it, else the first fixed-pitch face it offers.
    if (listed(desktopFixedFace, true))
        return desktopFixedFace;
    std::vector<std::string> fixedFaces;
    for (const FontFamily& family : families)
        if (family.fixedPitch)
            fixedFaces.push_back(family.name);
    SortStrings(fixedFaces);
    // With no fixed-pitch family at all the default name is returned, although the machine does
    // not list it.
    return fixedFaces.empty() ? defaultFace : fixedFaces.front();
}

bool IsFontSizeInRange(int size)
{
    return size >= kMinFontSize && size <= kMaxFontSize;
}

int StepFontSize(int size, int steps)
{
    // A start value outside the range is pulled in as well: 30 with 5 steps gives 31, and 3 with 1
    // step gives 7.
    return std::clamp(size + steps, kMinFontSize, kMaxFontSize);
}

void ApplySettingsDialog(const SettingsDialogFields& fields, IdeSettings& settings)
{
    settings.defLexFile = fields.lexFile;
    settings.defToolFile = fields.toolFile;
    settings.startPrjFile = fields.startProject;
    // The cast keeps only eight bits, so an unchecked 300 would be stored as 44.
    settings.FontSize = static_cast<std::uint8_t>(fields.fontSize);
    settings.FontName = fields.faceName;
}

FaceList BuildFaceList(const std::vector<FontFamily>& families, bool filterOn, const std::string& currentFace)
{
    FaceList list;
    for (const FontFamily& family : families)
        if (!filterOn || family.fixedPitch)
            list.names.push_back(family.name);
    // Sorting comes before the search because the selected index must fit the final order.
    SortStrings(list.names);
    for (std::size_t i = 0; i < list.names.size(); ++i) {
        if (GrEqualNoCase(list.names[i], currentFace)) {
            list.selected = static_cast<int>(i);
            return list;
        }
    }
    if (filterOn) {
        list.names.push_back(currentFace);
        // The added face moves to its sorted place, so its index has to be looked up afterwards.
        // The exact comparison is enough, since the loop above found no entry equal to it even
        // without regard to case.
        SortStrings(list.names);
        list.selected = static_cast<int>(std::find(list.names.begin(), list.names.end(), currentFace) -
                                         list.names.begin());
        list.message = "Font:\t\"" + currentFace + "\" not found in fixed fonts \n\t--> added in ComboBox";
    } else {
        list.message = "Font:\t\"" + currentFace + "\" not found\n\t--> select a font";
    }
    return list;
}

// Unlike Add, this keeps duplicates and names that begin alike, and shows no message.
SourceFileList::SourceFileList(const std::vector<std::string>& files)
{
    for (const std::string& file : files)
        if (!file.empty())
            m_entries.insert(std::upper_bound(m_entries.begin(), m_entries.end(), file, LessNoCase), file);
}

bool SourceFileList::Add(const std::string& file)
{
    if (file.empty())
        return false;
    if (const std::string refusal = FileNameRefusal(file); !refusal.empty()) {
        ShowWorkbenchMessage(refusal);
        return false;
    }
    // The test runs one way only: beside main.a51 the name main.a5 is refused, but main.a51 can
    // still be added beside main.a5. An exact duplicate is refused too.
    for (const std::string& entry : m_entries)
        if (GrStartsWithNoCase(entry, file))
            return false;
    m_entries.insert(std::upper_bound(m_entries.begin(), m_entries.end(), file, LessNoCase), file);
    return true;
}

void SourceFileList::Remove(int index)
{
    // An index outside the list, such as -1 for no selection, is ignored.
    if (index >= 0 && index < static_cast<int>(m_entries.size()))
        m_entries.erase(m_entries.begin() + index);
}

ProjectDialogFields ProjectDialogStart(const CProjectInfo& project)
{
    // The values follow the member order of ProjectDialogFields. All are strings there, so a
    // swapped pair would compile unnoticed.
    return {project.GetName(), project.GetVersion(), project.GetFileMask(), project.GetProjDir(),
            project.GetLexFile()};
}

void ApplyProjectDialog(const ProjectDialogFields& fields, const SourceFileList& files, CProjectInfo& project)
{
    project.SetVersion(fields.version);
    project.SetName(fields.name);
    project.SetFileMask(fields.fileMask);
    project.SetProjDir(fields.projectDir);
    project.SetLexFile(fields.lexFile);
    // Without clearing first, files removed in the dialog would stay in the project.
    project.ClearFiles();
    for (const std::string& file : files.Entries())
        project.AddFile(file);
}

std::string ProjectDialogCaption(const CProjectInfo& project, int mode)
{
    // Any mode other than 1 counts as a new project, here and in the OK button's text.
    return mode == 1 ? "edit '" + project.GetName() + "'" : std::string("new project");
}

std::string ProjectDialogOkText(int mode)
{
    return mode == 1 ? "OK" : "Create";
}

AddFileDialogSetup AddSourceFileDialog(const std::string& fileMask, const std::string& projectPathField)
{
    if (fileMask.size() > 2)
        return {fileMask, projectPathField};
    // The path field is dropped together with the short mask, so the start folder is empty even
    // when a path was entered.
    return {"all files (*.*)", ""};
}

std::vector<std::string> ToolRowTexts(const CProjectInfo& project, int tool)
{
    std::vector<std::string> cells;
    for (int field = kToolName; field <= kToolUpdateDocs; ++field) {
        // A fresh string for each field, so no text carries over from the cell before.
        std::string text;
        project.GetToolField(tool, field, text);
        cells.push_back(text);
    }
    return cells;
}

int ListColumnWidths(const std::vector<std::string>& titles, const std::vector<std::uint8_t>& percents, int width,
                     std::vector<int>& widths)
{
    // Cleared before the checks, so a caller that gets 2, 3 or 4 never sees widths from an earlier
    // call.
    widths.clear();
    if (titles.empty())
        return 2;
    if (titles.size() != percents.size())
        return 3;
    int total = 0;
    for (std::uint8_t percent : percents)
        total += percent;
    if (total != 100)
        return 4;
    // The division drops fractions: at width 121 a 15 percent column gets 101 x 15 / 100 = 15. The
    // columns together can therefore fall a few pixels short of width - 20.
    for (std::uint8_t percent : percents)
        widths.push_back((width - 20) * percent / 100);
    return 0;
}

bool CopyToolsFromProjectFile(CProjectInfo& target)
{
    // The choice is not tested here; whether a project was really read is decided by IsOpen below.
    const std::string chosen = RunFileDialog(FileDialogRequest::Kind::Open, "copy Tool-settings from", AppDir(),
                                             "IDE-Files (*.ide)|all files (*.*)");
    CProjectInfo source;
    // Only the tools are taken: the colouring stays that of the project being edited.
    source.OpenProjectFile(chosen, ProjectLexer::Ignore);
    // Both dialogs cancelled: no project was read, and its empty tools would wipe the dialog's.
    if (!source.IsOpen())
        return false;
    // Every field is overwritten, so a tool left empty in the source also empties the one in the
    // target.
    for (int tool = 0; tool < kToolCount; ++tool) {
        for (int field = kToolName; field <= kToolUpdateDocs; ++field) {
            std::string value;
            source.GetToolField(tool, field, value);
            target.SetToolField(tool, field, value);
        }
    }
    return true;
}

ToolBrowse ToolCommandBrowse(const CProjectInfo& project, int tool, const std::string& currentCommand)
{
    // Programs carry no ".exe" on this platform: their filter lists every file.
    return {"open Command (Tool" + std::to_string(tool + 1) + ")", "Programs (*)|all files (*.*)",
            currentCommand.empty() ? project.GetProjDir() : currentCommand};
}

ToolBrowse ToolMainFileBrowse(int tool, const std::string& currentMainFile)
{
    // Unlike the command's browse, an empty main file does not fall back to the project directory.
    return {"open Mainfile (Tool" + std::to_string(tool + 1) + ")", "all files (*.*)", currentMainFile};
}
