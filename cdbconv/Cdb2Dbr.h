#pragma once
// The converter program: command line, file names, exit codes.
#include <iosfwd>
#include <string>

// Exit codes of CDB2DBR.
enum Cdb2DbrExit {
    kExitConverted = 0,
    kExitUsageOrInput = 1,   // no argument, the .cdb file cannot be opened, or its name holds a line break
    kExitOutput = 2,         // the .dbr file cannot be created
    kExitBadRecord = 3,      // a record could not be read or written
};

// The argument with its extension (from the last "." of the last path component) replaced by
// extension; a name without one gets it appended. Both "/" and "\" separate folders.
std::string ReplaceExtension(const std::string& path, const char* extension);

// Runs the converter on argv (argv[0] the program); messages and the banner go to out, the error
// reports of files that cannot be opened to err. Returns the exit code.
int RunCdb2Dbr(int argc, const char* const* argv, std::ostream& out, std::ostream& err);
