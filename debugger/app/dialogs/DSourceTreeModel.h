#pragma once
#include <string>
#include <vector>

class DDialogContext;

// The "Select Source File" window's content: the program's source files, each with its functions,
// files and the functions of each file sorted without regard to case. Choosing a file shows it in
// the source pane; choosing a function shows its code through SOURCE.
class DSourceTreeModel {
public:
    struct Function {
        std::string name;
        int index = -1;
    };
    struct File {
        // Name and extension.
        std::string name;
        int index = -1;
        std::vector<Function> functions;
    };

    // Reads the files and functions of the current source manager (none without a model).
    void Fill();
    const std::vector<File>& Files() const { return m_files; }

    // The command a function's choice issues: SOURCE with the name, prefixed by its file's base
    // name and "#" for a function defined with STATICFUNCTION.
    static std::string FunctionCommand(int function);
    // A file's choice: the source pane shows the file. 0 or the source store's error.
    static int ChooseFile(DDialogContext& context, int file);

private:
    std::vector<File> m_files;
};
