#pragma once
// Making, listing and destroying interfaces of plug-in libraries, and the rules that bind the chosen
// one. The plug-ins are small libraries built beside the tests (tests/plugins/).
#include <dlfcn.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "debugger/core/HeadlessFrameUi.h"
#include "debugger/target/DCommBinding.h"
#include "debugger/target/DCommFactory.h"
#include "debugger/target/DFakeComm.h"
#include "debugger/target/DModel.h"
#include "grlib/GrErrors.h"
#include "grlib/GrProfileStore.h"
#include "grlib/GrStrings.h"
#include "platform/DynamicLibrary.h"
#include "platform/VersionStamp.h"

namespace {

const std::string kPluginDir = DEBRIX_TEST_DCOMM_DIR;

// Whether the process holds the library loaded now; asks the loader without loading it.
bool IsLoaded(const std::string& dllName)
{
    void* handle = dlopen((kPluginDir + "/" + dllName).c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle == nullptr)
        return false;
    dlclose(handle);
    return true;
}

// A default interface that notes, when it goes, which interface the model held at that moment.
class RecordingDefaultComm : public DFakeComm {
public:
    RecordingDefaultComm(int type, DComm** modelCommAtDelete) : DFakeComm(type), m_seen(modelCommAtDelete) {}
    ~RecordingDefaultComm() override
    {
        if (m_seen != nullptr && DModel::HasCommInterface())
            *m_seen = &DModel::TargetComm();
    }

private:
    DComm** m_seen;
};

class DCommFactoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GrProfileStore::SetCurrent(&m_profile);
        SetDCommFolder(kPluginDir);
        auto targetInfo = std::make_unique<DTargetInfo>();
        targetInfo->SetProcessorType(kProcessor8051);
        auto registers = std::make_unique<DTargetRegs>(0);
        ASSERT_EQ(registers->Initialize(), 0);
        DModel::Build(std::move(targetInfo), std::make_unique<DDataInfo>(false, "SP", false), std::move(registers));
        SetDefaultDCommMaker([this] {
            return std::make_unique<RecordingDefaultComm>(kProcessor8051, &m_modelCommAtDefaultDelete);
        });
    }
    void TearDown() override
    {
        DModel::Kill();
        SetDefaultDCommMaker(nullptr);
        SetDCommFolder("");
        GrProfileStore::SetCurrent(nullptr);
    }
    DCommMessageSink Messages()
    {
        return [this](const std::string& text) { m_messages.push_back(text); };
    }

    GrMemoryProfileStore m_profile;
    std::vector<std::string> m_messages;
    DComm* m_modelCommAtDefaultDelete = nullptr;
};

}  // namespace
