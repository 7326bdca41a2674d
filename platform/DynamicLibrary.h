#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Results of DynamicLibrary::Open; the text of a failure is in LastError.
constexpr int kLibraryLoaded = 0;
constexpr int kLibraryNotLoaded = -1;

// One loaded shared library (a communications plug-in). Loaded with every symbol bound at once and kept
// to itself (its symbols do not serve libraries loaded later). Closed when the object goes.
class DynamicLibrary {
public:
    DynamicLibrary() = default;
    ~DynamicLibrary();
    DynamicLibrary(DynamicLibrary&& other) noexcept;
    DynamicLibrary& operator=(DynamicLibrary&& other) noexcept;
    DynamicLibrary(const DynamicLibrary&) = delete;
    DynamicLibrary& operator=(const DynamicLibrary&) = delete;

    // Loads the library at 'path', closing one that is open first. The path must name a folder
    // ("/opt/x/DComSerial.so", "./DComSerial.so"): a bare name would let the system search its library
    // folders, and plug-ins come only from the folder the caller chose.
    int Open(const std::string& path);

    // The address of an exported symbol, or null when the library is closed or lacks it.
    void* Symbol(const char* name) const;

    // The export as a function pointer of type F, or null.
    template <typename F>
    F Function(const char* name) const
    {
        return reinterpret_cast<F>(Symbol(name));
    }

    void Close();
    bool IsOpen() const { return m_handle != nullptr; }
    const std::string& Path() const { return m_path; }

    // Why the last Open or Symbol failed; empty after a success.
    const std::string& LastError() const { return m_lastError; }

private:
    void* m_handle = nullptr;
    std::string m_path;
    mutable std::string m_lastError;
};

// The file of the loaded binary (program or shared library) that holds 'address', as a full path; empty when
// no loaded binary holds it. Lets a library name its own file, e.g. to compare its stamp with a plug-in's.
std::string BinaryPathOf(const void* address);

// A plug-in file name: starts with "DCom" and ends with ".so", letters compared without case.
bool IsPluginFileName(std::string_view fileName);

// The plug-in files (regular files or links to them) directly in 'folder', as full paths, sorted by file name.
// A folder that cannot be read gives an empty list.
std::vector<std::string> ListPluginFiles(const std::string& folder);

}  // namespace platform
