// ferrule's 13 C functions, each forwarding to the one library instance.
#include "board/FerruleTesting.h"
#include "board/ferrule.h"

namespace board {

namespace {
// A function-local static is built on first call, so no other static object can use it too early.
// The slot itself is returned so that RestartLibrary can replace the instance.
std::unique_ptr<Ferrule>& InstanceSlot()
{
    static std::unique_ptr<Ferrule> instance = std::make_unique<Ferrule>();
    return instance;
}
}  // namespace

Ferrule& LibraryInstance()
{
    return *InstanceSlot();
}

void RestartLibrary(platform::ParallelPort* port)
{
    // The old instance is destroyed here, which invalidates references from LibraryInstance and
    // texts from get_LastError.
    InstanceSlot() = std::make_unique<Ferrule>(port);
}

}  // namespace board

using board::LibraryInstance;

extern "C" {

FerruleProgress setCallback(FerruleProgress progress)
{
    return LibraryInstance().SetCallback(progress);
}

int set_delay(unsigned char factor)
{
    return LibraryInstance().SetDelay(factor);
}

unsigned char get_delay(void)
{
    return LibraryInstance().Delay();
}

void reset(void)
{
    LibraryInstance().Reset();
}

unsigned short read_ram(unsigned short n)
{
    return LibraryInstance().ReadRam(n);
}

unsigned short write_ram(void)
{
    return LibraryInstance().WriteRam();
}

unsigned short read_file(const char* name)
{
    return LibraryInstance().ReadFile(name);
}

unsigned short write_file(const char* name)
{
    return LibraryInstance().WriteFile(name);
}

const char* get_version(void)
{
    return "1.01.000";
}

unsigned short get_bufsize(void)
{
    return LibraryInstance().ImageSize();
}

unsigned short get_chsum(void)
{
    return LibraryInstance().Checksum();
}

// The pointer leads into the instance's own buffer, and the next error changes the text behind it.
// Copy the text to compare it later, as a caller of reset must.
const char* get_LastError(void)
{
    return LibraryInstance().LastError();
}

unsigned short set_Port(unsigned char index)
{
    return LibraryInstance().SetPort(index);
}

}  // extern "C"
