#include "workbench/ui/QuorbelInstance.h"

#include "grlib/ui/GrInstanceMessages.h"
#include "workbench/ui/QuorbelMainWindow.h"
#include "workbench/ui/QuorbelText.h"
#include "workbench/ui/ViewCommands.h"
#include "platform/SingleInstance.h"

namespace {

// The parts of the instance's name: the title, the settings name and an id of the program's own.
constexpr const char* kInstanceTitle = "quorbel";
constexpr const char* kInstanceSettings = "Quorbel";
constexpr const char* kInstanceId = "5f0c2a41-9d3e-4b7a-8c21-3e6d9a7b1c40";

}  // namespace

QuorbelInstance::QuorbelInstance() = default;

QuorbelInstance::~QuorbelInstance()
{
    m_messages.reset();
    if (m_instance)
        m_instance->Release();
}

QuorbelInstance::Start QuorbelInstance::Begin(const std::vector<ShellRequest>& requests)
{
    auto instance = std::make_unique<platform::SingleInstance>(
        platform::SingleInstance::InstanceName(kInstanceTitle, kInstanceSettings, kInstanceId));
    switch (instance->Acquire()) {
    case platform::SingleInstance::Role::First:
        m_instance = std::move(instance);
        m_messages = std::make_unique<GrInstanceMessages>(
            *m_instance, [this](const std::string& message) { MessageArrived(message); });
        return Start::Run;
    case platform::SingleInstance::Role::Second:
        if (requests.empty())
            return Start::Run;
        switch (instance->Send(HandOverMessage(requests))) {
        case platform::SingleInstance::Handed::Taken:
            return Start::HandedOver;
        case platform::SingleInstance::Handed::Refused:
            // The running Quorbel may have opened some of them: opening them here too would
            // give two windows on one file.
            return Start::Refused;
        case platform::SingleInstance::Handed::NotReached:
            // The lock is held but nobody listens: open them here rather than not at all.
            return Start::Run;
        }
        return Start::Run;
    case platform::SingleInstance::Role::Failed:
        // No safe place for the lock: run alone rather than not at all.
        return Start::Run;
    }
    return Start::Run;
}

void QuorbelInstance::MessageArrived(const std::string& message)
{
    if (m_window == nullptr)
        return;
    if (m_window->isMinimized())
        m_window->showNormal();
    m_window->raise();
    m_window->activateWindow();
    CarryOutRequests(*m_window, ParseHandOverMessage(message));
}

void CarryOutRequests(QuorbelMainWindow& window, const std::vector<ShellRequest>& requests)
{
    for (const ShellRequest& request : requests) {
        if (request.verb == ShellVerb::Print)
            window.View().PrintFile(PathToQt(request.path));
        else
            window.OpenDocumentFile(PathToQt(request.path));
    }
}
