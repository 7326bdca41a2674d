/*
 * Finds, checks, loads and frees the libraries that supply target interfaces, and makes the
 * default one through an installed maker. A plug-in's code is reached only after CheckDCommVersion
 * has accepted its stamp. MakeDCommHandle then loads the library and records it under the new
 * interface's address; DComm::Destroy looks that address up, deletes the interface and only
 * afterwards lets the library close. One mutex guards the shared state and is not held while a
 * maker, plug-in function or interface destructor runs.
 */
#include "debugger/target/DCommFactory.h"

#include <map>
#include <mutex>
#include <utility>

#include "debugger/target/DModel.h"
#include "grlib/GrStrings.h"
#include "platform/DynamicLibrary.h"
#include "platform/ProgramFolder.h"
#include "platform/VersionStamp.h"

namespace {

struct FactoryState {
    std::mutex lock;
    DefaultDCommMaker defaultMaker;
    std::string folder;
    // The library each plug-in interface was made by; freed after the interface is deleted, since
    // the interface's code lives in it.
    std::map<const DComm*, platform::DynamicLibrary> libraries;
    // Libraries of interfaces destroyed with an empty name; nothing takes entries out again.
    std::vector<platform::DynamicLibrary> keptLibraries;
};

FactoryState& State()
{
    // Built on first use, so the setters work even when called during another file's static
    // initialisation.
    static FactoryState state;
    return state;
}

std::string PluginPath(const std::string& dllName)
{
    // DCommFolder takes the state lock, which is not recursive, so callers must not hold it.
    return DCommFolder() + dllName;
}

std::string FileNameOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file of the debugger library, whose stamp a plug-in's must match.
std::string DebuggerLibraryPath()
{
    // The address of a function in this library lets the platform find the file that contains it,
    // wherever it is installed.
    return platform::BinaryPathOf(reinterpret_cast<const void*>(&CheckDCommVersion));
}

// A library name must stay inside the plug-in folder.
bool IsPlainFileName(const std::string& dllName)
{
    // The name is appended to the folder as it stands. "../x" fails on its slash, which leaves "."
    // and ".." to be ruled out by themselves.
    return !dllName.empty() && dllName.find('/') == std::string::npos && dllName.find('\\') == std::string::npos &&
           dllName != "." && dllName != "..";
}

int ModelProcessorType()
{
    return DModel::GoodModel() ? DModel::Model().ProcessorType() : 0;
}

}  // namespace

void SetDefaultDCommMaker(DefaultDCommMaker maker)
{
    std::lock_guard lock(State().lock);
    State().defaultMaker = std::move(maker);
}

void SetDCommFolder(const std::string& folder)
{
    std::lock_guard lock(State().lock);
    State().folder = folder;
    // PluginPath only concatenates: "/tmp/p" must become "/tmp/p/" to give "/tmp/p/A.so". An empty
    // folder stays empty because that selects the program folder.
    if (!State().folder.empty() && State().folder.back() != '/')
        State().folder += '/';
}

std::string DCommFolder()
{
    {
        std::lock_guard lock(State().lock);
        if (!State().folder.empty())
            return State().folder;
    }
    return platform::ProgramFolder();
}

int CheckDCommVersion(const std::string& dllName, std::string& message)
{
    message.clear();
    const std::string path = PluginPath(dllName);
    int major = 0;
    int minor = 0;
    int patch = 0;
    // The name is tested first, so no stamp is read through a path that leads out of the folder;
    // such a name gets the same message as a file without a stamp.
    if (!IsPlainFileName(dllName) ||
        platform::ReadVersionStamp(path, major, minor, patch) != platform::kVersionStampFound) {
        message = GrFormat(GrLoadString(StrId::NoVersionInformation), {dllName});
        return StrId::NoVersionInformation;
    }
    const std::string libraryPath = DebuggerLibraryPath();
    int ownMajor = 0;
    int ownMinor = 0;
    int ownPatch = 0;
    if (platform::ReadVersionStamp(libraryPath, ownMajor, ownMinor, ownPatch) != platform::kVersionStampFound) {
        // The debugger library's own file is unreadable: compare with the version it was built with.
        const platform::VersionNumber own = platform::SuiteVersion();
        ownMajor = own.major;
        ownMinor = own.minor;
        ownPatch = own.patch;
    }
    if (platform::IsCompatibleVersion({major, minor, patch}, {ownMajor, ownMinor, ownPatch}))
        return 0;
    message = GrFormat(GrLoadString(StrId::VersionMismatch),
                       {dllName, major, minor, patch, 0, FileNameOf(libraryPath), ownMajor, ownMinor, ownPatch, 0});
    return StrId::VersionMismatch;
}

std::vector<DCommEntry> ListDComms(const std::string& defaultName, int processorType)
{
    std::vector<DCommEntry> entries;
    entries.push_back({defaultName, "", 0});
    for (const std::string& path : platform::ListPluginFiles(DCommFolder())) {
        const std::string dllName = FileNameOf(path);
        std::string message;
        if (CheckDCommVersion(dllName, message) != 0) {
            entries.push_back({dllName, dllName, 0, message});
            continue;
        }
        platform::DynamicLibrary library;
        // Unlike a version mismatch, a library that fails to load or lacks the export is left out
        // without an entry.
        if (library.Open(path) != platform::kLibraryLoaded)
            continue;
        const auto enumerate = library.Function<EnumerateDCommFunction>(kEnumerateDCommExport);
        if (enumerate == nullptr)
            continue;
        // The bound ends the listing after 1000 calls even if a library never returns null.
        for (int index = 0; index <= kMaxDCommIndex; ++index) {
            // An empty name is skipped but keeps its number: "A", "", "B", null gives entries with
            // indexes 0 and 2, the values MakeDComm2 expects back.
            const char* name = enumerate(index, processorType);
            if (name == nullptr)
                break;
            // The text belongs to the library: copied before the library goes.
            if (name[0] != '\0')
                entries.push_back({name, dllName, index});
        }
    }
    return entries;
}

void DCommDestroyer::operator()(DComm* comm) const
{
    DComm::Destroy(comm, dllName.c_str());
}

DCommHandle MakeDCommHandle(const std::string& dllName, int index, int processorType)
{
    if (dllName.empty()) {
        DefaultDCommMaker maker;
        {
            std::lock_guard lock(State().lock);
            // Copied under the lock and called outside it, so a maker may use this file's
            // functions without a deadlock.
            maker = State().defaultMaker;
        }
        // The maker's own deleter is given up in favour of DComm::Destroy, which finds no library
        // recorded for this interface and simply deletes it.
        return DCommHandle(maker ? maker().release() : nullptr, DCommDestroyer{""});
    }
    // A library built for another version is never called, whoever asks for an interface.
    std::string message;
    if (CheckDCommVersion(dllName, message) != 0)
        return DCommHandle(nullptr, DCommDestroyer{dllName});
    // Until it is moved into the map, this local owns the library, so each early return frees it.
    platform::DynamicLibrary library;
    if (library.Open(PluginPath(dllName)) != platform::kLibraryLoaded)
        return DCommHandle(nullptr, DCommDestroyer{dllName});
    const auto make = library.Function<MakeDCommFunction>(kMakeDCommExport);
    DComm* comm = make != nullptr ? make(index, processorType) : nullptr;
    if (comm == nullptr)
        return DCommHandle(nullptr, DCommDestroyer{dllName});  // the library goes with `library`
    std::lock_guard lock(State().lock);
    // From here the map keeps the library loaded. A plain delete of the interface would leave both
    // the entry and the library behind, so it has to end through Destroy.
    State().libraries[comm] = std::move(library);
    return DCommHandle(comm, DCommDestroyer{dllName});
}

int LoadedDCommLibraryCount()
{
    std::lock_guard lock(State().lock);
    // Default interfaces and the libraries in keptLibraries are not counted.
    return static_cast<int>(State().libraries.size());
}

DComm* DComm::Make(const char* dllName, int index)
{
    // Releasing the handle also loses the library name it carried, so the caller must pass the
    // same name to Destroy. A null name counts as empty and gives the default interface.
    return MakeDCommHandle(dllName != nullptr ? dllName : "", index, ModelProcessorType()).release();
}

void DComm::Destroy(DComm* comm, const char* dllName)
{
    if (comm == nullptr)
        return;
    // Declared outside the locked block so that it outlives the delete below.
    platform::DynamicLibrary library;
    {
        std::lock_guard lock(State().lock);
        auto found = State().libraries.find(comm);
        if (found != State().libraries.end()) {
            // An empty name frees nothing: the library stays loaded for the rest of the run.
            if (dllName != nullptr && dllName[0] != '\0')
                library = std::move(found->second);
            else
                State().keptLibraries.push_back(std::move(found->second));
            // Erased before the delete: once the memory is free, another thread's new interface
            // may get the same address and needs an entry of its own.
            State().libraries.erase(found);
        }
    }
    // Runs without the lock, so the interface's destructor may take its time or call functions
    // here that lock.
    delete comm;
    // `library` closes here, after the interface whose code it holds is gone.
}
