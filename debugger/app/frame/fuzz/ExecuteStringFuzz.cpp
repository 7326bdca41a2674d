// libFuzzer harness for the readers of names and execute strings: any bytes split into groups
// without a crash or a standstill, and any name (the input up to its first NUL) handed over by
// another instance comes back as one OPEN line whose quoted token is exactly that name, and as one
// group with that name as its argument.
// Built and run by scripts/fuzz-execute-string.sh (clang, -fsanitize=fuzzer,address,undefined).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "debugger/app/frame/DStartupCommandLine.h"
#include "grlib/GrExecuteString.h"
#include "grlib/GrParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const std::string& line : ParseExecuteString(text)) {
        GrParser parser(line.c_str());
        parser.GetToken();
        parser.GetQuotedToken();
    }
    const std::string name = text.substr(0, text.find('\0'));
    const std::vector<std::string> lines = ParseExecuteString(OpenExecuteString(name));
    if (lines.size() != 1)
        std::abort();
    GrParser parser(lines[0].c_str());
    if (parser.GetToken() != "open" || parser.GetQuotedToken() != name || !parser.IsEmpty())
        std::abort();
    // The groups Quorbel reads its hand-over from give the name back whole as well.
    const std::vector<GrExecuteGroup> groups = GrParseExecuteString(GrExecuteString("print", name));
    if (groups.size() != 1 || groups[0].command != "print" || groups[0].argument != name || !groups[0].quoted)
        std::abort();
    return 0;
}
