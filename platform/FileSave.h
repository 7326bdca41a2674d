#pragma once
#include <functional>
#include <string>

namespace platform {

// Saves `bytes` as the whole content of the file at `path`, and keeps what the file is beyond its
// bytes, as a user expects of a save:
// - a symbolic link (or a chain of them) stays a link, and the file it names is written, also when
//   that file does not exist yet (a dangling link then names the new file);
// - an existing file keeps its permissions, its owner and group, its access-control list and other
//   extended attributes, and every hard link to it;
// - the new content reaches the disk through a temporary file beside the file and a rename, so a
//   crash leaves the old file or the new one: the temporary file is private (0600) from its
//   creation until, written, it gets the old file's permissions; its data is synced before the
//   rename and the folder after it. The temporary file is named after the file, or, for a name
//   too long for that, gets a short name in the same folder. Where a rename would lose a hard link,
//   the owner or an extended attribute (the temporary file cannot be given them), or no temporary
//   file may be made in the folder, the file
//   is written in place instead: only the plain file the save decided on is opened (never a link,
//   nor a file put in its place since), and a write, sync or close that fails puts the old bytes
//   back.
// False, the file as it was, for a file that may not be written (IsWritableFile), a folder that
// does not exist or may not be written, a loop of links, and anything but a plain file at the end
// of the links; `error` (when given) then gets the system's text for the failure.
bool SaveFileContent(const std::string& path, const std::string& bytes, std::string* error = nullptr);

// True when the file at `path` (links followed) exists, is a plain file, has a write permission
// and opens for writing. It never blocks: the file is opened without waiting and without following
// a link put in its place, and its type is checked on what was opened. A program with every right
// (root) still leaves a file alone that nobody may write.
bool IsWritableFile(const std::string& path);

// Called between writing the temporary file and renaming it over `targetPath`; returning false
// abandons the save there as a failed rename would. Tests use it to stop a save half-way and look
// at both files. An empty hook (the default) lets every save go through. A save in place has no
// such moment and does not call it.
using FileCommitHook = std::function<bool(const std::string& tempPath, const std::string& targetPath)>;
void SetFileCommitHook(FileCommitHook hook);

// Moments of a save that tests look at, or act at (replacing the file, say), through a hook with
// the path concerned; an empty hook (the default) does nothing.
enum class FileSaveStep {
    TemporaryCreated,  // the temporary file exists, nothing written into it yet
    InPlaceOpen,       // the file is about to be opened to be written in place
    WritableCheckOpen, // IsWritableFile is about to open the file (links already followed)
};
using FileSaveStepHook = std::function<void(FileSaveStep step, const std::string& path)>;
void SetFileSaveStepHook(FileSaveStepHook hook);

}  // namespace platform
