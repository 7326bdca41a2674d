#pragma once

class DSimPeripheral;

// The simulator as a peripheral sees it. Called with the simulator's lock held, on the worker thread
// or on the user-interface thread.
class DSimPeripheralHost {
public:
    virtual ~DSimPeripheralHost() = default;

    // Notice of a peripheral access to (page, address); the simulator does nothing with it.
    virtual void NoteAccess(unsigned page, unsigned address) { (void)page; (void)address; }

    // One byte of console output for the debugger's Output pane. The host takes every byte: when the
    // output ring is full it holds the byte and pauses the CPU until the ring has room, so nothing is lost.
    virtual void SendTTYByte(char byte) = 0;

    // Makes the peripheral the owner of the Output pane (key input goes to it); null releases the pane.
    // A second peripheral is refused with the message "Only one peripheral can access Output Window".
    virtual void ClaimOutput(DSimPeripheral* peripheral) = 0;
};

// A simulated device that takes over bytes of the memory image through read and write hooks.
class DSimPeripheral {
public:
    explicit DSimPeripheral(DSimPeripheralHost& host) : m_host(host) {}
    virtual ~DSimPeripheral() = default;
    DSimPeripheral(const DSimPeripheral&) = delete;
    DSimPeripheral& operator=(const DSimPeripheral&) = delete;

    // Called once after construction; false means the peripheral cannot work.
    virtual bool Attach() { return true; }
    // Kept for peripherals that answer a query of the host; the simulator does not use it.
    virtual int Query() { return 0; }
    virtual void Reset() {}
    // The byte (0..255) that a read of (page, address) gives.
    virtual int ReadHook(unsigned page, unsigned address) = 0;
    // The byte a read of (page, address) would give, with no effect on the device: the debugger's
    // own reads (memory window, DUMP) show the state without consuming a received byte or moving a
    // status on.
    virtual int PeekHook(unsigned page, unsigned address) = 0;
    virtual void WriteHook(unsigned page, unsigned address, int value) = 0;
    // A key typed in the Output pane while this peripheral owns it.
    virtual void KeyHit(char key) { (void)key; }

protected:
    DSimPeripheralHost& Host() const { return m_host; }

private:
    DSimPeripheralHost& m_host;
};
