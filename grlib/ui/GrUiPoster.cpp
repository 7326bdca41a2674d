#include "grlib/ui/GrUiPoster.h"

#include <QCoreApplication>
#include <QEvent>

#include <chrono>

GrUiPoster::GrUiPoster(QObject* parent) : QObject(parent) {}

GrUiPoster::~GrUiPoster() = default;

int GrUiPoster::EventType()
{
    static const int type = QEvent::registerEventType();
    return type;
}

void GrUiPoster::Post(std::function<void()> message)
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_queue.push_back(std::move(message));
    }
    m_posted.notify_all();
    // One wake per message, so each runs in its own turn of the event loop, between the events
    // that came before and after it.
    QCoreApplication::postEvent(this, new QEvent(static_cast<QEvent::Type>(EventType())));
}

std::size_t GrUiPoster::PendingCount()
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_queue.size();
}

bool GrUiPoster::WaitForPost(uint32_t maxMs)
{
    std::unique_lock<std::mutex> lock(m_lock);
    return m_posted.wait_for(lock, std::chrono::milliseconds(maxMs), [this] { return !m_queue.empty(); });
}

bool GrUiPoster::event(QEvent* event)
{
    if (event->type() != EventType())
        return QObject::event(event);
    std::function<void()> message;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_queue.empty())
            return true;
        message = std::move(m_queue.front());
        m_queue.pop_front();
    }
    if (message)
        message();  // outside the lock: a message may post again
    return true;
}
