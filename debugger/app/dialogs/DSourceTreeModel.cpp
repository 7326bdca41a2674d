/*
 * Gathers the source files and their functions into a sorted tree and turns a choice in it into a
 * command or a view change. Entries keep the source manager's index beside the name, because
 * sorting moves them away from their original positions; that index is what the choice methods
 * expect.
 */
#include "debugger/app/dialogs/DSourceTreeModel.h"

#include <algorithm>

#include "debugger/app/frame/CMainFrame.h"
#include "debugger/symbols/DSourceManager.h"
#include "debugger/target/DModel.h"
#include "grlib/GrAscii.h"
#include "grlib/GrStrings.h"

namespace {

bool LessNoCase(const std::string& a, const std::string& b)
{
    return GrCompareNoCase(a, b) < 0;
}

}  // namespace

void DSourceTreeModel::Fill()
{
    // Cleared before the manager is looked up, so a refill without one empties the tree.
    m_files.clear();
    const DSourceManager* manager = CurrentSourceManager();
    if (!manager)
        return;
    for (int file = 0; file < manager->FileCount(); ++file) {
        File entry{manager->FileName(file), file, {}};
        for (int function = 0; function < manager->FunctionCount(); ++function) {
            if (manager->FunctionFile(function) == file)
                entry.functions.push_back({manager->FunctionName(function), function});
        }
        // Names equal but for case keep the source manager's order.
        std::stable_sort(entry.functions.begin(), entry.functions.end(),
                         [](const Function& a, const Function& b) { return LessNoCase(a.name, b.name); });
        m_files.push_back(std::move(entry));
    }
    std::stable_sort(m_files.begin(), m_files.end(),
                     [](const File& a, const File& b) { return LessNoCase(a.name, b.name); });
}

std::string DSourceTreeModel::FunctionCommand(int function)
{
    const DSourceManager* manager = CurrentSourceManager();
    SourceFunctionRecord record;
    if (!manager || !manager->GetFunction(function, record))
        return "";
    std::string command = GrLoadString(StrId::Source) + " ";
    // A function that is not global gets its file's base name in front, as in "util#init", since
    // another file may have one of the same name.
    if (!record.global)
        command += manager->FileBaseName(record.file) + "#";
    return command + record.name;
}

int DSourceTreeModel::ChooseFile(CMainFrame& frame, int file)
{
    const int rc = frame.SourceView().ShowFile(file);
    // The views are updated whatever ShowFile returned.
    frame.UpdateViews(1, &frame.SourceText());
    return rc;
}
