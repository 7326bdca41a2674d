// A communications plug-in for the loader tests, built as several files that differ by compile
// definitions: TEST_PLUGIN_HAS_MAKE adds MakeDComm2. Its interfaces are memory-only and do nothing.
#include "debugger/target/DComm.h"
#include "debugger/core/DTargetInfo.h"

#define TEST_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

class TestPluginComm : public DComm {
public:
    explicit TestPluginComm(int type) : DComm(type) {}
    std::unique_ptr<DCommSettingsPage> CreateSettingsPage() override { return nullptr; }
    int EndSettingsPage(std::unique_ptr<DCommSettingsPage>& page, int status) override
    {
        page.reset();
        return status;
    }
    int GetTargetStatus(DTargetInfo&) override { return 0; }
    int ReadMemory(const MappedAddress&, uint8_t*, int) override { return 0; }
    int WriteMemory(const MappedAddress&, const uint8_t*, int) override { return 0; }
    int ReadRegisters(uint8_t*, int) override { return 0; }
    int WriteRegisters(const uint8_t*, int) override { return 0; }
    int ReadPort(unsigned, uint8_t*) override { return 0; }
    int WritePort(unsigned, uint8_t) override { return 0; }
};

}  // namespace

// Index 1 has an empty name, which a listing skips; index 3 ends the list.
TEST_PLUGIN_EXPORT const char* EnumerateDComm3(int index, int processorType)
{
    (void)processorType;
    switch (index) {
    case 0:
        return TEST_PLUGIN_NAME " zero";
    case 1:
        return "";
    case 2:
        return TEST_PLUGIN_NAME " two";
    default:
        return nullptr;
    }
}

#ifdef TEST_PLUGIN_HAS_MAKE
// Index 0 makes an interface that reports its processor type as its expected one; every other
// index makes nothing.
TEST_PLUGIN_EXPORT DComm* MakeDComm2(int index, int processorType)
{
    return index == 0 ? new TestPluginComm(processorType) : nullptr;
}
#endif
