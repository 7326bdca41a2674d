#include "grlib/ui/GrInstanceMessages.h"

#include <QSocketNotifier>

#include <algorithm>
#include <vector>

#include "platform/SingleInstance.h"

GrInstanceMessages::GrInstanceMessages(platform::SingleInstance& instance, Handler handler, QObject* parent)
    : QObject(parent), m_instance(instance), m_handler(std::move(handler))
{
    WatchDescriptors();
}

GrInstanceMessages::~GrInstanceMessages() = default;

void GrInstanceMessages::Readable()
{
    // Only what has arrived is read; a sender that has not finished is read again when it sends more.
    const std::vector<std::string> messages = m_instance.TakeMessages();
    WatchDescriptors();
    for (const std::string& message : messages)
        m_handler(message);
}

void GrInstanceMessages::WatchDescriptors()
{
    const std::vector<int> watched = m_instance.WatchedDescriptors();
    for (auto it = m_notifiers.begin(); it != m_notifiers.end();) {
        if (std::find(watched.begin(), watched.end(), it->first) != watched.end()) {
            ++it;
            continue;
        }
        // The notifier may be the one whose signal runs now: it goes once that has returned.
        it->second->setEnabled(false);
        it->second.release()->deleteLater();
        it = m_notifiers.erase(it);
    }
    for (const int descriptor : watched) {
        if (m_notifiers.count(descriptor) != 0)
            continue;
        auto notifier = std::make_unique<QSocketNotifier>(descriptor, QSocketNotifier::Read);
        connect(notifier.get(), &QSocketNotifier::activated, this, &GrInstanceMessages::Readable);
        m_notifiers.emplace(descriptor, std::move(notifier));
    }
}
