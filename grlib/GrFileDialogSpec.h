#pragma once
#include <functional>
#include <string>
#include <vector>

// One entry of a file dialog's filter list: its description and its patterns ("*.HEX").
struct GrFileFilter {
    std::string description;
    std::string patternText;            // as the list writes it: "*.HEX;*.MOT"
    std::vector<std::string> patterns;  // split at ";"
};

// Splits a filter list written as pairs of description and patterns, every part followed by
// "|" and the list ended by a second "|" ("C files (*.C)|*.C;*.H|All files (*.*)|*.*||").
// A description without its pattern part is dropped.
std::vector<GrFileFilter> GrParseFilterList(const std::string& filterList);

// The filter lists of the debugger's file dialogs by their string id (129 to 134); empty for any
// other id. The string table's text wins when it has one.
std::string GrFileDialogFilterText(unsigned filterId);

// The six remembered file dialogs of the debugger: profile section, filter list id, default filter
// index (1-based).
struct GrFileDialogSpecRow {
    const char* section;
    unsigned filterId;
    int defaultFilterIndex;
};
inline constexpr GrFileDialogSpecRow kDebuggerFileDialogSpecs[] = {
    {"LoadSpec", 129, 2},
    {"SaveSpec", 134, 1},
    {"PlaySpec", 130, 1},
    {"RecordSpec", 133, 1},
    {"ViewSpec", 131, 1},
    {"CaptureSpec", 132, 1},
};

// Whether a file exists; the dialog's OK rules ask it (tests hand in their own).
using GrFileExistsTest = std::function<bool(const std::string& path)>;

// The verdict of the file dialog's OK on the entered name.
struct GrFileNameCheck {
    enum class Verdict {
        Accept,            // the dialog closes with `name`
        Missing,           // open dialog, no such file: message 3010, the dialog stays
        ConfirmOverwrite,  // save dialog, the file exists: question 2069; Yes accepts `name`
    };
    Verdict verdict = Verdict::Accept;
    std::string name;  // the entered name, with the extension the filter gave it
    int messageId = 0;  // 3010, 2069 or 0

    // The text to show for the verdict, with `name` in place of its "%s"; empty for Accept.
    std::string Message() const;
};

// The existing file that `path` names, its extension compared without regard to ASCII case (a
// case-sensitive file system holds "blink.ihx" where the filter says "*.IHX"); the exact name
// wins. Empty when there is none.
std::string GrFindFileAnyExtensionCase(const std::string& path);

// The rules of OK in a file dialog. A name that does not begin with a double quote and has no
// extension gets one from `filterPatterns` (the chosen filter's patterns, separated by ";" or
// "|"): a pattern's part from its last '.', without a final '*' ("*.*" gives "."). A save dialog
// takes the first; an open dialog the first under which the file exists, else none. Extensions
// are appended only while the name stays within 259 characters (the dialog's 260-byte buffer).
// Then an open dialog refuses a missing file and a save dialog asks before overwriting.
// Without `exists` the file system is asked; an open dialog then takes the file's real name when
// only its extension differs in case (GrFindFileAnyExtensionCase).
GrFileNameCheck GrCheckFileNameOnOk(bool isOpen, const std::string& enteredName,
                                    const std::string& filterPatterns, const GrFileExistsTest& exists = {});

// What a file dialog is set up with when a spec runs it.
struct GrFileDialogSetup {
    bool isOpen = true;
    std::string title;          // empty: the dialog's own title
    std::string initialFolder;  // the remembered folder
    std::string fileName;       // DefaultFileName()
    std::vector<GrFileFilter> filters;
    int filterIndex = 0;        // 1-based; 0 selects the custom pattern
    std::string customPattern;  // at most kMaxCustomPattern characters; offered as its own filter
};

// Remembers, per kind of file, the filter list, the folder and last file chosen, a pattern the
// user typed that is not in the list, and the chosen filter, across runs (profile section = the
// spec's name: "directory", "lastFile", "filter", "filterIndex").
class GrFileDialogSpec {
public:
    static constexpr std::size_t kMaxCustomPattern = 128;

    // Section and filter list (string `filterId`), then the four profile values (strings default
    // to empty, the index to `defaultFilterIndex`). Returns 0.
    int Load(const std::string& section, unsigned filterId, int defaultFilterIndex);
    int LoadWithFilterList(const std::string& section, const std::string& filterList, int defaultFilterIndex);
    // Writes the four profile values. Returns 0.
    int Save() const;

    // The last file's name and extension when it lies in the remembered folder (compared without
    // regard to case or to "\" versus "/"), else its full path.
    std::string DefaultFileName() const;

    // The dialog's set-up: `titleId` 0 keeps the dialog's own title, otherwise its string.
    GrFileDialogSetup Setup(bool isOpen, unsigned titleId) const;
    // What a dialog run leaves behind. On OK the folder (the chosen path up to its file name,
    // with the separator), the filter index and the last file are taken. In any case
    // `patternInEffect` -- the pattern the user typed, or the chosen filter's patterns -- without
    // each '*' that ends it or stands before ';', becomes the custom pattern (with filter index 0)
    // when the filter list does not contain it, so a typed pattern is offered again next time.
    void Finish(bool isOk, const std::string& chosenPath, int filterIndex, const std::string& patternInEffect);

    const std::string& Section() const { return m_section; }
    const std::string& Filter() const { return m_filterList; }
    const std::string& Directory() const { return m_directory; }
    const std::string& PathName() const { return m_lastFile; }
    const std::string& CustomPattern() const { return m_customPattern; }
    int FilterIndex() const { return m_filterIndex; }
    // The last file in double quotes, for command lines that a dialog issues.
    std::string QuotedPathName() const;
    // The last file becomes the full path of `file` (relative names are taken from the current
    // folder); commands given a file name remember it for the next dialog.
    void SetPathName(const std::string& file);

    // True when the file's extension equals (ASCII case folding) the part after the first
    // character of one of the filter list's patterns ("*.HEX" gives ".HEX", so "*.*" matches no
    // file), or, while the custom pattern is the chosen filter, the part from the last '.' of one
    // of its ";"-separated patterns (a typed pattern without '.' matches nothing).
    bool MatchesFilter(const std::string& path) const;

private:
    std::string m_section;
    std::string m_filterList;
    std::string m_directory;
    std::string m_lastFile;
    std::string m_customPattern;
    int m_filterIndex = 0;
};
