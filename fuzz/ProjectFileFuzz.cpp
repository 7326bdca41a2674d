// Project and tool files: any bytes load without a crash, a hang or growing memory, whatever
// file count they hold; what was loaded saves, and loads back with as many files.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzFiles.h"
#include "workbench/IdeLexer.h"
#include "workbench/ProjectInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The project names its lexer file, which is then read: keep the reading inside the scratch
    // folder, away from devices that never end.
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (bytes.find('/') != std::string_view::npos)
        return 0;
    WriteFuzzFile("p.ide", data, size);
    ResetIdeLexer();
    CProjectInfo project;
    project.LoadProject("p.ide");
    ReadToolDefs("p.ide", "TOOLS", &project, false);
    if (!project.SaveProject("s.ide"))
        FuzzFailure("a loaded project does not save");
    CProjectInfo reloaded;
    reloaded.LoadProject("s.ide");
    if (reloaded.Files().size() != project.Files().size())
        FuzzFailure("the file list differs after a save and a load");
    return 0;
}
