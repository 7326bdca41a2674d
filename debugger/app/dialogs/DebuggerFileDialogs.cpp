/*
 * Keeps one file-dialog memory for each row of kDebuggerFileDialogSpecs. The array and the table
 * are matched by position, so index i means the same section in lookup, loading and saving.
 * Loading covers the whole table, while saving leaves out two sections.
 */
#include "debugger/app/dialogs/DebuggerFileDialogs.h"

#include <string_view>

namespace {

bool IsKeptAtExit(std::string_view section)
{
    return section != "SaveSpec" && section != "RecordSpec";
}

}  // namespace

DebuggerFileDialogs::DebuggerFileDialogs()
{
    // With no profile store installed yet this sets the filters and default indexes only.
    LoadAll();
}

GrFileDialogSpec& DebuggerFileDialogs::Spec(const std::string& section)
{
    for (std::size_t i = 0; i < m_specs.size(); ++i) {
        if (section == kDebuggerFileDialogSpecs[i].section)
            return m_specs[i];
    }
    // An unknown section falls back to the first row.
    return m_specs[0];
}

void DebuggerFileDialogs::LoadAll()
{
    for (std::size_t i = 0; i < m_specs.size(); ++i) {
        const GrFileDialogSpecRow& row = kDebuggerFileDialogSpecs[i];
        m_specs[i].Load(row.section, row.filterId, row.defaultFilterIndex);
    }
}

void DebuggerFileDialogs::SaveAtExit() const
{
    for (std::size_t i = 0; i < m_specs.size(); ++i) {
        if (IsKeptAtExit(kDebuggerFileDialogSpecs[i].section))
            m_specs[i].Save();
    }
}
