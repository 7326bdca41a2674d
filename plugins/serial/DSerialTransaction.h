#pragma once
#include <cstdint>

#include "platform/GrSerial.h"
#include "plugins/serial/DSerialPacket.h"
#include "plugins/serial/DSerialReceiver.h"

// A request's transaction on the user-interface thread: its attempts and retries, the wait for the
// echo and the reply, the replies still owed to attempts that went out, and the quiet-line rule that
// keeps a late reply from answering a later request.
//
// The quiet-line rule. The protocol has no sequence numbers: while a reply is owed, the next packet
// may be that one. So no request goes out while a reply to an earlier request may still come: before
// it, every owed reply must have come and the line must have been quiet for a whole read timeout
// (replies of the request's own earlier attempts may stay owed, as they carry the same answer). The
// wait has a bound; when the bound passes first, the request fails (a line that never went quiet with
// -102, owed replies that did not come with the timeout error -13) and sends nothing. After a request
// that failed while replies were owed, the next one only waits until the line has been quiet for a
// whole timeout, giving the owed replies up; it then checks every packet that comes until the line is
// quiet again against the reply it took, and fails when one differs.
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

    // Asked between the messages of a wait for a quiet line: false ends the wait (-21).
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

    // Sends `request` (framing it) in up to 1 + `retries` attempts; with `waitForReply` waits for its
    // reply, which then is Reply(). 0 or the error of the last attempt.
    int Transact(DSerialRequest& request, int retries, bool waitForReply);
    const DSerialPacket& Reply() const { return m_reply; }

    // Before a run or step: waits until no reply is owed and the line is quiet, as a request would
    // (above). `waiter`, when given, is asked between messages and may end the wait (-21).
    int AwaitQuietLine(Waiter* waiter);

    // The last stop packet: the one that ended the run or step.
    const DSerialPacket& LastStop() const { return m_stop; }
    void KeepStop(const DSerialPacket& stop) { m_stop = stop; }
    void ForgetRememberedStop() { m_stopRemembered = false; }

    // True while a transaction or a wait for a quiet line takes the receive thread's messages: they
    // are then its own.
    bool Busy() const { return m_busy > 0; }
    // Counts attempts sent: a wait that sees it change knows that another request went out meanwhile.
    uint64_t AttemptsSent() const { return m_attemptsSent; }
    // The longest a request waits for one message before it counts as no response, in ms.
    uint64_t ReplyWaitLimitMs() const;

private:
    int SendPacket(DSerialRequest& request);
    int WaitForReply(uint8_t command);
    int WaitForEcho();
    // The quiet-line rule (class comment). With `taken`, the reply a request took while late replies
    // could still come: anything but the same packet again means the two cannot be told apart, -102.
    // `mayStayOwed`: the owed replies of the request's own attempts.
    int AwaitQuietLine(const DSerialPacket* taken, int mayStayOwed, Waiter* waiter);
    // One reply of those owed came (a packet or a garbled one).
    void ReplyArrived();
    // A stop packet that came while running, during a request for something else: reported once the
    // request is done.
    void RememberStop(const DSerialPacket& packet);
    void ReportRememberedStop();

    DSerialReceiver& m_receiver;
    platform::GrSerial& m_port;
    Host& m_host;
    bool m_waitForEcho = false;

    DSerialPacket m_reply;  // the last reply a request took
    DSerialPacket m_stop;   // the last stop packet, for FinishRunTarget
    bool m_stopRemembered = false;
    // Replies still owed to attempts that went out while stopped: each attempt owes one until a packet
    // (or a garbled one) comes.
    int m_repliesOwed = 0;
    // A wait for owed replies ended at its bound: the next request waits for a quiet line only.
    bool m_giveUpOwedWhenQuiet = false;
    int m_busy = 0;
    uint64_t m_attemptsSent = 0;
};
