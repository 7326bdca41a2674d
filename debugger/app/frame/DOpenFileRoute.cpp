#include "debugger/app/frame/DOpenFileRoute.h"

#include "debugger/loaders/ProgramFiles.h"
#include "grlib/GrFileDialogSpec.h"
#include "grlib/GrParser.h"
#include "grlib/GrStrings.h"

DOpenFileRoute DOpenFileRoute::For(const std::string& name, const GrFileDialogSpec& loadSpec,
                                   const GrFileDialogSpec& playSpec)
{
    DOpenFileRoute route;
    if (!name.empty() && name.front() == '"') {
        if (name.size() < 2 || name.back() != '"')
            return route;
        // One quoted token (its doubled quotes read as one) is the name; otherwise what lies
        // between the first and the last quote.
        GrParser token(name.c_str());
        route.plain = token.GetQuotedToken();
        if (!token.IsEmpty())
            route.plain = name.substr(1, name.size() - 2);
    } else {
        route.plain = name;
    }
    if (route.plain.empty())
        return route;
    // The command reads the name back whole, whatever quotes and blanks it holds.
    route.quoted = GrQuoted(route.plain);
    route.arguments = route.quoted;
    if (loadSpec.MatchesFilter(route.plain)) {
        route.commandId = StrId::Load;
        if (IsBinaryFileName(route.plain))
            route.arguments += " 0 B";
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
