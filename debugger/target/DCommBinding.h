#pragma once
#include <functional>
#include <string>

#include "debugger/target/DCommFactory.h"

class FrameUi;

// The user's choice of interface, kept in the profile section "Target": the plug-in library's file
// name ("" for the front end's default interface) and the index its library gave the interface.
inline constexpr const char* kDCommSection = "Target";
inline constexpr const char* kDCommDllKey = "CommunicationsDLL";
inline constexpr const char* kDCommIndexKey = "Interface";
// The library name stored before any choice was ever made.
inline constexpr const char* kDllNotSet = "::DLL_NOT_SET::";

struct DCommChoice {
    std::string dllName;
    int index = 0;
    friend bool operator==(const DCommChoice&, const DCommChoice&) = default;
};

// Reads the choice; `everChosen` is false on a first start ("::DLL_NOT_SET::"), and the choice is
// then the default interface.
DCommChoice ReadDCommChoice(bool& everChosen);
void WriteDCommChoice(const DCommChoice& choice);

// Shows one message box; the binding rules report through it.
using DCommMessageSink = std::function<void(const std::string& text)>;

// Makes the interface of `choice` by the binding rules: a plug-in library whose version stamp does
// not match is refused before it is loaded (message 2071, or 2050 when it has no stamp); a library
// that does not load, lacks MakeDComm2 or makes nothing gives message 2013; in each of these cases
// the default interface takes its place and `choice` becomes the default's. Null only when not even
// the default interface could be made.
DCommHandle BindDComm(DCommChoice& choice, int processorType, const DCommMessageSink& showMessage);

// Replaces the interface in use (`current`, made for `currentChoice`) by the one of `wanted`, as OK
// in the Target Communications dialog does. Refused with -131 while the target runs, even by an
// interface that talks while running (nothing changes). Otherwise the current interface is closed; when the choice differs, the new one is made
// by the binding rules and installed in the model, and only then the old one is destroyed, and
// `wanted` is written to the profile. In every case the interface in use is then opened on `ui`;
// returns the result of that open.
int ChangeDComm(DCommHandle& current, DCommChoice& currentChoice, const DCommChoice& wanted, FrameUi& ui,
                const DCommMessageSink& showMessage);
