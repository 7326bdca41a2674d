#include "grlib/GrErrors.h"

#include "grlib/GrStrings.h"

#include <charconv>
#include <limits>
#include <optional>

namespace {

// Replaces every occurrence of `marker` in `text` by `value`; the value is not scanned again.
std::string ReplaceAll(std::string_view text, std::string_view marker, std::string_view value)
{
    std::string out;
    size_t from = 0;
    for (size_t at = text.find(marker); at != std::string_view::npos; at = text.find(marker, from)) {
        out.append(text, from, at - from);
        out.append(value);
        from = at + marker.size();
    }
    out.append(text, from);
    return out;
}

}  // namespace

int GrErrorStringId(int code)
{
    if (code >= 0)
        return code;
    // Computed wide: the most negative codes must not wrap round into the table's ids.
    long long id = static_cast<long long>(StrId::ErrorBase) - code;
    return id > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(id);
}

bool GrErrorHasText(int code)
{
    // Strings 3001 and 3002 frame other messages; they are not the texts of -1 and -2.
    if (code == -1 || code == -2)
        return false;
    return GrHasString(GrErrorStringId(code));
}

std::string GrErrorMessage(int code, std::string_view messageArgument)
{
    std::optional<std::string_view> text = GrFindString(GrErrorStringId(code));
    if (text && GrErrorHasText(code))
        return ReplaceAll(*text, "%s", messageArgument);
    char number[16];
    auto result = std::to_chars(number, std::end(number), code);
    return ReplaceAll(*GrFindString(StrId::UnknownErrorNumber), "%i",
                      std::string_view(number, static_cast<size_t>(result.ptr - number)));
}
