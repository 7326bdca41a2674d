#include "platform/FileSave.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <random>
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

bool ReadAll(const std::string& path, std::string& bytes)
{
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    char buffer[65536];
    bool ok = true;
    while (true) {
        const ssize_t count = ::read(descriptor, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0) {
            ok = count == 0;
            break;
        }
        bytes.append(buffer, static_cast<std::size_t>(count));
    }
    const int code = errno;
    ::close(descriptor);
    errno = code;
    return ok;
}

// A new file beside `target` that no one else has opened: its descriptor, or -1 with errno set.
int CreateTemporaryBeside(const std::string& target, std::string& tempPath)
{
    thread_local std::mt19937_64 generator{std::random_device{}()};
    static const char kHex[] = "0123456789abcdef";
    for (int attempt = 0; attempt < 16; ++attempt) {
        std::uint64_t value = generator();
        tempPath = target + ".tmp";
        for (int i = 0; i < 8; ++i, value >>= 4)
            tempPath += kHex[value & 0xF];
        const int descriptor = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor >= 0 || errno != EEXIST)
            return descriptor;
    }
    errno = EEXIST;
    return -1;
}

// Overwrites the file where it stands, so it stays the same file with its links and owner. When
// the write fails half-way the old bytes go back in.
bool WriteInPlace(const std::string& target, const std::string& bytes, std::string* error)
{
    std::string old;
    if (!ReadAll(target, old)) {
        SetError(error, errno);
        return false;
    }
    const int descriptor = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
    if (descriptor < 0) {
        SetError(error, errno);
        return false;
    }
    bool ok = WriteAll(descriptor, bytes) && ::ftruncate(descriptor, static_cast<off_t>(bytes.size())) == 0;
    int code = errno;
    if (!ok) {
        // The old bytes go back as far as the system lets; the failure is reported either way.
        const bool restored = ::lseek(descriptor, 0, SEEK_SET) == 0 && WriteAll(descriptor, old) &&
                              ::ftruncate(descriptor, static_cast<off_t>(old.size())) == 0;
        static_cast<void>(restored);
    }
    if (::close(descriptor) != 0 && ok) {
        ok = false;
        code = errno;
    }
    if (!ok)
        SetError(error, code);
    return ok;
}

}  // namespace

bool IsWritableFile(const std::string& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return false;
    // Opening to append changes nothing, and asks the system whether this program may write.
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    ::close(descriptor);
    return true;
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
    const bool exists = ::stat(target.c_str(), &old) == 0;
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
        return WriteInPlace(target, bytes, error);
    }
    bool ok = WriteAll(descriptor, bytes);
    code = errno;
    if (ok && exists) {
        struct stat made {};
        if (::fstat(descriptor, &made) != 0 ||
            ((made.st_uid != old.st_uid || made.st_gid != old.st_gid) &&
             ::fchown(descriptor, old.st_uid, old.st_gid) != 0))
            byRename = false;  // the new file cannot belong to the old one's owner
        // After the owner: a change of owner clears the set-id bits.
        else if (::fchmod(descriptor, old.st_mode & 07777) != 0)
            byRename = false;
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
        return WriteInPlace(target, bytes, error);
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
    return true;
}

void SetFileCommitHook(FileCommitHook hook)
{
    CommitHook() = std::move(hook);
}

}  // namespace platform
