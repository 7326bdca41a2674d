#pragma once
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "front51/DSimCore.h"

// Helpers shared by the simulator's tests: a recording client, an Intel-hex reader, and the outside tools
// (sdcc to build programs, s51 to compare against).
namespace sim51test {

// The communications side as the simulator sees it, with a console ring of a chosen size.
class RecordingClient : public DSimCoreClient {
public:
    explicit RecordingClient(std::size_t ringCapacity = 16384) : m_capacity(ringCapacity) {}

    bool IsRunning() const override { return m_running.load(); }
    void PostCommMessage(unsigned kind, long value) override;
    unsigned RunTimeMs() const override { return 0; }
    bool TrySaveTTYByte(char byte) override;
    void ShowMessage(const std::string& text) override;

    void SetRunning(bool running) { m_running.store(running); }
    // Takes every byte now in the ring (the consumer side).
    std::string DrainTTY();
    std::vector<std::pair<unsigned, long>> Messages();
    int CountMessages(unsigned kind);
    std::vector<std::string> ShownMessages();

private:
    std::atomic<bool> m_running{false};
    std::size_t m_capacity;
    std::mutex m_mutex;
    std::string m_ring;   // guarded by m_mutex
    std::vector<std::pair<unsigned, long>> m_messages;
    std::vector<std::string> m_shown;
};

// Bytes of an Intel-hex file by address; false when the file is missing or a record is malformed.
bool ReadIntelHex(const std::string& path, std::map<unsigned, std::uint8_t>& bytes);

bool ToolExists(const char* tool);
// Compiles one C file with `sdcc -mmcs51` and `flags` (a memory model, say) into `outputDir`; the path
// of the .ihx, or "" on failure.
std::string CompileWithSdcc(const std::string& source, const std::string& outputDir, const std::string& flags = "");
// The address of a linker symbol (such as "_finish") from the .map beside an .ihx; -1 when not found.
long MapSymbol(const std::string& ihxPath, const std::string& symbol);
// A fresh temporary folder for one test.
std::string MakeTempFolder(const std::string& name);
// Runs s51 (8052 model) on a command script, with an optional program and UART output file; its stdout.
std::string RunS51(const std::string& script, const std::string& program = "", const std::string& uartOut = "");
std::string ReadFile(const std::string& path);
// s51 prints a marker number before the values a script asks for (`expr` of each), so that nothing
// it printed before them is taken: the numbers on lines of their own after the marker, in order.
constexpr unsigned kS51Marker = 1000001;
std::vector<unsigned> S51NumbersAfterMarker(const std::string& output);

// A program built by sdcc (with `flags`) from tests/data/<name>.c into a fresh folder named after
// `folderName`.
struct SdccProgram {
    std::string folder;
    std::string ihx;    // "" when sdcc failed
    long finish = -1;   // the address of its `finish` function; -1 when the map lacks it
};
SdccProgram BuildSdccProgram(const std::string& name, const std::string& folderName, const std::string& flags = "");

// Where s51 stops a program at `finish`: PC, then ACC, B, PSW, SP, DPL, DPH, the 256 bytes of
// internal RAM, the external RAM bytes asked for, and what the program wrote to the serial line.
// `values` is empty when s51 did not report them all.
struct S51EndState {
    std::vector<unsigned> values;   // PC, the six registers, then internal RAM
    std::vector<unsigned> xdata;    // the bytes at `xdataAddresses`, in order
    std::string uart;
};
// Internal RAM starts cleared, and external RAM too when `clearXram`; at most `instructionLimit` steps
// to each stop. s51 stops at `finish` for the `hit`th time (from 1).
struct S51Run {
    long instructionLimit = 0;
    bool clearXram = false;
    int hit = 1;
    std::vector<unsigned> xdataAddresses;
};
S51EndState RunS51ToFinish(const std::string& ihx, long finish, const S51Run& run);
inline S51EndState RunS51ToFinish(const std::string& ihx, long finish, long instructionLimit, bool clearXram)
{
    return RunS51ToFinish(ihx, finish, S51Run{instructionLimit, clearXram, 1, {}});
}

}  // namespace sim51test
