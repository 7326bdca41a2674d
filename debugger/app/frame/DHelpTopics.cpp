/*
 * Turns a help context into the path of a page to open. PageFor looks the context up in the static
 * topic table, builds a target from page and anchor, and writes it into a copy of the template. It
 * tries the help folder first and the cache folder second, reading both times from the same input
 * stream. Every failure ends in "help.htm", so the caller gets a path in each case, though that
 * page itself is not checked here.
 */
#include "debugger/app/frame/DHelpTopics.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "grlib/GrErrors.h"

namespace debrix_help {

namespace {

// Columns: context (a command id, a dialog id or a tab id), page, anchor (the resource symbol).
constexpr TopicRow kTopics[] = {
    {32863, "dialogs.htm", "IDD_MEMORY_EDIT"},
    {146, "dialogs.htm", "IDD_MEMORY_EDIT"},
    {32867, "dialogs.htm", "IDD_MEMORY_ASSEMBLE"},
    {134, "dialogs.htm", "IDD_MEMORY_ASSEMBLE"},
    {32868, "dialogs.htm", "IDD_DEFINE_WATCH"},
    {159, "dialogs.htm", "IDD_DEFINE_WATCH"},
    {32880, "dialogs.htm", "IDD_DEFINE_SYMBOL"},
    {155, "dialogs.htm", "IDD_DEFINE_SYMBOL"},
    {32881, "dialogs.htm", "IDD_SYMBOLS"},
    {152, "dialogs.htm", "IDD_SYMBOLS"},
    {32885, "dialogs.htm", "IDD_SCOPE"},
    {153, "dialogs.htm", "IDD_SCOPE"},
    {32901, "dialogs.htm", "IDD_BREAKPOINT"},
    {144, "dialogs.htm", "IDD_BREAKPOINT"},
    {33031, "dialogs.htm", "IDD_FONT_AND_COLOR"},
    {166, "dialogs.htm", "IDD_FONT_AND_COLOR"},
    {32967, "dialogs.htm", "IDD_TARGET_COMM"},
    {167, "dialogs.htm", "IDD_TARGET_COMM"},
    {158, "dialogs.htm", "IDD_MODIFY_WATCH"},
    {162, "dialogs.htm", "IDD_SELECT_SYMBOL"},
    {164, "dialogs.htm", "IDD_FAKE_COMM_DLG"},
    {25120, "dialogs.htm", "IDD_D_COMM_DIALOG"},
    {187, "dialogs.htm", "IDD_WATCH_TIMER"},
    {33062, "extensions.htm", "ID_OPTION_EXTENSIONS"},
    {33063, "extensions.htm", "ID_OPTION_EX1"},
    {33064, "extensions.htm", "ID_OPTION_EX2"},
    {182, "extensions.htm", "IDD_EXTENSIONS"},
    // File menu
    {32800, "mainhelp.htm", "ID_FILE_LOAD"},
    {33003, "mainhelp.htm", "ID_FILE_SAVE_MEMORY_AS"},
    {32802, "mainhelp.htm", "ID_FILE_VIEW"},
    {32803, "mainhelp.htm", "ID_FILE_CAPTURE"},
    {32804, "mainhelp.htm", "ID_FILE_PLAY"},
    {32805, "mainhelp.htm", "ID_FILE_RECORD"},
    {32807, "mainhelp.htm", "ID_FILE_STOP"},
    {32806, "mainhelp.htm", "ID_FILE_DELAY"},
    // Edit menu
    {32820, "mainhelp.htm", "ID_EDIT_FIND_NEXT"},
    {32821, "mainhelp.htm", "ID_EDIT_FIND_PREVIOUS"},
    {32822, "mainhelp.htm", "ID_EDIT_GOTO"},
    {57632, "mainhelp.htm", "ID_EDIT_CLEAR"},
    // View menu
    {32843, "mainhelp.htm", "ID_VIEW_HEX"},
    {32845, "mainhelp.htm", "ID_VIEW_MIXED"},
    {32847, "mainhelp.htm", "ID_VIEW_SOURCE_AT"},
    {32848, "mainhelp.htm", "ID_VIEW_DISASSEMBLE_AT"},
    {32849, "mainhelp.htm", "ID_VIEW_DISASSEMBLE"},
    {32850, "mainhelp.htm", "ID_VIEW_CLEAR_LINE_INFO"},
    {33034, "mainhelp.htm", "ID_VIEW_SOURCE_AT_PC"},
    {33035, "mainhelp.htm", "ID_VIEW_SOURCE_AT_SELECTION"},
    {33036, "mainhelp.htm", "ID_VIEW_SET_PC"},
    {33068, "mainhelp.htm", "ID_VIEW_SOURCE_FILE"},
    // Memory menu
    {32860, "mainhelp.htm", "ID_MEMORY_DUMP"},
    {32861, "mainhelp.htm", "ID_MEMORY_DUMP_NEXT"},
    {32864, "mainhelp.htm", "ID_MEMORY_COPY"},
    {32865, "mainhelp.htm", "ID_MEMORY_CHECKSUM"},
    {32866, "mainhelp.htm", "ID_MEMORY_FILL"},
    {33028, "mainhelp.htm", "ID_MEMORY_DELETE_ALL_WATCH"},
    {32870, "mainhelp.htm", "ID_MEMORY_REFRESH_WATCH"},
    {33077, "mainhelp.htm", "ID_MEMORY_REFRESH_WATCH_EVERY_T"},
    {33067, "mainhelp.htm", "ID_MEMORY_AUTO_WATCH"},
    // Symbols menu
    {32882, "mainhelp.htm", "ID_SYMBOLS_SYMBOL_FOR"},
    {32883, "mainhelp.htm", "ID_SYMBOLS_VALUE_OF"},
    {32884, "mainhelp.htm", "ID_SYMBOLS_AUTO_GENERATE"},
    {32886, "mainhelp.htm", "ID_SYMBOLS_IGNORE_CASE"},
    {32887, "mainhelp.htm", "ID_SYMBOLS_CASE_SENSITIVE"},
    {32888, "mainhelp.htm", "ID_SYMBOLS_C_STYLE"},
    // Breakpoint and Run menus
    {32900, "mainhelp.htm", "ID_BREAKPOINT_INSERT"},
    {32921, "mainhelp.htm", "ID_RUN_GO_FROM"},
    {32920, "mainhelp.htm", "ID_RUN_GO"},
    {33057, "mainhelp.htm", "ID_RUN_GO_BUTTON"},
    {33032, "mainhelp.htm", "ID_RUN_STOP"},
    {33061, "mainhelp.htm", "ID_RUN_CALL"},
    {32922, "mainhelp.htm", "ID_RUN_STEP_INTO"},
    {32923, "mainhelp.htm", "ID_RUN_STEP_OVER"},
    {32924, "mainhelp.htm", "ID_RUN_INSTRUCTION_STEP"},
    {33058, "mainhelp.htm", "ID_RUN_ANIMATE"},
    {33065, "mainhelp.htm", "ID_RUN_EXECUTE_UNTIL_MAIN"},
    // Processor menu
    {32940, "mainhelp.htm", "ID_PROC_REGISTER"},
    {32941, "mainhelp.htm", "ID_PROC_IN"},
    {32942, "mainhelp.htm", "ID_PROC_OUT"},
    {33059, "mainhelp.htm", "ID_PROC_RESET"},
    // Options menu
    {33049, "mainhelp.htm", "ID_OPTION_FOCUS_NEVER"},
    {33050, "mainhelp.htm", "ID_OPTION_FOCUS_CLICK"},
    {33051, "mainhelp.htm", "ID_OPTION_FOCUS_ALWAYS"},
    {33039, "mainhelp.htm", "ID_OPTION_MANUAL_FOCUS"},
    {32960, "mainhelp.htm", "ID_OPTION_TOOLBAR"},
    {32961, "mainhelp.htm", "ID_OPTION_STATUS_BAR"},
    {32965, "mainhelp.htm", "ID_OPTION_RADIX_DECIMAL"},
    {32966, "mainhelp.htm", "ID_OPTION_RADIX_HEX"},
    {33030, "mainhelp.htm", "ID_OPTION_LEADINGDIGIT"},
    {32968, "mainhelp.htm", "ID_OPTION_SHOW_COMM"},
    {33066, "mainhelp.htm", "ID_OPTION_TAB_SIZE"},
    // Window menu and the tabs
    {33076, "mainhelp.htm", "ID_WINDOW_ALWAYS_ON_TOP"},
    {33060, "mainhelp.htm", "ID_WINDOW_FLOAT"},
    {33074, "mainhelp.htm", "ID_WINDOW_DOCK_ALL"},
    {101, "mainhelp.htm", "WINDOW"},
    {102, "mainhelp.htm", "WINDOW"},
    {103, "mainhelp.htm", "WINDOW"},
    {104, "mainhelp.htm", "WINDOW"},
    {105, "mainhelp.htm", "WINDOW"},
    {106, "mainhelp.htm", "WINDOW"},
    {33001, "mainhelp.htm", "ID_NEXT_VIEW"},
    {33002, "mainhelp.htm", "ID_PREVIOUS_VIEW"},
    // Context menus
    {33024, "mainhelp.htm", "ID_SOURCE_SET_BREAK"},
    {33025, "mainhelp.htm", "ID_SOURCE_REMOVE_BREAK"},
    {33073, "mainhelp.htm", "ID_SOURCE_GO_TIL_LINE"},
    {33026, "mainhelp.htm", "ID_MODIFY_WATCH"},
    {33027, "mainhelp.htm", "ID_DELETE_WATCH"},
    {33029, "mainhelp.htm", "ID_CONTEXT_ADD_WATCH"},
    // Command bar and F1
    {33047, "mainhelp.htm", "ID_OK_BUTTON"},
    {33048, "mainhelp.htm", "ID_CANCEL_BUTTON"},
    {33033, "mainhelp.htm", "ID_HELP_HELP"},
};

// The error-code overload turns a missing or unreadable path into false instead of an exception. A
// folder of that name also gives false.
bool HasFile(const std::filesystem::path& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

// Copies the template into `out`, the first "%s" of each line replaced by `target`; false when the
// output fails.
bool WriteVector(std::ifstream& in, const std::filesystem::path& out, const std::string& target)
{
    // Binary mode writes '\n' unchanged on each platform, and truncation removes the page of the
    // previous help request.
    std::ofstream file(out, std::ios::binary | std::ios::trunc);
    if (!file)
        return false;
    std::string line;
    while (std::getline(in, line)) {
        // The template is read in binary, so a CRLF file leaves a '\r' at the end of each line.
        // Dropping it gives the output plain LF line ends.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // A plain replacement: the target is never read as a format.
        if (const size_t at = line.find("%s"); at != std::string::npos)
            line.replace(at, 2, target);
        // The last line gets a newline too, even when the template ends without one.
        file << line << '\n';
    }
    // The text may still sit in the stream's buffer. Flushing before the state is tested lets a
    // write error, such as a full disk, count as failure; the destructor could not report it.
    file.flush();
    return static_cast<bool>(file);
}

}  // namespace

bool GetTopic(uint32_t context, std::string& page, std::string& anchor)
{
    // Both sides are masked, so high bits in a request do not matter: 0x1805F becomes 0x805F,
    // which is 32863 and finds the memory edit row. The first matching row wins, and without a
    // match `page` and `anchor` stay as the caller passed them.
    const uint32_t key = context & 0xFFFF;
    for (const TopicRow& row : kTopics) {
        if ((row.context & 0xFFFF) == key) {
            page = row.page;
            anchor = row.anchor;
            return true;
        }
    }
    return false;
}

const TopicRow* TopicRows(int& count)
{
    // The count comes from the array itself, so new rows are included without further change. The
    // returned pointer refers to static data and needs no release.
    count = static_cast<int>(std::size(kTopics));
    return kTopics;
}

std::string HelpFolder(const std::string& programFolder)
{
    // The parts are joined as plain text, which is why the trailing separator is required:
    // "/opt/bin/" gives "/opt/bin/../Debrix doc/".
    const std::string own = programFolder + "../Debrix doc/";
    if (HasFile(own + "help.htm"))
        return own;
    // This folder is returned without a test that it exists; a missing template there shows up
    // later in PageFor.
    return programFolder + "../doc/";
}

std::string DefaultCacheFolder()
{
    // A variable that is set but empty counts as unset; otherwise the result would be a path
    // starting at the root folder. The same holds for HOME below, and the system's temporary
    // folder is the last choice.
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && *cache)
        return std::string(cache) + "/debrix/help/";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.cache/debrix/help/";
    return (std::filesystem::temp_directory_path() / "debrix-help").string() + "/";
}

std::string PageFor(uint32_t context, const std::string& helpFolder, const std::string& cacheFolder,
                    const std::function<void(const std::string&)>& showError)
{
    const std::string fallback = helpFolder + "help.htm";
    std::string page;
    std::string anchor;
    // A context without a topic is a normal case, so the general page opens and no error is shown.
    if (!GetTopic(context, page, anchor))
        return fallback;
    // The target stays relative because the forwarding page is first written beside the help
    // pages. Context 32863 gives "dialogs.htm#IDD_MEMORY_EDIT".
    std::string target = page;
    if (!anchor.empty())
        target += "#" + anchor;

    const std::string templatePath = helpFolder + "template.htm";
    std::ifstream in(templatePath, std::ios::binary);
    if (!in) {
        // Without the template neither folder can get a forwarding page, so the cache is not
        // tried.
        showError(GrErrorMessage(GrError::CannotOpenFile, templatePath));
        return fallback;
    }
    const std::string vector = helpFolder + "vector.htm";
    if (WriteVector(in, vector, target))
        return vector;
    // A help folder we may not write to: the page goes to the cache and names the help folder's page
    // by its full path.
    std::error_code error;
    // The result is not tested here: if the folder could not be made, opening the file in it fails
    // and the error is shown below.
    std::filesystem::create_directories(cacheFolder, error);
    const std::string cached = cacheFolder + "vector.htm";
    // A relative target would be looked for in the cache folder, where the help pages are not.
    // Normalizing also removes the ".." that HelpFolder puts in: "/opt/bin/../doc/dialogs.htm"
    // becomes "/opt/doc/dialogs.htm".
    const std::string absoluteTarget =
        "file://" + std::filesystem::absolute(helpFolder + page, error).lexically_normal().string() +
        (anchor.empty() ? "" : "#" + anchor);
    // The first attempt may have read the template to its end, leaving the end and fail bits set.
    // They must be cleared before the seek, which does nothing on a failed stream; the copy would
    // then come out empty.
    in.clear();
    in.seekg(0);
    if (WriteVector(in, cached, absoluteTarget))
        return cached;
    // Only the second failure is reported, with the cache path, since a read-only help folder is
    // an expected case.
    showError(GrErrorMessage(GrError::CannotOpenFile, cached));
    return fallback;
}

}  // namespace debrix_help
