/*
 * Maps plain numbers to the option members and texts they stand for.
 */
#include "debugger/app/dialogs/DAppOptions.h"

// The pointer leads into this object, so changes through it change the options, and it must not
// outlive them.
DExtensionProgram* DAppOptions::Program(int which)
{
    switch (which) {
    case 0: return &load;
    case 1: return &ex1;
    case 2: return &ex2;
    default: return nullptr;
    }
}

const char* DAppOptions::StartupActionText(int action)
{
    switch (action) {
    case 0: return "Wait for program to complete before continuing";
    case 1: return "Close program when Debrix exits";
    case 2: return "Let program run after Debrix exits";
    default: return "";
    }
}
