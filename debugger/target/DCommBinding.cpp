/*
 * Reads, stores and applies the user's choice of interface. ChangeDComm drives a switch: it closes
 * the current interface, lets BindDComm make the new one or fall back to the default, hands it to
 * the model and opens it. BindDComm may rewrite the choice passed to it, so the wanted and the
 * made choice are kept apart.
 */
#include "debugger/target/DCommBinding.h"

#include "debugger/core/FrameUi.h"
#include "debugger/target/DModel.h"
#include "grlib/GrErrors.h"
#include "grlib/GrProfileStore.h"
#include "grlib/GrRegistryManager.h"
#include "grlib/GrStrings.h"

DCommChoice ReadDCommChoice(bool& everChosen)
{
    DCommChoice choice;
    // An empty name already means the default interface, so "never chosen" needs a marker of its
    // own.
    std::string dllName = kDllNotSet;
    GrRegistryManager profile(kDCommSection, false);
    profile.String(kDCommDllKey, dllName);
    profile.Integer(kDCommIndexKey, choice.index);
    everChosen = dllName != kDllNotSet;
    if (everChosen)
        choice.dllName = dllName;
    else
        choice.index = 0;
    return choice;
}

void WriteDCommChoice(const DCommChoice& choice)
{
    DCommChoice stored = choice;
    GrRegistryManager profile(kDCommSection, true);
    profile.String(kDCommDllKey, stored.dllName);
    profile.Integer(kDCommIndexKey, stored.index);
}

DCommHandle BindDComm(DCommChoice& choice, int processorType, const DCommMessageSink& showMessage)
{
    if (!choice.dllName.empty()) {
        std::string message;
        if (CheckDCommVersion(choice.dllName, message) != 0) {
            showMessage(message);
            // Clearing the name also skips the next block, so a refused library gives one message,
            // not two.
            choice = DCommChoice{};
        }
    }
    if (!choice.dllName.empty()) {
        DCommHandle comm = MakeDCommHandle(choice.dllName, choice.index, processorType);
        if (comm)
            return comm;
        showMessage(GrFormat(GrLoadString(StrId::CannotCreateComms), {choice.index, choice.dllName}));
        choice = DCommChoice{};
    }
    return MakeDCommHandle("", 0, processorType);
}

int ChangeDComm(DCommHandle& current, DCommChoice& currentChoice, const DCommChoice& wanted, FrameUi& ui,
                const DCommMessageSink& showMessage)
{
    if (current && current->IsRunning())
        return GrError::TargetRunning;
    // With an unchanged choice, this and the Open at the end restart the same object.
    if (current)
        current->Close();
    if (!current || !(wanted == currentChoice)) {
        DCommChoice made = wanted;
        const int processorType = DModel::GoodModel() ? DModel::Model().ProcessorType() : 0;
        DCommHandle replacement = BindDComm(made, processorType, showMessage);
        if (!replacement)
            return GrError::CannotInitComms;  // the old interface stays in use
        if (DModel::GoodModel())
            DModel::SetCommInterface(replacement.get());
        // The model never points at a deleted interface: the old one goes after the new one is in.
        current = std::move(replacement);
        currentChoice = made;
        // If wanted is {"DComX.so", 2} and it cannot be made, currentChoice becomes {"", 0} while
        // the profile keeps "DComX.so" and 2; asking for it again then differs from currentChoice
        // and tries anew.
        WriteDCommChoice(wanted);
    }
    return current->Open(ui);
}
