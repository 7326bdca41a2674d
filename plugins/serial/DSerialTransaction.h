#pragma once
#include <cstdint>

#include "platform/GrSerial.h"
#include "plugins/serial/DSerialPacket.h"
#include "plugins/serial/DSerialReceiver.h"

// A request's transaction on the user-interface thread: its attempts and retries, the wait for the
// echo and the reply, the replies still owed to attempts that went out, and the fence that keeps a
// late reply from answering a later request.
//
// The fence. The protocol has no sequence numbers, but a monitor answers its requests in order. Each
// attempt that waits for a reply owes one until a packet comes; a request may take the late reply of
// one of its own earlier attempts, which carries the same answer. When a request ends, failed or not,
// with replies still owed to another request, the next request first sends a Status request and
// drops every packet until the Status reply has arrived whole: whatever was owed was sent before it,
// so nothing older can follow. Only then does the request itself go out. The fence has its own
// retries; when no Status reply comes within them the request fails with the timeout error (whose text
// asks for a longer timeout) and sends nothing.
//
// Status replies all carry the same record, so a late Status reply is harmless except in one way:
// taken by the fence, it must not be one that an earlier request asked for before some other request
// whose reply may still come. Such Status replies are counted (up to the retries of one fence; more
// than that count as lost), and the fence skips as many before it takes one. A request other than
// Status never takes a Status reply.
class DSerialTransaction {
public:
    // What a transaction needs of the interface, on the user-interface thread.
    class Host {
    public:
        virtual bool LineOpen() const = 0;
        // The run or step request went out and the target has not stopped yet.
        virtual bool TargetRuns() const = 0;
        // Attempt `attempt` (from 1) follows one that failed with `previousError`.
        virtual void ShowRetry(int attempt, int previousError) = 0;
        virtual void SetWaitCursor(bool on) = 0;
        // The traffic display.
        virtual bool TrafficShown() = 0;
        virtual void TrafficDirection(bool transmit) = 0;
        virtual void TrafficByte(uint8_t byte) = 0;
        virtual void TrafficEcho(uint8_t byte) = 0;
        virtual void TrafficEnd() = 0;
        // The receive thread's run-time message, while running.
        virtual void RunTime(long milliseconds) = 0;
        // The stop packet that a request with the stop's own command waited for.
        virtual void StopArrived() = 0;

    protected:
        ~Host() = default;
    };

    // Asked between the messages of every wait for the board: false ends the wait (-21).
    class Waiter {
    public:
        virtual bool KeepWaiting(uint64_t elapsedMs, uint64_t boundMs) = 0;

    protected:
        ~Waiter() = default;
    };

    DSerialTransaction(DSerialReceiver& receiver, platform::GrSerial& port, Host& host);

    // A freshly opened line: nothing owed, nothing remembered.
    void Reset(bool waitForEcho);
    // After the target was reset: what it owed or sent before is gone.
    void ForgetLine();

    // Sends `request` (framing it) in up to 1 + `retries` attempts, after the fence when replies are
    // owed; with `waitForReply` waits for its reply, which then is Reply(). 0 or the error of the last
    // attempt. `waiter`, when given, is asked between messages and may end the request (-21).
    int Transact(DSerialRequest& request, int retries, bool waitForReply, Waiter* waiter = nullptr);
    const DSerialPacket& Reply() const { return m_reply; }

    // Before a run or step, while replies are owed: waits until the line has been quiet for a whole
    // read timeout (the run hands the line to the program, whose bytes must not mix with a late
    // reply's), then sends the fence. A line that never goes quiet within the bound gives
    // GrError::LineNeverQuiet; `waiter` may end the wait (-21). Nothing goes out but the fence.
    int PrepareRun(Waiter* waiter);

    // Replies may still come that the next request must not take: it sends the fence first.
    bool FenceNeeded() const { return m_otherOwed > 0 || m_statusBeforeOther > 0; }

    // The last stop packet: the one that ended the run or step.
    const DSerialPacket& LastStop() const { return m_stop; }
    void KeepStop(const DSerialPacket& stop) { m_stop = stop; }
    void ForgetRememberedStop() { m_stopRemembered = false; }

    // True while a transaction or a wait for the line takes the receive thread's messages: they are
    // then its own.
    bool Busy() const { return m_busy > 0; }
    // Counts attempts sent: a wait that sees it change knows that another request went out meanwhile.
    uint64_t AttemptsSent() const { return m_attemptsSent; }
    // The longest a request waits for one message before it counts as no response, in ms.
    uint64_t ReplyWaitLimitMs() const;

private:
    int SendPacket(DSerialRequest& request, Waiter* waiter);
    int WaitForReply(uint8_t command, Waiter* waiter);
    int WaitForEcho(Waiter* waiter);
    // The fence (class comment): 0 once its Status reply arrived.
    int Fence(Waiter* waiter);
    // One attempt of the fence: 0 when its reply came, else the attempt's error.
    int AwaitFenceReply(uint64_t attemptStartMs, Waiter* waiter);
    int AwaitQuietLine(Waiter* waiter);
    // An attempt that waits for a reply went out.
    void ReplyOwed(uint8_t command);
    // A whole packet came while stopped: it pays one owed reply. True when it is a Status reply that
    // was asked for after every other reply still owed.
    bool PacketArrived(const DSerialPacket& packet);
    // A stop packet that came while running, during a request for something else: reported once the
    // request is done.
    void RememberStop(const DSerialPacket& packet);
    void ReportRememberedStop();
    // Asks the waiter; false when it ends the wait.
    bool KeepWaiting(Waiter* waiter, uint64_t startMs, uint64_t deadlineMs);

    DSerialReceiver& m_receiver;
    platform::GrSerial& m_port;
    Host& m_host;
    bool m_waitForEcho = false;

    DSerialPacket m_reply;  // the last reply a request took
    DSerialPacket m_stop;   // the last stop packet, for FinishRunTarget
    bool m_stopRemembered = false;
    // Replies owed to attempts that went out and waited: Status replies, other replies, and the Status
    // replies asked for before the last other request that is still owed a reply.
    int m_statusOwed = 0;
    int m_otherOwed = 0;
    int m_statusBeforeOther = 0;
    int m_busy = 0;
    uint64_t m_attemptsSent = 0;
};
