#pragma once
// LOAD and SAVE as commands: the loaders' fixture with a frame that runs the command lines.
#include <memory>

#include "debugger/app/frame/CDebrixApp.h"
#include "debugger/app/frame/CMainFrame.h"
#include "debugger/loaders/tests/LoaderTestSupport.h"

class LoadSaveFixture : public LoaderFixture {
protected:
    std::unique_ptr<CLibraryApp> services;
    std::unique_ptr<CMainFrame> frame;

    void SetUp() override
    {
        LoaderFixture::SetUp();
        services = std::make_unique<CLibraryApp>();
        frame = std::make_unique<CMainFrame>(ui, *services, clock);
    }
    void TearDown() override
    {
        frame.reset();
        services.reset();
        LoaderFixture::TearDown();
    }
    int Run(const std::string& line) { return frame->InterpretCommand(line.c_str()); }
};
