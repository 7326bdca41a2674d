#pragma once
#include <array>
#include <string>

#include "grlib/GrFileDialogSpec.h"

// The application's six file-dialog memories ("LoadSpec", "SaveSpec", "PlaySpec", "RecordSpec",
// "ViewSpec", "CaptureSpec"). A command given a file on its command line remembers it here for
// the next dialog; a command given none runs its dialog on the memory and issues the chosen path.
class DebuggerFileDialogs {
public:
    DebuggerFileDialogs();

    // The memory of that name; an unknown name is a programming error and gives "LoadSpec".
    GrFileDialogSpec& Spec(const std::string& section);

    // Reads all six from the profile (start-up).
    void LoadAll();
    // Writes the four that outlive a run ("LoadSpec", "PlaySpec", "ViewSpec", "CaptureSpec"):
    // "SaveSpec" and "RecordSpec" are read at start-up but never written.
    void SaveAtExit() const;

private:
    std::array<GrFileDialogSpec, std::size(kDebuggerFileDialogSpecs)> m_specs;
};
