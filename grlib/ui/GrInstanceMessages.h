#pragma once
#include <QObject>

#include <functional>
#include <map>
#include <memory>
#include <string>

class QSocketNotifier;
namespace platform {
class SingleInstance;
}

// The messages that later instances send to the first one, read as they arrive: one notifier for
// each descriptor the instance watches (its socket and every connection whose message is not
// complete yet). A sender that sends nothing, or half a message, holds up neither the window nor
// the other senders.
class GrInstanceMessages : public QObject {
public:
    using Handler = std::function<void(const std::string& message)>;

    // `instance` is a first instance and outlives this object; `handler` runs on the user-interface
    // thread once for each complete message, oldest first.
    GrInstanceMessages(platform::SingleInstance& instance, Handler handler, QObject* parent = nullptr);
    ~GrInstanceMessages() override;

private:
    void Readable();
    void WatchDescriptors();

    platform::SingleInstance& m_instance;
    Handler m_handler;
    std::map<int, std::unique_ptr<QSocketNotifier>> m_notifiers;
};
