/*
 * Wraps dlopen, dlsym and dlclose in a movable owner of one handle, and finds plug-in files and
 * the file behind a loaded address. A caller can list a folder, pass one of the paths to Open and
 * fetch exports with Symbol. Open and Symbol leave the reason for a failure in m_lastError, while
 * the file functions answer a failure with an empty or fallback result.
 */
#include "platform/DynamicLibrary.h"

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <utility>

namespace platform {

namespace {

// ASCII letters only, so the result does not depend on the locale.
char FoldCase(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsFolded(std::string_view a, std::string_view b)
{
    // The sizes are compared first because std::equal takes b's length on trust.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return FoldCase(x) == FoldCase(y);
           });
}

std::string DlErrorText(const char* fallback)
{
    // dlerror returns null when no error is pending, and a std::string must not be built from
    // null.
    const char* text = dlerror();
    return text != nullptr ? std::string(text) : std::string(fallback);
}

}  // namespace

DynamicLibrary::~DynamicLibrary()
{
    Close();
}

DynamicLibrary::DynamicLibrary(DynamicLibrary&& other) noexcept
    : m_handle(std::exchange(other.m_handle, nullptr)),
      m_path(std::move(other.m_path)),
      m_lastError(std::move(other.m_lastError))
{
}

DynamicLibrary& DynamicLibrary::operator=(DynamicLibrary&& other) noexcept
{
    if (this != &other) {
        // Without this the handle held so far would leak; the self check above keeps it from
        // closing the very handle being moved.
        Close();
        m_handle = std::exchange(other.m_handle, nullptr);
        m_path = std::move(other.m_path);
        m_lastError = std::move(other.m_lastError);
    }
    return *this;
}

int DynamicLibrary::Open(const std::string& path)
{
    // Comes before the path check, so even a refused path leaves the former library closed.
    Close();
    if (path.find('/') == std::string::npos) {
        m_lastError = path + ": not a path to a library file";
        return kLibraryNotLoaded;
    }
    dlerror();
    m_handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (m_handle == nullptr) {
        m_lastError = DlErrorText("the library could not be loaded");
        return kLibraryNotLoaded;
    }
    m_path = path;
    m_lastError.clear();
    return kLibraryLoaded;
}

void* DynamicLibrary::Symbol(const char* name) const
{
    if (m_handle == nullptr) {
        m_lastError = "no library is loaded";
        return nullptr;
    }
    // Clears an older error, so the text read below belongs to this lookup. A symbol whose address
    // really is null also counts as a failure, with the fallback text.
    dlerror();
    void* address = dlsym(m_handle, name);
    if (address == nullptr) {
        m_lastError = DlErrorText("symbol not found");
        return nullptr;
    }
    m_lastError.clear();
    return address;
}

void DynamicLibrary::Close()
{
    if (m_handle != nullptr)
        dlclose(m_handle);
    m_handle = nullptr;
    m_path.clear();
}

std::string BinaryPathOf(const void* address)
{
    Dl_info info{};
    link_map* module = nullptr;
    if (dladdr1(address, &info, reinterpret_cast<void**>(&module), RTLD_DL_LINKMAP) == 0 || module == nullptr)
        return {};
    // The program itself has no name in the loader's list (the loader reports the name it was started by).
    if (module->l_name == nullptr || module->l_name[0] == '\0') {
        std::error_code error;
        const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
        return error ? std::string() : program.string();
    }
    std::error_code error;
    const std::filesystem::path path = std::filesystem::canonical(module->l_name, error);
    return error ? std::string(module->l_name) : path.string();
}

bool IsPluginFileName(std::string_view fileName)
{
    constexpr std::string_view kPrefix = "DCom";
    constexpr std::string_view kSuffix = ".so";
    // The length test, at least 4 + 3 = 7, keeps the last substr from starting below zero:
    // "dcom.SO" passes, "DCom" stops here.
    return fileName.size() >= kPrefix.size() + kSuffix.size() &&
           EqualsFolded(fileName.substr(0, kPrefix.size()), kPrefix) &&
           EqualsFolded(fileName.substr(fileName.size() - kSuffix.size()), kSuffix);
}

std::vector<std::string> ListPluginFiles(const std::string& folder)
{
    namespace fs = std::filesystem;
    std::vector<std::pair<std::string, std::string>> found;  // file name, full path
    std::error_code error;
    fs::directory_iterator it(folder.empty() ? fs::path(".") : fs::path(folder), error);
    // A read error ends the walk, and the files found so far are still returned.
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        const std::string name = it->path().filename().string();
        // Kept apart from error, so an entry whose type cannot be read is skipped without ending
        // the walk.
        std::error_code typeError;
        if (IsPluginFileName(name) && it->is_regular_file(typeError))
            found.emplace_back(name, it->path().string());
    }
    // Names compare byte by byte, so "DComB.so" comes before "DComa.so".
    std::sort(found.begin(), found.end());
    std::vector<std::string> paths;
    paths.reserve(found.size());
    for (auto& [name, path] : found)
        paths.push_back(std::move(path));
    return paths;
}

}  // namespace platform
