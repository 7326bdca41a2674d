#pragma once
#include <string>
#include <vector>

// The texts of the About and Welcome boxes, without their windows.
namespace about_text {

// The version listing of one binary: its version stamp as "%s version %d.%d.%d.%d product version
// %d.%d.%d.%d", then its name and description, then "???" where the binary carries no copyright
// string; or the "not found, or no version information" paragraph.
std::string ModuleVersionText(const std::string& path);

// The program's version text: its version listing and a line break. VERSION prints it, and the
// About listing begins with it.
std::string ProgramVersionText(const std::string& programPath);

// What the About box lists besides the application: the program, the libraries it runs on, the
// plug-in in use (empty: the default interface) and the toolkit's version.
struct Facts {
    std::string programPath;
    std::vector<std::string> libraries;
    std::string pluginPath;
    std::string toolkitVersion;
};

// The running system in one line: its name, release and machine, and the toolkit's version.
std::string SystemLine(const std::string& toolkitVersion);

// The whole listing: the program's version text, the target status, the system line, then the
// libraries, the plug-in in use and the toolkit's libraries.
std::string AboutListing(const Facts& facts);

// The Welcome text from `programFolder` + "debrix_setup.txt": an empty line is a paragraph break,
// every other line is followed by one blank so the lines of a paragraph flow together (LF or CR LF
// line ends). When the file cannot be opened, the text of -10 with its full path.
std::string WelcomeText(const std::string& programFolder);

// "\r\n" as the edit boxes show it ("\n").
std::string ForDisplay(const std::string& text);

}  // namespace about_text
