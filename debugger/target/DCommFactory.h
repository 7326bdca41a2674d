#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "debugger/target/DComm.h"

// Making, listing and destroying communications interfaces. An interface comes from the front end
// (the default, chosen by an empty library name) or from a plug-in library "DCom*.so" in the
// program folder, which exports two C functions of (index, processor type):
//   const char* EnumerateDComm3(int, int)  the display name of interface `index`, null past the last
//   DComm*      MakeDComm2(int, int)       a new interface, or null
// A library made interface keeps its library loaded until DComm::Destroy deletes it.

// Names of the exports and their types.
inline constexpr const char* kEnumerateDCommExport = "EnumerateDComm3";
inline constexpr const char* kMakeDCommExport = "MakeDComm2";
using EnumerateDCommFunction = const char* (*)(int index, int processorType);
using MakeDCommFunction = DComm* (*)(int index, int processorType);

// The listing asks for indexes 0 .. kMaxDCommIndex at most.
inline constexpr int kMaxDCommIndex = 999;

// Makes the front end's default interface for an empty library name. The application installs it
// at start-up; without one the empty name makes nothing.
using DefaultDCommMaker = std::function<std::unique_ptr<DComm>()>;
void SetDefaultDCommMaker(DefaultDCommMaker maker);

// The folder searched for plug-ins, with a trailing separator. Empty (the default) means the
// program folder; tests point it at their own folder.
void SetDCommFolder(const std::string& folder);
std::string DCommFolder();

// One entry of the interface list: the display name, the library file name ("" for the default
// interface) and the index its library gave it. A library of another version (or without one) is
// listed by its file name with the message that refuses it (empty for an entry that can be chosen).
struct DCommEntry {
    std::string name;
    std::string dllName;
    int index = 0;
    std::string refusal;
    friend bool operator==(const DCommEntry&, const DCommEntry&) = default;
};

// The interfaces to choose from: first the default interface (`defaultName`), then, for each
// plug-in file of the folder in file-name order, every non-empty name its EnumerateDComm3 gives for
// 0, 1, ... until null. Each library is loaded only for the listing and freed again; one whose
// version stamp does not match the suite's is not loaded at all (its code is never called): it is
// one entry, named by its file, that carries the message of the mismatch (2071, or 2050 without a
// stamp), so the user learns why it cannot be chosen.
std::vector<DCommEntry> ListDComms(const std::string& defaultName, int processorType);

// Checks a plug-in library's version stamp without loading it. 0 when its major and minor numbers
// are those of the debugger library; otherwise the id of the message to show (StrId::VersionMismatch
// or StrId::NoVersionInformation), with its text, ready to show, in `message`.
int CheckDCommVersion(const std::string& dllName, std::string& message);

// Destroys through DComm::Destroy with the library name it was made from.
struct DCommDestroyer {
    std::string dllName;
    void operator()(DComm* comm) const;
};
using DCommHandle = std::unique_ptr<DComm, DCommDestroyer>;

// DComm::Make for a given processor type, owned. Null when the library's version does not match, it
// does not load, lacks MakeDComm2, or that returns null (the library is freed again then).
DCommHandle MakeDCommHandle(const std::string& dllName, int index, int processorType);

// How many libraries DComm::Make holds loaded for interfaces that still exist (for tests).
int LoadedDCommLibraryCount();
