#include "platform/FileSave.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace platform {

namespace {

// Links followed before a chain counts as a loop (the system's own limit on Linux).
constexpr int kMaxLinkDepth = 40;

FileCommitHook& CommitHook()
{
    static FileCommitHook hook;
    return hook;
}

FileSaveStepHook& StepHook()
{
    static FileSaveStepHook hook;
    return hook;
}

void ReachStep(FileSaveStep step, const std::string& path)
{
    if (const FileSaveStepHook& hook = StepHook())
        hook(step, path);
}

// The failure text of a file that is no longer the one the save chose to write.
constexpr const char* kFileReplacedText = "the file was replaced while it was being saved";

void SetErrorText(std::string* error, const char* text)
{
    if (error != nullptr)
        *error = text;
}

// The permissions a file made now gets (0666 less the process's umask), read without changing the
// umask, which other threads may be using.
mode_t NewFileMode()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Umask:", 0) == 0)
            return static_cast<mode_t>(0666 & ~std::stoul(line.substr(6), nullptr, 8));
    }
    // Without /proc: the only way left is to set it and put it back.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
}

// Makes a rename in `folder` last through a crash. A file system that cannot sync a folder
// (EINVAL) keeps its renames by other means.
void SyncFolder(const std::string& folder)
{
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    ::fsync(descriptor);
    ::close(descriptor);
}

void SetError(std::string* error, int code)
{
    if (error != nullptr)
        *error = std::strerror(code);
}

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool ReadLink(const std::string& path, std::string& link)
{
    std::vector<char> buffer(256);
    while (true) {
        const ssize_t length = ::readlink(path.c_str(), buffer.data(), buffer.size());
        if (length < 0)
            return false;
        if (static_cast<std::size_t>(length) < buffer.size()) {
            link.assign(buffer.data(), static_cast<std::size_t>(length));
            return true;
        }
        buffer.resize(buffer.size() * 2);
    }
}

// The path of the file that `path` names at the end of its links; it need not exist. False, with
// `code` set, for a loop of links or a link that cannot be read.
bool ResolveLinks(const std::string& path, std::string& target, int& code)
{
    std::string current = path;
    for (int depth = 0; depth < kMaxLinkDepth; ++depth) {
        struct stat status {};
        if (::lstat(current.c_str(), &status) != 0) {
            if (errno != ENOENT) {
                code = errno;
                return false;
            }
            target = current;
            return true;
        }
        if (!S_ISLNK(status.st_mode)) {
            target = current;
            return true;
        }
        std::string link;
        if (!ReadLink(current, link)) {
            code = errno;
            return false;
        }
        current = !link.empty() && link.front() == '/' ? link : FolderOf(current) + "/" + link;
    }
    code = ELOOP;
    return false;
}

bool WriteAll(int descriptor, const std::string& bytes)
{
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t count = ::write(descriptor, bytes.data() + written, bytes.size() - written);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        written += static_cast<std::size_t>(count);
    }
    return true;
}

// Reads the whole file open at `descriptor`, from its start; the position is left at its end.
bool ReadAll(int descriptor, std::string& bytes)
{
    char buffer[65536];
    for (off_t offset = 0;;) {
        const ssize_t count = ::pread(descriptor, buffer, sizeof buffer, offset);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return false;
        if (count == 0)
            return true;
        bytes.append(buffer, static_cast<std::size_t>(count));
        offset += count;
    }
}

// Opens the file at `target` for reading and writing without following a link, and only when it is
// still the plain file `decided` describes (the same device and inode): a file put in its place
// since, or a link, is never written. The descriptor, or -1 with `error` set.
int OpenDecidedFile(const std::string& target, const struct stat& decided, std::string* error)
{
    const int descriptor = ::open(target.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        if (errno == ELOOP)
            SetErrorText(error, kFileReplacedText);  // a link now stands where the file stood
        else
            SetError(error, errno);
        return -1;
    }
    struct stat opened {};
    if (::fstat(descriptor, &opened) != 0) {
        SetError(error, errno);
        ::close(descriptor);
        return -1;
    }
    if (!S_ISREG(opened.st_mode) || opened.st_dev != decided.st_dev || opened.st_ino != decided.st_ino) {
        SetErrorText(error, kFileReplacedText);
        ::close(descriptor);
        return -1;
    }
    // Plain-file writes ignore O_NONBLOCK; it only kept the open from waiting on a FIFO.
    return descriptor;
}

// Writes `bytes` as the whole content of the file open at `descriptor` and makes them reach the disk.
bool ReplaceContent(int descriptor, const std::string& bytes)
{
    return ::lseek(descriptor, 0, SEEK_SET) == 0 && WriteAll(descriptor, bytes) &&
           ::ftruncate(descriptor, static_cast<off_t>(bytes.size())) == 0 && ::fsync(descriptor) == 0;
}

// Opens a new file at `folderAndStem` followed by eight random hexadecimal digits, which no one
// else has opened: its descriptor, or -1 with errno set.
int CreateTemporaryNamed(const std::string& folderAndStem, std::string& tempPath)
{
    thread_local std::mt19937_64 generator{std::random_device{}()};
    static const char kHex[] = "0123456789abcdef";
    for (int attempt = 0; attempt < 16; ++attempt) {
        std::uint64_t value = generator();
        tempPath = folderAndStem;
        for (int i = 0; i < 8; ++i, value >>= 4)
            tempPath += kHex[value & 0xF];
        // Private from the start: until it has its final permissions no one else may read it.
        const int descriptor = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (descriptor >= 0 || errno != EEXIST)
            return descriptor;
    }
    errno = EEXIST;
    return -1;
}

// A new file beside `target` that no one else has opened: its descriptor, or -1 with errno set. Its
// name is the file's own with ".tmp" and eight digits after it; for a name too long for that (the
// system allows 255 bytes) a short hidden name in the same folder serves, since the rename only
// works within one file system.
int CreateTemporaryBeside(const std::string& target, std::string& tempPath)
{
    const int descriptor = CreateTemporaryNamed(target + ".tmp", tempPath);
    if (descriptor >= 0 || errno != ENAMETOOLONG)
        return descriptor;
    return CreateTemporaryNamed(FolderOf(target) + "/.save.tmp", tempPath);
}

// The names of the extended attributes that `list` (llistxattr or flistxattr on one file) gives:
// false, with errno set, when they cannot be read. A file system without extended attributes has
// none.
template <typename List>
bool ListAttributes(List&& list, std::vector<std::string>& names)
{
    names.clear();
    std::vector<char> buffer;
    for (;;) {
        const ssize_t size = list(nullptr, 0);
        if (size < 0)
            return errno == ENOTSUP;
        buffer.resize(static_cast<std::size_t>(size) + 1);
        const ssize_t got = list(buffer.data(), buffer.size());
        if (got < 0 && errno == ERANGE)
            continue;  // one was added meanwhile
        if (got < 0)
            return false;
        for (ssize_t at = 0; at < got;) {
            const std::string name(buffer.data() + at);
            at += static_cast<ssize_t>(name.size()) + 1;
            if (!name.empty())
                names.push_back(name);
        }
        return true;
    }
}

// The value that `get` (lgetxattr or fgetxattr of one attribute) gives; false when it cannot be read.
template <typename Get>
bool ReadAttribute(Get&& get, std::string& value)
{
    for (;;) {
        const ssize_t size = get(nullptr, 0);
        if (size < 0)
            return false;
        value.resize(static_cast<std::size_t>(size));
        const ssize_t got = get(value.data(), value.size());
        if (got < 0 && errno == ERANGE)
            continue;  // it grew meanwhile
        if (got < 0)
            return false;
        value.resize(static_cast<std::size_t>(got));
        return true;
    }
}

// Gives the new file open at `descriptor` the extended attributes of the old file at `target`, its
// access-control list (system.posix_acl_access) among them, and no others: one the new file got
// by itself (an ACL inherited from the folder's default) goes. False when any of them cannot be
// carried over (another user's file, a namespace this program may not write, a file system that
// takes none): a rename would then change who may read the file or lose what it carries.
bool CarryAttributes(const std::string& target, int descriptor)
{
    // The save has followed the links: the old file's own attributes, never a link's.
    const char* path = target.c_str();
    std::vector<std::string> oldNames;
    std::vector<std::string> newNames;
    if (!ListAttributes([path](char* list, size_t size) { return ::llistxattr(path, list, size); }, oldNames) ||
        !ListAttributes([descriptor](char* list, size_t size) { return ::flistxattr(descriptor, list, size); },
                        newNames))
        return false;
    const std::set<std::string> had(newNames.begin(), newNames.end());
    const std::set<std::string> keep(oldNames.begin(), oldNames.end());
    for (const std::string& name : newNames) {
        if (keep.count(name) == 0 && ::fremovexattr(descriptor, name.c_str()) != 0)
            return false;
    }
    for (const std::string& name : oldNames) {
        const char* attribute = name.c_str();
        std::string value;
        if (!ReadAttribute([path, attribute](void* data, size_t size) { return ::lgetxattr(path, attribute, data, size); },
                           value))
            return false;
        // One the new file has already as it should (a security label the system gave it, say) is
        // left alone: this program may not be allowed to set it.
        std::string present;
        if (had.count(name) != 0 &&
            ReadAttribute([descriptor, attribute](void* data, size_t size) {
                return ::fgetxattr(descriptor, attribute, data, size);
            }, present) && present == value)
            continue;
        if (::fsetxattr(descriptor, attribute, value.data(), value.size(), 0) != 0)
            return false;
    }
    return true;
}

// Overwrites the file where it stands, so it stays the same file with its links and owner; only the
// file `decided` describes is written. When the write fails half-way, or the file does not close
// cleanly, the old bytes go back in.
bool WriteInPlace(const std::string& target, const struct stat& decided, const std::string& bytes,
                  std::string* error)
{
    ReachStep(FileSaveStep::InPlaceOpen, target);
    int descriptor = OpenDecidedFile(target, decided, error);
    if (descriptor < 0)
        return false;
    std::string old;
    if (!ReadAll(descriptor, old)) {
        SetError(error, errno);
        ::close(descriptor);
        return false;
    }
    bool ok = ReplaceContent(descriptor, bytes);
    int code = errno;
    if (::close(descriptor) != 0 && ok) {
        ok = false;
        code = errno;
    }
    if (ok)
        return true;
    // The old bytes go back as far as the system lets, through a descriptor of the same file; the
    // failure is reported either way.
    descriptor = OpenDecidedFile(target, decided, nullptr);
    if (descriptor >= 0) {
        static_cast<void>(ReplaceContent(descriptor, old));
        ::close(descriptor);
    }
    SetError(error, code);
    return false;
}

}  // namespace

bool IsWritableFile(const std::string& path)
{
    // The links are followed here, each read on its own, so the open below follows none.
    std::string target;
    int code = 0;
    if (!ResolveLinks(path, target, code))
        return false;
    // Nothing but a plain file is opened, not even to look: opening a device for writing can
    // change it. The check on the descriptor below stands against a swap in between.
    struct stat named {};
    if (::lstat(target.c_str(), &named) != 0 || !S_ISREG(named.st_mode))
        return false;
    ReachStep(FileSaveStep::WritableCheckOpen, target);
    // Opening to append changes nothing, and asks the system whether this program may write. It
    // never waits (a FIFO put at the name opens at once or fails) and never follows a link put
    // there since; what was opened is then looked at on its descriptor, not by its name.
    const int descriptor = ::open(target.c_str(), O_WRONLY | O_APPEND | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    struct stat status {};
    const bool writable = ::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) &&
                          (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
    ::close(descriptor);
    return writable;
}

bool SaveFileContent(const std::string& path, const std::string& bytes, std::string* error)
{
    std::string target;
    int code = 0;
    if (!ResolveLinks(path, target, code)) {
        SetError(error, code);
        return false;
    }
    struct stat old {};
    // The file the save decides on; a save in place writes this file or none.
    const bool exists = ::lstat(target.c_str(), &old) == 0;
    if (!exists && errno != ENOENT) {
        SetError(error, errno);
        return false;
    }
    if (exists && !S_ISREG(old.st_mode)) {
        if (error != nullptr)
            *error = "not a plain file";
        return false;
    }
    if (exists && !IsWritableFile(target)) {
        SetError(error, EACCES);
        return false;
    }
    // A rename puts a new file in the old one's place: its other hard links would keep the old text.
    bool byRename = !exists || old.st_nlink == 1;
    std::string tempPath;
    const int descriptor = byRename ? CreateTemporaryBeside(target, tempPath) : -1;
    if (descriptor < 0) {
        if (!exists) {
            SetError(error, errno);  // no such folder, or no right to write in it
            return false;
        }
        return WriteInPlace(target, old, bytes, error);
    }
    ReachStep(FileSaveStep::TemporaryCreated, tempPath);
    bool ok = WriteAll(descriptor, bytes);
    code = errno;
    if (ok && !exists && ::fchmod(descriptor, NewFileMode()) != 0) {
        ok = false;
        code = errno;
    }
    if (ok && exists) {
        struct stat made {};
        if (::fstat(descriptor, &made) != 0 ||
            ((made.st_uid != old.st_uid || made.st_gid != old.st_gid) &&
             ::fchown(descriptor, old.st_uid, old.st_gid) != 0))
            byRename = false;  // the new file cannot belong to the old one's owner
        // Who may read it, and what else it carries, as the old file: else it is written in place.
        else if (!CarryAttributes(target, descriptor))
            byRename = false;
        // After the owner (a change of owner clears the set-id bits) and the ACL (whose mask the
        // group bits are).
        else if (::fchmod(descriptor, old.st_mode & 07777) != 0)
            byRename = false;
    }
    // The data reaches the disk before the name does: after a crash the name holds the old file or
    // the whole new one.
    if (ok && byRename && ::fsync(descriptor) != 0) {
        ok = false;
        code = errno;
    }
    if (::close(descriptor) != 0 && ok) {
        ok = false;
        code = errno;
    }
    if (!ok || !byRename) {
        ::unlink(tempPath.c_str());
        if (!ok) {
            SetError(error, code);
            return false;
        }
        return WriteInPlace(target, old, bytes, error);
    }
    const FileCommitHook& hook = CommitHook();
    if (hook && !hook(tempPath, target)) {
        ::unlink(tempPath.c_str());
        SetError(error, EIO);
        return false;
    }
    if (::rename(tempPath.c_str(), target.c_str()) != 0) {
        code = errno;
        ::unlink(tempPath.c_str());
        SetError(error, code);
        return false;
    }
    SyncFolder(FolderOf(target));
    return true;
}

void SetFileSaveStepHook(FileSaveStepHook hook)
{
    StepHook() = std::move(hook);
}

void SetFileCommitHook(FileCommitHook hook)
{
    CommitHook() = std::move(hook);
}

}  // namespace platform
