#pragma once
#include <functional>
#include <string>

namespace platform {

// Saves `bytes` as the whole content of the file at `path`, and keeps what the file is beyond its
// bytes, as a user expects of a save:
// - a symbolic link (or a chain of them) stays a link, and the file it names is written, also when
//   that file does not exist yet (a dangling link then names the new file);
// - an existing file keeps its permissions, its owner and group, and every hard link to it;
// - the new content reaches the disk through a temporary file beside the file and a rename, so a
//   crash leaves the old file or the new one. Where a rename would lose a hard link or the owner
//   (the temporary file cannot be given them), or no temporary file may be made in the folder,
//   the file is written in place instead; a write that fails half-way puts the old bytes back.
// False, the file as it was, for a file that may not be written (IsWritableFile), a folder that
// does not exist or may not be written, a loop of links, and anything but a plain file at the end
// of the links; `error` (when given) then gets the system's text for the failure.
bool SaveFileContent(const std::string& path, const std::string& bytes, std::string* error = nullptr);

// True when the file at `path` exists, is a plain file, has a write permission and opens for
// writing. A program with every right (root) still leaves a file alone that nobody may write.
bool IsWritableFile(const std::string& path);

// Called between writing the temporary file and renaming it over `targetPath`; returning false
// abandons the save there as a failed rename would. Tests use it to stop a save half-way and look
// at both files. An empty hook (the default) lets every save go through. A save in place has no
// such moment and does not call it.
using FileCommitHook = std::function<bool(const std::string& tempPath, const std::string& targetPath)>;
void SetFileCommitHook(FileCommitHook hook);

}  // namespace platform
