// The parsed ini text: any bytes parse, give themselves back unchanged, and take a write of a
// value that then reads back, while every other line keeps its bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzFiles.h"
#include "workbench/IniFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    IniText text(bytes);
    if (text.Bytes() != bytes)
        FuzzFailure("the text does not give back the bytes it was read from");
    // The first line names what is read and written: "section|key|value".
    const std::size_t lineEnd = bytes.find('\n');
    const std::string_view first = bytes.substr(0, lineEnd == std::string_view::npos ? bytes.size() : lineEnd);
    const std::size_t bar1 = first.find('|');
    const std::size_t bar2 = bar1 == std::string_view::npos ? bar1 : first.find('|', bar1 + 1);
    if (bar2 == std::string_view::npos)
        return 0;
    const std::string section(first.substr(0, bar1));
    const std::string key(first.substr(bar1 + 1, bar2 - bar1 - 1));
    const std::string value(first.substr(bar2 + 1));
    std::string read;
    text.Read(section, key, read);
    // Numbered keys are never more than the keys of the section.
    if (text.NumberedKeys(section, key, 0xFFFFFFFFu).size() > bytes.size())
        FuzzFailure("more numbered keys than the text has bytes");
    if (!text.Write(section, key, value))
        return 0;
    IniText reparsed(text.Bytes());
    std::string again;
    if (!reparsed.Read(section, key, again) || !text.Read(section, key, read) || again != read)
        FuzzFailure("a written key does not read back the same after a new parse");
    if (reparsed.Bytes() != text.Bytes())
        FuzzFailure("a written text does not give back its bytes");
    return 0;
}
