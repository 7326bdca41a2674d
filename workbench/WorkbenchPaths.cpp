/*
 * Finds ini and help files, tests whether files exist, builds file dialog requests and checks
 * names for UTF-8. The lookups share two folder strings, the start folder and the program folder,
 * so SetStartDirectory and SetProgramFolder have to run before them. Both strings end in a slash
 * once set to a folder, and paths are made by plain joining. A dialog's filter text is split into
 * descriptions and patterns, goes into a request, and RunFileDialog hands that to the current user
 * interface after replacing names it could not show.
 */
#include "workbench/WorkbenchPaths.h"

#include <filesystem>
#include <string_view>
#include <system_error>

#include "workbench/AsciiText.h"

namespace fs = std::filesystem;

namespace {

std::string g_appDir;
std::string g_programFolder;

bool IsFolder(const std::string& path)
{
    std::error_code error;
    return fs::is_directory(path, error);
}

bool HasWildCard(std::string_view text)
{
    return text.find_first_of("*?") != std::string_view::npos;
}

}  // namespace

// Compares with regard to case and without recursion. It remembers only the latest star and, on a
// mismatch, lets that star take one more character. For "*.c" and "a.c.c" the first ".c" matches
// too early, so the star grows until it covers "a.c".
bool MatchesWildCards(std::string_view pattern, std::string_view name)
{
    std::size_t p = 0;
    std::size_t n = 0;
    std::size_t starAt = std::string_view::npos;
    std::size_t resumeAt = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starAt = p++;
            resumeAt = n;
        } else if (starAt != std::string_view::npos) {
            p = starAt + 1;
            n = ++resumeAt;
        } else {
            return false;
        }
    }
    // Stars left over at the end may stand for nothing, so "a*" matches "a".
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

namespace {

// "*.*" stands for every file.
std::string TranslatePattern(std::string_view pattern)
{
    std::string result;
    std::size_t start = 0;
    while (start <= pattern.size()) {
        std::size_t end = pattern.find(';', start);
        if (end == std::string_view::npos)
            end = pattern.size();
        std::string_view one = TrimBlanks(pattern.substr(start, end - start));
        if (!result.empty())
            result += ';';
        // Read as a plain wildcard, "*.*" would demand a dot and miss a name such as "Makefile".
        // The test is for the exact text, so "*.c;*.*" becomes "*.c;*".
        result += one == "*.*" ? std::string_view("*") : one;
        start = end + 1;
    }
    return result;
}

// Empty parts are kept and the result has at least one element, even for an empty text;
// MakeFileDialogRequest calls front() on it without a test.
std::vector<std::string> SplitOn(std::string_view text, char separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        parts.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
            return parts;
        start = end + 1;
    }
}

}  // namespace

void SetStartDirectory(const std::string& currentFolder)
{
    g_appDir = currentFolder;
    // An empty folder becomes "/".
    if (g_appDir.empty() || g_appDir.back() != '/')
        g_appDir += '/';
}

const std::string& AppDir()
{
    return g_appDir;
}

void ResetStartDirectory()
{
    g_appDir.clear();
    g_programFolder.clear();
}

void SetProgramFolder(const std::string& programFolder)
{
    g_programFolder = programFolder;
    if (!g_programFolder.empty() && g_programFolder.back() != '/')
        g_programFolder += '/';
}

std::vector<std::string> ShippedIniFolders()
{
    if (g_programFolder.empty())
        return {};
    return {g_programFolder + "ini/", g_programFolder + "../share/quorbel/ini/"};
}

// The start folder's own file wins over a shipped one. An empty name gives the start folder's ini
// folder.
std::string IniFilePath(const std::string& name)
{
    if (!name.empty() && name.front() == '/')
        return name;
    const std::string own = g_appDir + "ini/" + name;
    if (name.empty() || FileExists(own))
        return own;
    for (const std::string& folder : ShippedIniFolders())
        if (FileExists(folder + name))
            return folder + name;
    // A name found nowhere still gives the path in the start folder, so a caller that creates the
    // file puts it there and not among the shipped ones.
    return own;
}

std::string HelpPagePath(const std::string& page)
{
    if (g_programFolder.empty() || page.empty())
        return "";
    for (const char* folder : {"../doc/quorbel/", "../share/quorbel/help/"}) {
        const std::string path = g_programFolder + folder + page;
        std::error_code error;
        // Only the returned path is normalised: "/opt/bin/../share/" becomes "/opt/share/". A
        // folder with the page's name does not count as the page.
        if (fs::is_regular_file(path, error))
            return fs::path(path).lexically_normal().string();
    }
    return "";
}

std::string IniFolder()
{
    const std::string own = g_appDir + "ini/";
    if (IsFolder(own))
        return own;
    for (const std::string& folder : ShippedIniFolders())
        if (IsFolder(folder))
            return folder;
    return own;
}

bool FileExists(const std::string& name)
{
    if (name.empty())
        return false;
    std::error_code error;
    if (name.back() == '/')
        return false;
    const std::size_t slash = name.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : name.substr(0, slash + 1);
    const std::string last = slash == std::string::npos ? name : name.substr(slash + 1);
    // The link itself is examined, not its target, so a link that leads nowhere still counts as
    // existing. Folders count too.
    if (!HasWildCard(last))
        return fs::exists(fs::symlink_status(name, error)) && !error;
    // Wildcards work in the last part of the name only; the folder is taken literally. A folder
    // that cannot be read, or an error on the way, ends the search as not found.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (MatchesWildCards(last, it->path().filename().string()))
            return true;
    return false;
}

std::string FilterPattern(const std::string& text)
{
    const std::size_t open = text.find('(');
    const std::size_t close = text.find(')');
    // The last test covers both "()" and a closing parenthesis that stands before the opening one,
    // where the length below would wrap around.
    if (open == std::string::npos || close == std::string::npos || close <= open + 1)
        return "";
    return text.substr(open + 1, close - open - 1);
}

std::vector<FileDialogRequest::Filter> FileDialogFilters(const std::string& filter)
{
    // This replacement keeps the filter list from being unusable: a text without a parenthesis
    // would have no pattern at all.
    const std::string text = filter.find('(') == std::string::npos ? std::string("All Files (*.*)") : filter;
    std::vector<FileDialogRequest::Filter> filters;
    for (const std::string& description : SplitOn(text, '|')) {
        const std::string pattern = TranslatePattern(FilterPattern(description));
        std::string shown = description;
        const std::size_t open = shown.find('(');
        const std::size_t close = shown.find(')');
        // The description shows the translated pattern, so "All Files (*.*)" is shown as "All
        // Files (*)".
        if (open != std::string::npos && close != std::string::npos && close > open)
            shown.replace(open + 1, close - open - 1, pattern);
        filters.push_back({shown, pattern});
    }
    return filters;
}

// Each description is followed by its pattern, and one more bar ends the list: "C (*.c)" gives "C
// (*.c)|*.c||". Patterns are not translated here, so "*.*" stays.
std::string PlatformFilterText(const std::string& filter)
{
    if (filter.find('(') == std::string::npos)
        return "All Files (*.*)|*.*||";
    std::string text;
    for (const std::string& description : SplitOn(filter, '|'))
        text += description + "|" + FilterPattern(description) + "|";
    return text + "|";
}

std::string NameFilterText(const std::vector<FileDialogRequest::Filter>& filters)
{
    std::string text;
    for (const FileDialogRequest::Filter& filter : filters) {
        if (!text.empty())
            text += ";;";
        const std::size_t open = filter.description.find('(');
        std::string patterns = filter.pattern;
        for (char& c : patterns)
            if (c == ';')
                c = ' ';
        // The pattern replaces what the description has in parentheses, and text behind them is
        // dropped. "C (*.c;*.h)" with the pattern "*.c;*.h" gives "C (*.c *.h)".
        text += open == std::string::npos ? filter.description + " (" + patterns + ")"
                                          : filter.description.substr(0, open + 1) + patterns + ")";
    }
    return text;
}

FileDialogRequest MakeFileDialogRequest(FileDialogRequest::Kind kind, const std::string& title,
                                        const std::string& initialPath, const std::string& filter)
{
    FileDialogRequest request;
    request.kind = kind;
    request.title = title;
    std::error_code error;
    // A path naming an existing file proposes that file; a folder, existing or not, is where the
    // dialog starts.
    if (!initialPath.empty() && initialPath.back() != '/' && FileExists(initialPath) &&
        !fs::is_directory(initialPath, error)) {
        // "/p/a.c" is split into "/p/" and "a.c"; a name without a slash is proposed whole, with
        // no start folder.
        const std::size_t slash = initialPath.rfind('/');
        request.startFolder = slash == std::string::npos ? std::string() : initialPath.substr(0, slash + 1);
        request.proposedName = slash == std::string::npos ? initialPath : initialPath.substr(slash + 1);
    } else {
        request.startFolder = initialPath;
    }
    request.filters = FileDialogFilters(filter);
    const std::string firstPattern = SplitOn(request.filters.front().pattern, ';').front();
    const std::size_t dot = firstPattern.rfind('.');
    // The first pattern decides: "*.c;*.h" gives "c". An extension with a wildcard, or a pattern
    // without a dot such as "*", sets none.
    if (dot != std::string::npos && !HasWildCard(firstPattern.substr(dot + 1)))
        request.defaultExtension = firstPattern.substr(dot + 1);
    return request;
}

std::string RunFileDialog(FileDialogRequest::Kind kind, const std::string& title, const std::string& initialPath,
                          const std::string& filter)
{
    WorkbenchUi* ui = CurrentWorkbenchUi();
    // Without a user interface the answer is empty.
    if (!ui)
        return "";
    FileDialogRequest request = MakeFileDialogRequest(kind, title, initialPath, filter);
    // The dialog reads every name as UTF-8: a folder whose name is not cannot be shown in it, so
    // it starts in the nearest folder above that can, and the user is told.
    if (!IsUtf8Name(request.startFolder) || !IsUtf8Name(request.proposedName)) {
        std::string shown = request.startFolder;
        // The search starts before the trailing slash, so each round drops one folder and the text
        // gets shorter. It ends at the latest with the empty text, which counts as UTF-8.
        while (!IsUtf8Name(shown)) {
            const std::size_t slash = shown.find_last_of('/', shown.size() > 1 ? shown.size() - 2 : 0);
            shown = slash == std::string::npos ? std::string() : shown.substr(0, slash + 1);
        }
        // The full name has to be put together before the start folder is replaced below, or the
        // message would name the wrong place.
        const std::string named = request.startFolder + request.proposedName;
        ui->ShowMessage("The file dialog cannot show " + NameForMessage(named) +
                            ": its name is not UTF-8 text. The dialog starts in " +
                            (shown.empty() ? std::string("its own folder") : shown) + " instead.",
                        "", WorkbenchUi::Icon::Warning);
        request.startFolder = shown;
        if (!IsUtf8Name(request.proposedName))
            request.proposedName.clear();
    }
    return ui->AskFileName(request);
}

// Gives the length of the valid sequence at `at`, or 0 at the end of the text, for a wrong byte
// and for a sequence that is cut off; callers cannot tell these apart.
std::size_t Utf8SequenceLength(std::string_view name, std::size_t at)
{
    if (at >= name.size())
        return 0;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(name[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    // These bounds apply to the second byte alone, since some leads allow only part of the usual
    // range. After E0 it starts at A0, because E0 A0 80 is U+0800, the first code point that needs
    // three bytes.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;  // shortest form
        else if (lead == 0xED)
            high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;  // nothing above U+10FFFF
    } else {
        return 0;
    }
    // The subtraction cannot wrap because `at` was checked above, and it keeps the reads below
    // inside the text.
    if (name.size() - at < length)
        return 0;
    if (byte(at + 1) < low || byte(at + 1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(at + i) < 0x80 || byte(at + i) > 0xBF)
            return 0;
    return length;
}

bool IsUtf8Name(std::string_view name)
{
    for (std::size_t at = 0; at < name.size();) {
        const std::size_t length = Utf8SequenceLength(name, at);
        if (length == 0)
            return false;
        at += length;
    }
    return true;
}

std::string NameForMessage(std::string_view name)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string shown;
    for (std::size_t at = 0; at < name.size();) {
        const std::size_t length = Utf8SequenceLength(name, at);
        if (length > 0) {
            shown.append(name.substr(at, length));
            at += length;
            continue;
        }
        // One byte is escaped and reading resumes at the next, so the valid text around it stays
        // readable: byte E9 is shown as "\xE9". Without the unsigned cast, a signed char could
        // give a negative index into the digits.
        const auto stray = static_cast<unsigned char>(name[at++]);
        shown += "\\x";
        shown += kHex[stray >> 4];
        shown += kHex[stray & 0x0F];
    }
    return shown;
}
