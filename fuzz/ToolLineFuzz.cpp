// Tool lines for the shell: any command and parameters expand without a crash or a standstill,
// whatever quotes, substitutions or here-documents they open and never close; a refused line
// comes back empty with its reason; the line never depends on what the values hold (they reach
// the shell only in its environment), the verdict not even on whether they are empty, and the line
// starts with the command as it stands.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzFiles.h"
#include "workbench/ToolLine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The first line is the command, the rest the parameters.
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::size_t lineEnd = bytes.find('\n');
    const std::string_view command = bytes.substr(0, lineEnd == std::string_view::npos ? bytes.size() : lineEnd);
    const std::string_view params = lineEnd == std::string_view::npos ? std::string_view() : bytes.substr(lineEnd + 1);
    // Two sets of values, empty in the same places, that would run something if a shell read them.
    const ToolMacroValues values = {"/app/", "/p'q/", "m\ntouch n", "/a b/$(touch p)/", "x`touch q`\"}", ""};
    const ToolMacroValues others = {"\xa4\\$(>PWN)", "EOF", "-c", "a[$(>PWN)]", "caf\xe9;>PWN", ""};
    std::string line;
    std::string refusal;
    const bool expanded = ExpandToolLineForShell(command, params, values, line, refusal);
    std::string otherLine;
    std::string otherRefusal;
    const bool otherExpanded = ExpandToolLineForShell(command, params, others, otherLine, otherRefusal);
    if (expanded != otherExpanded || line != otherLine || refusal != otherRefusal)
        FuzzFailure("the line or its refusal depends on what the values hold");
    // Empty values leave out text, but never change whether the line runs or why not.
    const ToolMacroValues empty = {"/app/", "", "", "", "", ""};
    std::string emptyLine;
    std::string emptyRefusal;
    if (ExpandToolLineForShell(command, params, empty, emptyLine, emptyRefusal) != expanded ||
        emptyRefusal != refusal)
        FuzzFailure("the verdict depends on whether the values are empty");
    if (!expanded) {
        if (!line.empty() || refusal.empty())
            FuzzFailure("a refused line is not empty, or gives no reason");
        return 0;
    }
    if (line.compare(0, command.size(), command) != 0)
        FuzzFailure("the line does not start with the command as it stands");
    return 0;
}
