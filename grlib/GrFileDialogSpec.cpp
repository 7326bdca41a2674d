/*
 * Holds what a file dialog remembers between runs and the rules it applies to names, without
 * showing a dialog itself. A spec is loaded from its profile section, Setup turns its state into
 * the dialog's starting values, Finish takes back the result, and Save writes it.
 * GrCheckFileNameOnOk stands apart from the spec and judges an entered name from its arguments and
 * the file system. The filter list stays as one text in the spec and is parsed anew when Setup or
 * MatchesFilter needs it.
 */
#include "grlib/GrFileDialogSpec.h"

#include <filesystem>
#include <system_error>

#include "grlib/GrAscii.h"
#include "grlib/GrHelpers.h"
#include "grlib/GrParser.h"
#include "grlib/GrRegistryManager.h"
#include "grlib/GrStrings.h"
#include "platform/ProgramFolder.h"

namespace {

// The filter lists of the debugger's six file dialogs, by string id.
struct FilterListRow {
    unsigned id;
    const char* text;
};
constexpr FilterListRow kFilterLists[] = {
    {129, "Hex files (*.HEX, MOT, S19, SX, IHX, TEK, TKX)|*.HEX;*.MOT;*.S19;*.SX;*.IHX;*.TEK;*.TKX|"
          "ImageCraft DBG files|*.DBG|IEEE 695 files (*.695)|*.695|Binary files (*.BIN)|*.BIN|All files (*.*)|*.*||"},
    {130, "Command files (*.DBR; *.CMD)|*.DBR;*.CMD|All files (*.*)|*.*||"},
    {131, "Assembly files (*.ASM; *.SRC; *.INC; *.MAC; *.S)|*.ASM;*.SRC;*.INC;*.MAC;*.S|C files (*.C; *.H)|*.C;*.H|"
          "Pascal files (*.PAS)|*.PAS|All files (*.*)|*.*||"},
    {132, "Capture files: (*.CAP)|*.CAP|All files (*.*)|*.*||"},
    {133, "Command files (*.DBR; *.CMD)|*.DBR;*.CMD|All files (*.*)|*.*||"},
    {134, "Motorola Hex files (*.MOT; *.S19; *.SX)|*.MOT;*.S19;*.SX|Intel Hex files (*.HEX; *.IHX)|*.HEX;*.IHX|"
          "Binary files (*.BIN)|*.BIN|All files (*.*)|*.*||"},
};

// Equal without regard to ASCII case; "\" and "/" count as the same separator.
bool SamePathText(const std::string& a, const std::string& b)
{
    // Both separators are one character long, so texts of different length can't match, and the
    // loop may index b with a's positions.
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char ca = a[i] == '\\' ? '/' : GrAsciiLower(a[i]);
        char cb = b[i] == '\\' ? '/' : GrAsciiLower(b[i]);
        if (ca != cb)
            return false;
    }
    return true;
}

std::vector<std::string> Split(const std::string& text, const char* separators)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    // Empty parts are dropped, so "*.C;;*.H" gives two patterns. After the last part start becomes
    // size + 1, which ends the loop.
    while (start <= text.size()) {
        std::size_t end = text.find_first_of(separators, start);
        if (end == std::string::npos)
            end = text.size();
        if (end > start)
            parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// A drive letter without a separator after the colon, such as "c:prog.hex", counts as relative.
bool IsAbsolutePath(const std::string& path)
{
    if (!path.empty() && (path[0] == '/' || path[0] == '\\'))
        return true;
    // A Windows drive path ("c:\..." or "c:/...") is absolute too.
    return path.size() >= 3 && path[1] == ':' && (path[2] == '\\' || path[2] == '/');
}

}  // namespace

std::vector<GrFileFilter> GrParseFilterList(const std::string& filterList)
{
    std::vector<GrFileFilter> filters;
    std::size_t start = 0;
    while (start < filterList.size()) {
        const std::size_t descriptionEnd = filterList.find('|', start);
        // An empty part ends the list (the second "|" of "||").
        if (descriptionEnd == std::string::npos || descriptionEnd == start)
            break;
        // For "C files|*.C;*.H||" the bars found are at 7 and 15. The next round starts at 16, on
        // the closing bar, and stops there with one filter.
        const std::size_t patternEnd = filterList.find('|', descriptionEnd + 1);
        if (patternEnd == std::string::npos)
            break;
        GrFileFilter filter;
        filter.description = filterList.substr(start, descriptionEnd - start);
        filter.patternText = filterList.substr(descriptionEnd + 1, patternEnd - descriptionEnd - 1);
        filter.patterns = Split(filter.patternText, ";");
        filters.push_back(std::move(filter));
        start = patternEnd + 1;
    }
    return filters;
}

std::string GrFileDialogFilterText(unsigned filterId)
{
    if (std::optional<std::string_view> text = GrFindString(static_cast<int>(filterId)))
        return std::string(*text);
    for (const FilterListRow& row : kFilterLists)
        if (row.id == filterId)
            return row.text;
    return {};
}

std::string GrFileNameCheck::Message() const
{
    if (messageId == 0)
        return {};
    return GrFormat(GrLoadString(messageId), {name});
}

std::string GrFindFileAnyExtensionCase(const std::string& path)
{
    if (GrFileExists("", path))
        return path;
    std::string folder;
    std::string extension;
    const std::string name = GrSplitPath(path, folder, extension);
    // Only the extension may differ in case, so a name without one has nothing more to try once
    // the exact test has failed.
    if (extension.empty())
        return {};
    std::error_code error;
    // An empty folder is searched as ".", but the result is built from the original folder text,
    // so a bare name comes back bare.
    const std::filesystem::path searched = folder.empty() ? std::filesystem::path(".") : std::filesystem::path(folder);
    for (std::filesystem::directory_iterator it(searched, error), end; !error && it != end; it.increment(error)) {
        const std::string entry = it->path().filename().string();
        std::string entryFolder;
        std::string entryExtension;
        // The name part must match exactly: "blink.IHX" finds "blink.ihx" but not "Blink.ihx". If
        // several entries differ only in extension case, the first one the directory gives is
        // taken, and that order is not defined.
        if (GrSplitPath(entry, entryFolder, entryExtension) == name && SamePathText(entryExtension, extension) &&
            it->is_regular_file(error))
            return folder + entry;
    }
    return {};
}

GrFileNameCheck GrCheckFileNameOnOk(bool isOpen, const std::string& enteredName,
                                    const std::string& filterPatterns, const GrFileExistsTest& exists)
{
    // The name buffer of the dialog holds 260 bytes with the final NUL.
    constexpr std::size_t kMaxNameLength = 259;
    // The name of the existing file that `path` stands for; empty when there is none.
    auto findFile = [&exists, isOpen](const std::string& path) -> std::string {
        // A test handed in replaces the file system completely, and the path then comes back just
        // as it was asked for, with no correction of case.
        if (exists)
            return exists(path) ? path : std::string();
        if (isOpen)
            return GrFindFileAnyExtensionCase(path);
        // Saving "out.MOT" beside "out.mot" on a case-sensitive file system overwrites nothing.
        return GrFileExists("", path) ? path : std::string();
    };

    GrFileNameCheck check;
    check.name = enteredName;
    std::string directory;
    std::string extension;
    GrSplitPath(enteredName, directory, extension);
    // A leading quote keeps the name exactly as typed, as does an extension of its own.
    if (!enteredName.empty() && enteredName[0] != '"' && extension.empty()) {
        for (const std::string& pattern : Split(filterPatterns, ";|")) {
            const std::size_t dot = pattern.rfind('.');
            if (dot == std::string::npos)
                continue;
            // The part starts at a dot, so it is never empty and back() is valid. With
            // "*.MOT;*.S19" the name "out" is tried as "out.MOT" and then "out.S19".
            std::string patternExtension = pattern.substr(dot);
            if (patternExtension.back() == '*')
                patternExtension.pop_back();
            // A pattern that is too long is skipped rather than ending the search, because a later
            // one may be shorter: a name of 256 characters has no room for ".HEX" (260) but does
            // for ".SX" (259).
            if (enteredName.size() + patternExtension.size() > kMaxNameLength)
                continue;
            const std::string candidate = enteredName + patternExtension;
            // Saving takes the first extension that fits without looking at the disk. Whether that
            // file exists is settled below.
            if (!isOpen) {
                check.name = candidate;
                break;
            }
            if (std::string found = findFile(candidate); !found.empty()) {
                check.name = found;
                break;
            }
        }
    }

    // Asked for the final name in either mode. If no candidate was found while opening, this is
    // the name as entered, so an existing file without an extension is still accepted.
    const std::string found = findFile(check.name);
    const bool nameExists = !found.empty();
    // The found name may differ from the entered one in the case of its extension, and a
    // case-sensitive file system opens only the real one.
    if (isOpen && nameExists)
        check.name = found;
    if (isOpen && !nameExists) {
        check.verdict = GrFileNameCheck::Verdict::Missing;
        check.messageId = 3010;
    } else if (!isOpen && nameExists) {
        check.verdict = GrFileNameCheck::Verdict::ConfirmOverwrite;
        check.messageId = 2069;
    }
    return check;
}

int GrFileDialogSpec::Load(const std::string& section, unsigned filterId, int defaultFilterIndex)
{
    return LoadWithFilterList(section, GrFileDialogFilterText(filterId), defaultFilterIndex);
}

int GrFileDialogSpec::LoadWithFilterList(const std::string& section, const std::string& filterList,
                                         int defaultFilterIndex)
{
    m_section = section;
    m_filterList = filterList;
    // Defaults go in before the profile is read, so a spec that is loaded again for another
    // section starts without the first one's values.
    m_directory.clear();
    m_lastFile.clear();
    m_customPattern.clear();
    m_filterIndex = defaultFilterIndex;

    GrRegistryManager manager(m_section, false);
    manager.String("directory", m_directory);
    manager.String("lastFile", m_lastFile);
    manager.String("filter", m_customPattern);
    manager.Integer("filterIndex", m_filterIndex);
    return 0;
}

int GrFileDialogSpec::Save() const
{
    GrRegistryManager manager(m_section, true);
    // The manager's calls are the same for reading and writing and take variables that they can
    // fill, so this const method passes copies instead of its members.
    std::string directory = m_directory;
    std::string lastFile = m_lastFile;
    std::string customPattern = m_customPattern;
    int filterIndex = m_filterIndex;
    manager.String("directory", directory);
    manager.String("lastFile", lastFile);
    manager.String("filter", customPattern);
    manager.Integer("filterIndex", filterIndex);
    return 0;
}

std::string GrFileDialogSpec::DefaultFileName() const
{
    std::string folder;
    std::string extension;
    const std::string name = GrSplitPath(m_lastFile, folder, extension);
    // Both folders carry their final separator. With "/home/u/" remembered, "/home/u/prog.hex" is
    // shown as "prog.hex", and a file from elsewhere keeps its path so that the dialog still finds
    // it.
    if (SamePathText(folder, m_directory))
        return name + extension;
    return m_lastFile;
}

GrFileDialogSetup GrFileDialogSpec::Setup(bool isOpen, unsigned titleId) const
{
    GrFileDialogSetup setup;
    setup.isOpen = isOpen;
    if (titleId != 0)
        setup.title = GrLoadString(static_cast<int>(titleId));
    setup.initialFolder = m_directory;
    setup.fileName = DefaultFileName();
    setup.filters = GrParseFilterList(m_filterList);
    setup.filterIndex = m_filterIndex;
    // Only the copy for the dialog is cut to 128 characters. The remembered pattern keeps its full
    // length and is saved that way.
    setup.customPattern = m_customPattern.substr(0, kMaxCustomPattern);
    return setup;
}

void GrFileDialogSpec::Finish(bool isOk, const std::string& chosenPath, int filterIndex,
                              const std::string& patternInEffect)
{
    if (isOk) {
        // The separator stays on the folder because DefaultFileName compares it with a split path
        // that has one. A chosen path without a separator leaves the folder empty.
        const std::size_t nameStart = chosenPath.find_last_of("\\/");
        m_directory = nameStart == std::string::npos ? std::string() : chosenPath.substr(0, nameStart + 1);
        m_filterIndex = filterIndex;
        m_lastFile = chosenPath;
    }

    std::string pattern;
    for (std::size_t i = 0; i < patternInEffect.size(); ++i) {
        // Only a '*' at the end of a pattern is dropped: "*.c*;*.*" becomes "*.c;*.", with the
        // leading stars kept.
        const bool endsPattern = i + 1 == patternInEffect.size() || patternInEffect[i + 1] == ';';
        if (patternInEffect[i] == '*' && endsPattern)
            continue;
        pattern += patternInEffect[i];
    }
    // An empty pattern is contained in every list, so it never replaces the remembered one.
    if (m_filterList.find(pattern) == std::string::npos) {
        // The test above is a case-sensitive search in the whole list text, descriptions included.
        // It also runs after Cancel, and it has to follow the OK part, since index 0 must replace
        // the filter index taken there.
        m_customPattern = pattern;
        m_filterIndex = 0;
    }
}

std::string GrFileDialogSpec::QuotedPathName() const
{
    return GrQuoted(m_lastFile);
}

void GrFileDialogSpec::SetPathName(const std::string& file)
{
    // An empty name clears the last file instead of turning into the current folder. Absolute
    // paths are kept as written, without normalizing.
    if (file.empty() || IsAbsolutePath(file)) {
        m_lastFile = file;
        return;
    }
    // The two are joined as plain text, so this relies on the current folder ending in a
    // separator.
    std::filesystem::path full(platform::CurrentFolder() + file);
    // Works on the text alone and needs no existing file: "/home/u/../x.hex" becomes
    // "/home/x.hex".
    m_lastFile = full.lexically_normal().string();
}

bool GrFileDialogSpec::MatchesFilter(const std::string& path) const
{
    std::string folder;
    std::string extension;
    GrSplitPath(path, folder, extension);

    // All filters of the list count, whichever is chosen. Split gives no empty patterns, so
    // substr(1) stays within range, and a bare "*" leaves an empty text that matches files without
    // an extension.
    for (const GrFileFilter& filter : GrParseFilterList(m_filterList))
        for (const std::string& pattern : filter.patterns)
            if (SamePathText(pattern.substr(1), extension))
                return true;

    // The custom pattern counts only while index 0 selects it, so one remembered from earlier has
    // no effect under a listed filter.
    if (m_filterIndex != 0)
        return false;
    for (const std::string& pattern : Split(m_customPattern, ";")) {
        // The last dot decides, so "*.tar.gz" is compared as ".gz".
        const std::size_t dot = pattern.rfind('.');
        if (dot != std::string::npos && SamePathText(pattern.substr(dot), extension))
            return true;
    }
    return false;
}
