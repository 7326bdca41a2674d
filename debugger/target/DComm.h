#pragma once
#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "debugger/target/BreakPointTableEntry.h"
#include "debugger/target/DCommSettingsPage.h"
#include "debugger/target/DShowCommDialogModel.h"
#include "grlib/GrStrings.h"

class CommandContext;
class DComm;
class DTargetInfo;
class FrameUi;
class MappedAddress;

// Kinds of the communications message an interface posts to the user-interface thread; the value
// travels beside the kind.
inline constexpr unsigned CM_STOPPED = 0;    // the target stopped
inline constexpr unsigned CM_RUN_TIME = 1;   // value: milliseconds since the run started
inline constexpr unsigned CM_TTY_BYTES = 2;  // bytes wait in the TTY ring
// The serial plug-in's own kinds; the base ignores them.
inline constexpr unsigned CM_ECHO = 11;
inline constexpr unsigned CM_SHOW_HEX = 12;
inline constexpr unsigned CM_PACKET = 13;
inline constexpr unsigned CM_ERROR = 14;

// What a run or step hands to the interface; every call arrives on the user-interface thread.
class DCommCallback {
public:
    DCommCallback() = default;
    // One byte of the target's console output; 0 ends a batch (the receiver refreshes then).
    virtual void ShowTTY_Byte(char c) = 0;
    virtual void ShowRunTime(unsigned milliseconds) = 0;
    // The target stopped: read the registers (which ends the running state), remove breakpoints,
    // continue or end the run. The interface does not use the result.
    virtual int TargetStopped(DComm& comm) = 0;
    // The run or step is over.
    virtual void EndRun(int error) = 0;
    virtual ~DCommCallback() = default;
};

// The communications interface to a target: memory, registers, ports, runs and breakpoint bytes
// all go through one object. Implementations: the dummy target, the simulated 8051, the serial
// monitor protocol.
//
// Threads: every virtual operation runs on the user-interface thread. An implementation's own
// thread may only call PostMessageA, SaveTTY_Byte and IsRunning and read RunStartTick.
class DComm {
public:
    static constexpr int kTtySize = 16384;
    static constexpr int kTtyMask = kTtySize - 1;

    // The order of these virtual operations is fixed: plug-ins are built against it.
    virtual ~DComm();
    // Implementations open their connection, set m_open on success and call the base, which keeps
    // the frame's window for posting and status text.
    virtual int Open(FrameUi& ui);
    // The base only switches the traffic display off; implementations release their connection,
    // stop their thread and wait for it, and clear m_open.
    virtual int Close();
    // Null: the interface has no settings page. The page's fields are filled from the interface's
    // profile section; the interface knows its own fields by their index (DCommSettingsPage.h).
    virtual std::unique_ptr<DCommSettingsPage> CreateSettingsPage() = 0;
    // Status 1 (OK) reads the page's fields and stores them in the profile section, any other
    // discards them; the page goes in both cases. Returns the status, or a negative code when a value
    // is refused (the page is then handed back in `page` and stays open, its failing field and
    // message set).
    virtual int EndSettingsPage(std::unique_ptr<DCommSettingsPage>& page, int status) = 0;
    // Every communications message arrives here; implementations pass kinds they don't handle on.
    virtual void ProcessMessage(unsigned kind, long value);
    virtual int SetDTR(bool on);
    virtual int SetRTS(bool on);
    virtual int SetBreak(bool on);
    // Fills `info` (a copy of the model's) with what the target reports and sets m_targetType,
    // m_breakLength and m_targetBufferSize to match; -11 when not open.
    virtual int GetTargetStatus(DTargetInfo& info) = 0;
    virtual int ReadMemory(const MappedAddress& address, uint8_t* destination, int count) = 0;
    virtual int WriteMemory(const MappedAddress& address, const uint8_t* source, int count) = 0;
    virtual int ReadRegisters(uint8_t* block, int size) = 0;
    virtual int WriteRegisters(const uint8_t* block, int size) = 0;
    virtual int ReadPort(unsigned port, uint8_t* value) = 0;
    virtual int WritePort(unsigned port, uint8_t value) = 0;
    // Negative: no breakpoint possible; 0: software breakpoint; positive: taken as a hardware one.
    virtual int TestForHardwareBreakpoint(BreakPointTableEntry& entry, int hardwareInUse);
    // Starts the target and returns at once; the stop comes later as CM_STOPPED.
    virtual int RunTarget(DCommCallback& callback);
    // A key typed in the Output pane while the target runs.
    virtual int SendKeyHit(char key);
    // The registers at the stop into `block`; ends the running state.
    virtual int FinishRunTarget(uint8_t* block, int size);
    // -136 makes the step logic fall back to a temporary breakpoint.
    virtual int StepOneInstruction(DCommCallback& callback);
    virtual int StopTarget();
    // A run or step was asked for but its request has not gone out yet (the interface waits for the
    // line): StopTarget then ends that wait, and the run reports GrError::HaltedBeforeStart.
    virtual bool StartPending() const { return false; }
    virtual int ResetTarget(CommandContext& frame);
    // Around the loading of a program file (`path`); implementations must call the base.
    virtual int Loading(bool starting, const std::string& path, CommandContext& frame);
    // A target-specific request: the code byte and output bytes out, up to 256 reply bytes back.
    virtual int SendCustom(uint8_t code, const uint8_t* output, int outputLength, uint8_t* reply,
                           int& replyLength);
    // -11 when not open; -131 while running unless the target can talk while running and this is no
    // run request; else 0.
    virtual int Validate(bool runRequest) const;

protected:
    // Writes (insert) or restores breakpoint bytes: the number of entries done (fewer than count:
    // entry [result] failed, its bytes unchanged) or a negative code; -136 hands the work back to the
    // base algorithm for good.
    virtual int SetTargetBytes(BreakPointTableEntry* entries, int count, bool insert);

public:
    // An interface of the front end (empty name) or of the plug-in library `dllName`, for the
    // model's processor type; null when none results. Owned by the caller, who deletes it only
    // through Destroy, which then frees its library (DCommFactory.cpp).
    static DComm* Make(const char* dllName, int index);
    static void Destroy(DComm* comm, const char* dllName);

    bool IsRunning() const { return m_running.load(); }
    DCommCallback* CurrentCallback() const { return m_pCallback; }
    bool CommOK() const { return Validate(false) == 0; }
    bool RunCommOK() const { return Validate(true) == 0; }
    // 1 while running: the frame and panes then show the running cursor; 0 otherwise.
    int SetCursor() const { return IsRunning() ? 1 : 0; }
    void SetNotRunning();
    int SetBreakpoints(BreakPointTableEntry* entries, int count, bool insert);
    bool IsLoading() const { return m_loading; }
    bool HasCall() const { return m_hasCall; }
    bool HasStop() const { return m_hasStop; }
    bool HasReset() const { return m_hasReset; }
    bool HasTalkWhileRunning() const { return m_hasTalkWhileRunning; }
    bool IsOpen() const { return m_open; }
    // Tick (ms) at the start of the current run; an interface thread may read it.
    uint64_t RunStartTick() const { return m_runStartTick.load(); }

    // The traffic display: switching off drops its text.
    void SetShow(bool show);
    bool GetShow();
    // The traffic text for the window; null while the display has not been created.
    const DShowCommDialogModel* TrafficLog() const { return m_pShowWindow.get(); }
    DShowCommDialogModel* TrafficLog() { return m_pShowWindow.get(); }

    // Posts the communications message to the user-interface thread; callable from any thread.
    // Never delivered inside this call; dropped when the interface is gone by then.
    void PostMessageA(unsigned kind, long value);
    // Producer side of the TTY ring (one interface thread). A full ring drops the newest byte.
    void SaveTTY_Byte(char c);
    // Consumer side of the TTY ring (user-interface thread).
    void GetTTY_Bytes();

protected:
    explicit DComm(int expectedType);

    void StatusBarMessage(const std::string& text);
    bool ReadyToShow();
    void ShowDirection(bool transmit);
    void ShowString(const std::string& text);
    void ShowHex(uint8_t byte);
    // printf-like, through the safe formatter of the string table.
    void Show(std::string_view pattern, std::initializer_list<GrFormatArg> args);
    void EndShow();

    bool m_open = false;
    // The main frame's window: posting and status text; null until Open.
    FrameUi* m_pUi = nullptr;
    // Written on the user-interface thread, read by interface threads.
    std::atomic<bool> m_running{false};
    bool m_lastShowTx = false;
    bool m_loading = false;
    DCommCallback* m_pCallback = nullptr;
    // ms tick of the platform clock, set by RunTarget; read by interface threads.
    std::atomic<uint64_t> m_runStartTick{0};
    int m_expectedType;
    int m_targetType = 0;
    // 1 to 4.
    int m_breakLength = 1;
    // Largest transfer in one request; implementations split longer ones.
    int m_targetBufferSize = 16;
    bool m_show = false;
    std::unique_ptr<DShowCommDialogModel> m_pShowWindow;
    bool m_targetSetsBreakBytes = false;
    bool m_hasStep = false;
    bool m_hasPortIO = false;
    bool m_hasCall = false;
    bool m_hasStop = false;
    bool m_hasReset = false;
    bool m_hasTalkWhileRunning = false;
    // One producer writes m_ttyWrite and the byte before it, one consumer writes m_ttyRead; no lock.
    char m_tty[kTtySize] = {};
    std::atomic<int> m_ttyRead{0};
    std::atomic<int> m_ttyWrite{0};

private:
    // Set by the producer when it posts CM_TTY_BYTES, cleared by the consumer before it drains, so a
    // byte stored while the consumer finishes always gets a message of its own.
    std::atomic<bool> m_ttyPosted{false};
    // Messages posted but not yet run hold a weak reference: once this goes they do nothing.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
