// The plug-in's two C exports: the debugger lists its interfaces with EnumerateDComm3 and makes one
// with MakeDComm2. Everything else of the library stays hidden.
#include <new>

#include "plugins/serial/DSerialComm.h"

#define DCOM_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
constexpr const char* kSerialInterfaceName = "Debrix Serial Protocol";
}

// One interface, whatever the processor type.
DCOM_EXPORT const char* EnumerateDComm3(int index, int processorType)
{
    (void)processorType;
    return index == 0 ? kSerialInterfaceName : nullptr;
}

DCOM_EXPORT DComm* MakeDComm2(int index, int processorType)
{
    if (index != 0)
        return nullptr;
    return new (std::nothrow) DSerialComm(processorType);
}
