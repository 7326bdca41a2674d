/*
 * Assembles plain text from version stamps, the target's status and the running system, and reads
 * the welcome file. ModuleVersionText makes the block for one binary, and AboutListing joins such
 * blocks around the status and the system line. The assembled texts break lines with CR LF, which
 * ForDisplay reduces to LF.
 */
#include "debugger/app/dialogs/DAboutText.h"

#include <fstream>

#include "debugger/core/DTargetInfo.h"
#include "debugger/target/DModel.h"
#include "grlib/GrErrors.h"
#include "grlib/GrStrings.h"
#include "platform/SystemInfo.h"
#include "platform/VersionStamp.h"

namespace about_text {

namespace {

// Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole string is the
// name.
std::string BaseName(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

// What each of the suite's binaries is.
std::string Description(const std::string& name)
{
    static const struct {
        const char* prefix;
        const char* text;
    } kKnown[] = {
        {"Debrix51", "8051 debugger"},
        {"dbrplay", "Command file player"},
        {"libdebrix_engine", "Debugger engine"},
        {"libdebrix", "Debugger windows"},
        {"libDComSerial", "Serial communications interface"},
        {"DComSerial", "Serial communications interface"},
        {"libplatform", "Platform services"},
    };
    // The first matching prefix wins, so a longer prefix must stand before its own beginning: with
    // "libdebrix" first, libdebrix_engine would be listed as "Debugger windows".
    for (const auto& known : kKnown) {
        if (name.rfind(known.prefix, 0) == 0)
            return known.text;
    }
    return "???";
}

// The stamp carries only the numbers; every binary that has one is this suite's and shares its copyright line.
constexpr const char* kSuiteCopyright = "Copyright (C) 2026 the Debrix developers";

}  // namespace

std::string ModuleVersionText(const std::string& path)
{
    const std::string name = BaseName(path);
    int major = 0;
    int minor = 0;
    int patch = 0;
    if (platform::ReadVersionStamp(path, major, minor, patch) != platform::kVersionStampFound)
        return GrFormat(GrLoadString(2050), {name});
    // The stamp yields three numbers, so the fourth is a fixed 0, and the same four serve as
    // version and product version.
    std::string text = GrFormat(GrLoadString(2048), {name, major, minor, patch, 0, major, minor, patch, 0});
    text += GrFormat("%s - %s\r\n", {name, Description(name)});
    text += GrFormat("%s\r\n\r\n", {kSuiteCopyright});
    return text;
}

std::string ProgramVersionText(const std::string& programPath)
{
    return ModuleVersionText(programPath) + "\r\n";
}

std::string SystemLine(const std::string& toolkitVersion)
{
    const platform::SystemInfo system = platform::RunningSystem();
    return GrFormat("\r\n\r\nRunning on %s version %s (%s), Qt %s.\r\n\r\n",
                    {system.name, system.release, system.machine, toolkitVersion});
}

std::string AboutListing(const Facts& facts)
{
    std::string text = ProgramVersionText(facts.programPath);
    // The status is asked for only while there is a good model; without one the listing goes
    // straight on to the system line.
    if (DModel::GoodModel()) {
        std::string status;
        DModel::TargetInfo().StatusAsString(status);
        text += status;
    }
    text += SystemLine(facts.toolkitVersion);
    for (const std::string& library : facts.libraries)
        text += ModuleVersionText(library);
    if (!facts.pluginPath.empty())
        text += ModuleVersionText(facts.pluginPath);
    return text;
}

std::string WelcomeText(const std::string& programFolder)
{
    // The folder is joined as it stands, so it must end with its separator.
    const std::string path = programFolder + "debrix_setup.txt";
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return GrFormat(GrLoadString(3010), {path});
    std::string text;
    std::string line;
    while (std::getline(in, line)) {
        // The file is read in binary, so a CR LF line end can leave its CR here; unless it goes, a
        // blank line would not count as empty.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            text += "\r\n\r\n";
        else
            text += line + " ";
    }
    return text;
}

std::string ForDisplay(const std::string& text)
{
    std::string shown;
    shown.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Only a CR directly before an LF is dropped: "a\r\nb\r" becomes "a\nb\r".
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        shown += text[i];
    }
    return shown;
}

}  // namespace about_text
