#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/Clock.h"
#include "platform/GrSerial.h"
#include "plugins/serial/DSerialPacket.h"

// One message of the receive thread, stamped with the time on the line's clock.
struct DSerialReceived {
    // A message kind of the receive thread alone: the line was idle for one read (never handed on).
    static constexpr unsigned kLineIdle = 0x10000;

    unsigned kind = 0;  // CM_ECHO .. CM_ERROR, CM_RUN_TIME or kLineIdle
    long value = 0;
    // The attempt it belongs to: messages of an earlier generation are stale.
    unsigned generation = 0;
    // When the receive thread made it, and when the line last carried a byte then, in clock ms.
    uint64_t atMs = 0;
    uint64_t lastByteMs = 0;
    // An idle message of the receive thread itself, made after it stamped every byte it had read. One
    // that a waiting request makes for itself only tells that time passed: the receive thread may hold
    // bytes it has read but not stamped yet, so it never tells that the line was quiet.
    bool stamped = false;
    // A packet message carries its packet, so the receive thread never writes a buffer that the
    // user-interface thread reads.
    DSerialPacket packet;
};

// The receive thread of the serial interface: reads the port, assembles packets, and queues what it
// received for the user-interface thread, each message stamped on the line's clock. A new generation
// (BeginAttempt) empties the line's input and starts a new packet: what came before an attempt is
// never taken for its reply.
//
// Everything but the host's three calls and the thread itself runs on the user-interface thread.
class DSerialReceiver {
public:
    // What the receive thread needs of the interface; called on the receive thread.
    class Host {
    public:
        // The run or step request went out and the target has not stopped yet: bytes outside packets
        // are console output, and silence counts as run time.
        virtual bool TargetRuns() const = 0;
        virtual void ConsoleByte(char byte) = 0;
        // A message waits in the queue (the interface posts its notice to the user-interface thread).
        virtual void MessageQueued() = 0;

    protected:
        ~Host() = default;
    };

    DSerialReceiver(platform::Clock& clock, platform::GrSerial& port, Host& host);
    ~DSerialReceiver();
    DSerialReceiver(const DSerialReceiver&) = delete;
    DSerialReceiver& operator=(const DSerialReceiver&) = delete;

    // Starts the thread on the open port, whose read timeout is `timeoutMs`.
    void Start(int timeoutMs);
    // Ends the thread (a flush ends its waiting read) and drops what it queued.
    void Stop();

    uint64_t NowMs() const { return m_clock.TickMs(); }
    // The port's read timeout: how long a quiet line is quiet for, in ms.
    uint64_t QuietMs() const;

    // Counts a new generation and waits (until `deadlineMs`) until the thread has emptied the line's
    // input for it; drops the messages made before.
    void BeginAttempt(uint64_t deadlineMs);
    // Takes the next message of the current generation; an idle message when none came for a while
    // (stamped now); false once the clock passed `deadlineMs`.
    bool Take(DSerialReceived& message, uint64_t deadlineMs);
    // Takes the next queued message of any generation without waiting; false when none waits.
    bool TakeWaiting(DSerialReceived& message);
    // Queues a message of the user-interface thread's own, as of the current generation.
    void Queue(DSerialReceived message);
    void DropQueued();

    // The byte the next received byte echoes (-1: none).
    void ExpectEcho(int byte) { m_expectedEcho.store(byte); }
    void ShowTraffic(bool show) { m_showTraffic.store(show); }
    // When the current transaction or run began, in clock ms (0: none).
    void SetTransactionStart(uint64_t ms) { m_transactionStartMs.store(ms); }

    // True while a request waits for the line and has taken every message: nothing received is left
    // to act on. Called on the receive thread by a port whose clock is moved by hand.
    bool AwaitsTheLine();

private:
    void ReceiveLoop();
    void ReceiveByte(uint8_t byte);
    void ResetAssembler();
    // Reads and drops the bytes received so far.
    void DiscardInput();
    void Post(unsigned kind, long value, const DSerialPacket* packet = nullptr);
    // Tells a waiting request that a read found the line idle.
    void PostIdle();

    platform::Clock& m_clock;
    platform::GrSerial& m_port;
    Host& m_host;

    // Written by the user-interface thread, read by the receive thread.
    std::atomic<bool> m_threadRun{false};
    std::atomic<int> m_expectedEcho{-1};
    std::atomic<uint64_t> m_transactionStartMs{0};
    std::atomic<bool> m_showTraffic{false};
    // Counted up by each attempt while stopped: the receive thread then starts a new packet, and
    // messages made before it are stale.
    std::atomic<unsigned> m_generation{0};
    // Written by the receive thread for every byte it reads: when the line last carried one, in ms.
    std::atomic<uint64_t> m_lastByteMs{0};
    std::thread m_thread;
    // The read timeout of the open port, in ms; set before the thread starts.
    int m_timeoutMs = 1000;

    // Receive-thread state: the packet being assembled, for the generation it belongs to.
    DSerialPacket m_assembling;
    int m_expectedLength = 3;
    int m_receivedCount = 0;
    unsigned m_sum = 0;
    bool m_isStopPacket = false;
    unsigned m_assemblerGeneration = 0;

    // Guarded by m_queueLock: the receive thread appends, the user-interface thread takes.
    std::mutex m_queueLock;
    std::condition_variable m_queueChanged;
    std::deque<DSerialReceived> m_queue;
    // A request waits in Take.
    bool m_requestWaits = false;
    // The generation for which the receive thread last emptied the line's input.
    unsigned m_cleanGeneration = 0;
};
