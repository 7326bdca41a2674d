#pragma once
#include <atomic>
#include <cstdint>
#include <memory>

#include "debugger/target/DComm.h"
#include "platform/Clock.h"
#include "platform/GrSerial.h"
#include "plugins/serial/DSerialPacket.h"
#include "plugins/serial/DSerialReceiver.h"
#include "plugins/serial/DSerialSettings.h"
#include "plugins/serial/DSerialTransaction.h"

// The receive thread's messages wait in the interface's own queue; this message hands them to
// ProcessMessage. It goes through DComm::PostMessageA, whose posted code lives in the debugger
// library: a frame may still hold it after this plug-in's library is freed.
inline constexpr unsigned CM_SERIAL_RECEIVED = 15;

// The communications interface to a monitor program in the target over a serial line: framed
// requests and replies, stop packets at the end of runs and steps, console output while running.
//
// Three parts, each with its own state, each using only the next one's interface:
// - the requests (this class, DSerialComm.cpp): the DComm operations, framing their requests and
//   reading their replies; runs and steps share one path (StartRun);
// - the transaction (DSerialTransaction): a request's attempts and retries, the replies still owed
//   and the fence that keeps a late reply from answering another request;
// - the receive thread (DSerialReceiver): reads the port, assembles replies, stamps them on the line's
//   clock, and marks what came before an attempt as stale.
//
// Threads: the receive thread hands what it received to the user-interface thread through a queue. A
// request waits for its reply on that queue; each queued message also posts CM_SERIAL_RECEIVED, which
// hands it to ProcessMessage when no request took it first. Every wait for the board is a long
// operation once it lasts: the window goes on drawing and taking commands, and Cancel ends the wait.
// A request the window sends meanwhile finds the waiting request's reply owed and fences the line
// first, so neither takes the other's reply. The wait before a run or step counts the target as
// running, so that Halt ends it; the run then reports that it was halted before it was sent.
//
// Time: every wait is measured on one clock, and what a request decides about the line (a reply late,
// the line quiet, a wait over) it decides from the times the receive thread stamped on its messages,
// in the order it made them. With a clock that moves only when the line is idle and a request waits
// (AwaitsTheLine), the exchange does not depend on how fast the machine runs it.
class DSerialComm : public DComm, private DSerialReceiver::Host, private DSerialTransaction::Host {
public:
    static constexpr int kMaxPacketData = DSerialRequest::kMaxData;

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
    // While a run or step still waits for the line, ends that wait: nothing was sent, and nothing
    // needs stopping. Otherwise asks the target to stop, and hands the console output that came
    // before its stop to the run.
    int StopTarget() override;
    bool StartPending() const override { return m_runWaiting && IsRunning() && !m_runSent.load(); }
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
    bool AwaitsTheLine() { return m_receiver.AwaitsTheLine(); }

protected:
    int SetTargetBytes(BreakPointTableEntry* entries, int count, bool insert) override;

private:
    class RunWaiter;
    class RequestWaiter;

    // Run (0xFA) or step (0xF5): the target counts as running from the start, waits for the line
    // while the window goes on working, and the request goes out unless Halt came first
    // (GrError::HaltedBeforeStart).
    int StartRun(uint8_t command, DCommCallback& callback);
    // Sends `request`; its reply is then Reply().
    int Transact(DSerialRequest& request, int retries, bool waitForReply);
    const DSerialPacket& Reply() const { return m_transaction.Reply(); }
    int SetTargetBytesBatch(BreakPointTableEntry* entries, int count, int& done);
    // The receive thread's messages that no request took.
    void DrainReceived();

    // DSerialReceiver::Host and DSerialTransaction::Host.
    bool TargetRuns() const override;
    void ConsoleByte(char byte) override;
    void MessageQueued() override;
    bool LineOpen() const override { return m_open; }
    void ShowRetry(int attempt, int previousError) override;
    void SetWaitCursor(bool on) override;
    bool TrafficShown() override { return ReadyToShow(); }
    void TrafficDirection(bool transmit) override { ShowDirection(transmit); }
    void TrafficByte(uint8_t byte) override { ShowHex(byte); }
    void TrafficEcho(uint8_t byte) override;
    void TrafficEnd() override { EndShow(); }
    void RunTime(long milliseconds) override { ProcessMessage(CM_RUN_TIME, milliseconds); }
    void StopArrived() override;

    platform::Clock& m_clock;
    DSerialSettings m_settings;
    std::unique_ptr<platform::GrSerial> m_port;
    DSerialReceiver m_receiver;
    DSerialTransaction m_transaction;
    // The run or step request went out (the target runs while DComm says so).
    std::atomic<bool> m_runSent{false};
    // A run or step waits for a quiet line; Halt came meanwhile.
    bool m_runWaiting = false;
    bool m_haltedBeforeStart = false;
};
