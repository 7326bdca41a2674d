#pragma once
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "debugger/target/DComm.h"
#include "platform/Clock.h"
#include "platform/GrSerial.h"
#include "plugins/serial/DSerialSettings.h"

// One packet as it travels in either direction: command byte, length byte n, n data bytes, checksum
// (the 8-bit sum of all n + 3 bytes is 0).
struct DSerialPacket {
    static constexpr int kMaxBytes = 258;
    std::array<uint8_t, kMaxBytes> bytes{};

    uint8_t Command() const { return bytes[0]; }
    int DataLength() const { return bytes[1]; }
    const uint8_t* Data() const { return bytes.data() + 2; }
    uint8_t* Data() { return bytes.data() + 2; }
    // Command, length, data and checksum.
    int TotalLength() const { return DataLength() + 3; }
};

// Command bytes of the monitor protocol; a reply repeats its request's command.
namespace SerialCommand {
inline constexpr uint8_t Status = 0xFF;
inline constexpr uint8_t ReadMemory = 0xFE;
inline constexpr uint8_t WriteMemory = 0xFD;
inline constexpr uint8_t ReadRegisters = 0xFC;
inline constexpr uint8_t WriteRegisters = 0xFB;
inline constexpr uint8_t Run = 0xFA;  // also the stop packet that ends a run
inline constexpr uint8_t SetTargetBytes = 0xF9;
inline constexpr uint8_t ReadPort = 0xF8;
inline constexpr uint8_t WritePort = 0xF7;
inline constexpr uint8_t Reset = 0xF6;
inline constexpr uint8_t Step = 0xF5;  // also the stop packet that ends a step
inline constexpr uint8_t Stop = 0xF4;
inline constexpr uint8_t NotSupported = 0xF0;  // the reply to a request the target does not know
inline constexpr uint8_t First = 0xF0;         // bytes below start no packet: console output

// The commands of stop packets, which end a run or a step.
inline bool IsStop(uint8_t command)
{
    return command == Run || command == Step;
}
}  // namespace SerialCommand

// The receive thread's messages wait in the interface's own queue; this message hands them to
// ProcessMessage. It goes through DComm::PostMessageA, whose posted code lives in the debugger
// library: a frame may still hold it after this plug-in's library is freed.
inline constexpr unsigned CM_SERIAL_RECEIVED = 15;

// The communications interface to a monitor program in the target over a serial line: framed
// requests and replies, stop packets at the end of runs and steps, console output while running.
//
// Threads: a receive thread reads the port, assembles packets and hands them to the user-interface
// thread through a queue of communications messages (kinds CM_ECHO .. CM_ERROR, CM_RUN_TIME). A
// request waits for its reply on that queue alone, so no other posted work runs inside a request;
// each queued message also posts CM_SERIAL_RECEIVED, which hands it to ProcessMessage when no
// request took it first.
//
// Time: every wait is measured on one clock, and what a request decides about the line (a reply late,
// the line quiet, a wait over) it decides from the times the receive thread stamped on its messages,
// in the order it made them. With a clock that moves only when the line is idle and a request waits
// (AwaitsTheLine), the exchange does not depend on how fast the machine runs it.
//
// The code is in three files by job: DSerialComm.cpp the requests, DSerialTransaction.cpp a request's
// transaction with its retries and the quiet-line rule, DSerialReceiver.cpp the receive thread.
class DSerialComm : public DComm {
public:
    // Packet data never reaches these lengths: a monitor takes a length byte of 0xFE or 0xFF right
    // after a packet's first byte for the start of a new packet.
    static constexpr int kMaxPacketData = 0xFD;

    explicit DSerialComm(int processorType);
    // With the clock that times the line and the port to use (a null one: the system's serial port).
    DSerialComm(int processorType, platform::Clock& clock, std::unique_ptr<platform::GrSerial> port);
    ~DSerialComm() override;

    int Open(FrameUi& ui) override;
    int Close() override;
    std::unique_ptr<DCommSettingsPage> CreateSettingsPage() override;
    int EndSettingsPage(std::unique_ptr<DCommSettingsPage>& page, int status) override;
    void ProcessMessage(unsigned kind, long value) override;
    int SetDTR(bool on) override;
    int SetRTS(bool on) override;
    int SetBreak(bool on) override;
    int GetTargetStatus(DTargetInfo& info) override;
    int ReadMemory(const MappedAddress& address, uint8_t* destination, int count) override;
    int WriteMemory(const MappedAddress& address, const uint8_t* source, int count) override;
    int ReadRegisters(uint8_t* block, int size) override;
    int WriteRegisters(const uint8_t* block, int size) override;
    int ReadPort(unsigned port, uint8_t* value) override;
    int WritePort(unsigned port, uint8_t value) override;
    int RunTarget(DCommCallback& callback) override;
    int SendKeyHit(char key) override;
    int FinishRunTarget(uint8_t* block, int size) override;
    int StepOneInstruction(DCommCallback& callback) override;
    int StopTarget() override;
    int ResetTarget(CommandContext& frame) override;
    int SendCustom(uint8_t code, const uint8_t* output, int outputLength, uint8_t* reply, int& replyLength) override;

    // Loads (false) or stores (true) the settings in the profile.
    void RegistryData(bool store) { m_settings.RegistryData(store); }
    const DSerialSettings& Settings() const { return m_settings; }

    // How long ResetTarget waits after the target took the reset, in ms.
    static constexpr uint32_t kResetSettleMs = 1000;
    // How long Open waits for the line to settle, in ms.
    static constexpr uint32_t kOpenSettleMs = 200;

    // True while a request waits for the line and has taken every message the receive thread made:
    // nothing received is left to act on. Called on the receive thread by a port whose clock is moved
    // by hand, so that time passes only while a request waits.
    bool AwaitsTheLine();

protected:
    int SetTargetBytes(BreakPointTableEntry* entries, int count, bool insert) override;

private:
    // One message from the receive thread. A packet message carries its packet, so the receive thread
    // never writes a buffer that the user-interface thread reads.
    struct Received {
        unsigned kind = 0;
        long value = 0;
        unsigned generation = 0;
        // When the receive thread made it, and when the line last carried a byte then, in clock ms.
        uint64_t atMs = 0;
        uint64_t lastByteMs = 0;
        DSerialPacket packet;
    };
    // A message kind of this interface alone: the line was idle for one read (never handed on).
    static constexpr unsigned kLineIdle = 0x10000;

    // Request framing and transactions (user-interface thread).
    void StartRequest(uint8_t command);
    void Append(uint8_t byte);
    int Transact(int retries, bool waitForReply);
    int SendPacket();
    int WaitForReply();
    int WaitForEcho(uint8_t sent);
    // Counts a new generation and waits until the receive thread has emptied the line's input for
    // it; drops the messages made before.
    void StartCleanAttempt();
    // While stopped, when replies of attempts that went out are still owed: waits until the line has
    // been quiet for a whole read timeout and every owed reply but `mayStayOwed` (the latest ones, of
    // the request's own attempts) came, dropping everything that arrives meanwhile, so that a late
    // reply is never taken for a later request. With `taken`, the reply a request took while late
    // replies could still come: anything but the same packet again means the two cannot be told
    // apart, -102. The wait has a bound: a line that never goes quiet (noise) fails with -102; owed
    // replies that did not come by then on a quiet line are given up. Else 0.
    int AwaitQuietLine(const DSerialPacket* taken = nullptr, int mayStayOwed = 0);
    // Takes the next message of the current generation; an idle message when none came for a while
    // (stamped now); false once the clock passed `deadlineMs`.
    bool TakeReceived(Received& message, uint64_t deadlineMs);
    // One reply of those owed came (a packet or a garbled one).
    void ReplyArrived();
    // A stop packet that came while running, during a request for something else.
    void RememberStop(const DSerialPacket& packet);
    void ReportRememberedStop();
    void DrainReceived();
    void DropQueued();
    // The longest a request waits for one message before it counts as no response, in ms.
    uint64_t ReplyWaitLimitMs() const;
    int SetTargetBytesBatch(BreakPointTableEntry* entries, int count, int& done);

    // Receive thread.
    void ReceiveLoop();
    void ReceiveByte(uint8_t byte);
    void ResetAssembler();
    void Post(unsigned kind, long value, const DSerialPacket* packet = nullptr);
    // Tells a waiting request that a read found the line idle.
    void PostIdle();
    uint64_t NowMs() const { return m_clock.TickMs(); }

    platform::Clock& m_clock;
    DSerialSettings m_settings;
    std::unique_ptr<platform::GrSerial> m_port;

    DSerialPacket m_request;
    int m_requestLength = 0;  // bytes of m_request so far, without the checksum
    DSerialPacket m_reply;    // the last reply a request took
    DSerialPacket m_stop;     // the last stop packet, for FinishRunTarget
    bool m_stopRemembered = false;
    // Replies still owed to attempts that went out while stopped: each attempt owes one until a packet
    // (or a garbled one) comes. The protocol has no sequence numbers: while one is owed, the next
    // packet may be that one.
    int m_repliesOwed = 0;

    // Written by the user-interface thread, read by the receive thread.
    std::atomic<bool> m_threadRun{false};
    std::atomic<int> m_expectedEcho{-1};
    std::atomic<uint64_t> m_transactionStartMs{0};
    // Written by the receive thread for every byte it reads: when the line last carried one, in ms.
    std::atomic<uint64_t> m_lastByteMs{0};
    std::atomic<bool> m_showTraffic{false};
    // Counted up by each attempt while stopped: the receive thread then starts a new packet, and
    // messages made before it are stale.
    std::atomic<unsigned> m_generation{0};
    std::thread m_thread;

    // The read timeout of the open port, in ms; set before the receive thread starts.
    int m_receiveTimeoutMs = 1000;
    // Receive-thread state: the packet being assembled.
    DSerialPacket m_assembling;
    int m_expectedLength = 3;
    int m_receivedCount = 0;
    unsigned m_sum = 0;
    bool m_isStopPacket = false;
    unsigned m_assemblerGeneration = 0;

    // Guarded by m_queueLock: the receive thread appends, the user-interface thread takes.
    std::mutex m_queueLock;
    std::condition_variable m_queueChanged;
    std::deque<Received> m_queue;
    // A request waits in TakeReceived.
    bool m_requestWaits = false;
    // The generation for which the receive thread last emptied the line's input.
    unsigned m_cleanGeneration = 0;

};
