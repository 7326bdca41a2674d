#pragma once
#include <QObject>

#include <memory>
#include <string>
#include <vector>

#include "workbench/QuorbelStartup.h"

class GrInstanceMessages;
class QuorbelMainWindow;
namespace platform {
class SingleInstance;
}

// One Quorbel per user: the first one started listens, and a Quorbel started later with files
// hands them to it and ends; the first raises its window and opens or prints them.
class QuorbelInstance : public QObject {
    Q_OBJECT
public:
    enum class Start {
        Run,         // this is the Quorbel that runs (the first, or one that cannot tell)
        HandedOver,  // the running Quorbel took the requests: this one ends
        Refused,     // a Quorbel runs but did not take the requests: this one says so and ends
    };

    QuorbelInstance();
    ~QuorbelInstance() override;

    // With requests, a second Quorbel hands them over; without any it runs beside the first.
    Start Begin(const std::vector<ShellRequest>& requests);
    // The window that carries out what later Quorbels hand over.
    void SetWindow(QuorbelMainWindow* window) { m_window = window; }

private:
    void MessageArrived(const std::string& message);

    std::unique_ptr<platform::SingleInstance> m_instance;
    std::unique_ptr<GrInstanceMessages> m_messages;
    QuorbelMainWindow* m_window = nullptr;
};

// Opens or prints each file in `window`.
void CarryOutRequests(QuorbelMainWindow& window, const std::vector<ShellRequest>& requests);
