#pragma once
#include <string>
#include <vector>

// What the workbench engine asks of windows: message boxes and the file dialog. The programs
// install their Qt implementation at start-up, tests a recording one; with none installed,
// messages go nowhere and every file dialog is cancelled, so the engine runs headless.

// A file dialog as the engine describes it; RunFileDialog (WorkbenchPaths.h) builds it.
struct FileDialogRequest {
    enum class Kind { Open, Save };
    Kind kind = Kind::Open;
    std::string title;            // empty: the platform's own title
    std::string startFolder;      // empty: the platform's choice
    std::string proposedName;     // the file name offered in the name field; may be empty
    // Description and pattern of each filter entry, in order; a pattern may list several
    // wild cards separated by ";" ("*.a51;*.inc"). "*.*" is already "*" here.
    struct Filter {
        std::string description;
        std::string pattern;
    };
    std::vector<Filter> filters;
    std::string defaultExtension;  // without the dot; appended to a name typed without one
};

class WorkbenchUi {
public:
    enum class Icon { None, Information, Question, Warning, Error };

    virtual ~WorkbenchUi() = default;
    // A message box with an OK button; an empty title means the program's name.
    virtual void ShowMessage(const std::string& text, const std::string& title, Icon icon) = 0;
    // Runs the dialog; the full path chosen, or "" when the user cancels.
    virtual std::string AskFileName(const FileDialogRequest& request) = 0;
};

// The interface the engine reports to; null when none is installed.
WorkbenchUi* CurrentWorkbenchUi();
void SetWorkbenchUi(WorkbenchUi* ui);

// A message box with the program's name as title and the warning icon, as the programs show
// their refusals and failures.
void ShowWorkbenchMessage(const std::string& text);
