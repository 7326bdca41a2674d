#pragma once
#include <QObject>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>

// Runs messages on the user-interface thread, posted from any thread: the Qt half of the
// debugger's communications message. Each Post queues the message and wakes the receiver with an
// event of its own type; the message runs when the event loop reaches that event, in the order of
// posting. A post made on the user-interface thread is queued the same way, never run inside the
// call that posts it. Messages still queued when the poster goes are dropped.
class GrUiPoster : public QObject {
    Q_OBJECT
public:
    // Lives on the thread that creates it: the user-interface thread.
    explicit GrUiPoster(QObject* parent = nullptr);
    ~GrUiPoster() override;

    // Safe from any thread.
    void Post(std::function<void()> message);
    // Messages posted and not yet run.
    std::size_t PendingCount();
    // Blocks until a message is waiting (at once when one already is) or `maxMs` have passed,
    // without running it. True when a message is waiting.
    bool WaitForPost(uint32_t maxMs);

    // The event type that wakes the receiver.
    static int EventType();

protected:
    bool event(QEvent* event) override;

private:
    // Guarded by m_lock: any thread appends, the user-interface thread takes. The messages go
    // through this queue, not inside the events, so that every hand-over between threads passes
    // one lock that the thread checkers see.
    std::mutex m_lock;
    std::deque<std::function<void()>> m_queue;
    std::condition_variable m_posted;
};
