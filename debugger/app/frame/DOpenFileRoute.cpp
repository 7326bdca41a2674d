#include "debugger/app/frame/DOpenFileRoute.h"

#include "grlib/GrFileDialogSpec.h"
#include "grlib/GrStrings.h"

DOpenFileRoute DOpenFileRoute::For(const std::string& name, const GrFileDialogSpec& loadSpec,
                                   const GrFileDialogSpec& playSpec)
{
    DOpenFileRoute route;
    if (!name.empty() && name.front() == '"')
        route.plain = name.size() >= 2 && name.back() == '"' ? name.substr(1, name.size() - 2) : std::string();
    else
        route.plain = name;
    if (route.plain.empty())
        return route;
    route.quoted = "\"" + route.plain + "\"";
    if (loadSpec.MatchesFilter(route.plain)) {
        route.commandId = StrId::Load;
    } else if (playSpec.MatchesFilter(route.plain)) {
        route.commandId = StrId::Play;
        const size_t slash = route.plain.find_last_of('/');
        if (slash != std::string::npos)
            route.folder = route.plain.substr(0, slash + 1);
    } else {
        route.commandId = StrId::View;
    }
    return route;
}
