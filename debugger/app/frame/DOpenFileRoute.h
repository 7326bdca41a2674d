#pragma once
#include <string>

class GrFileDialogSpec;

// How OPEN, a dropped file, the command line's file or another instance's file is opened: LOAD
// for a program file (the load dialog's filter), PLAY for a command file (after its folder became
// the current folder), VIEW for anything else.
struct DOpenFileRoute {
    // 0 when nothing is to be issued: the name is empty.
    int commandId = 0;
    // The name without quotes, and quoted as the command takes it.
    std::string plain;
    std::string quoted;
    // What the command is issued with: the quoted name; for a binary image (".BIN") LOAD's binary
    // form at offset 0 after it, as LOAD takes no binary file without an offset.
    std::string arguments;
    // PLAY makes this folder current first (empty: none).
    std::string folder;

    // A name that begins with a double quote is quoted only when it also ends with one (and is
    // more than that quote): a lone quote or an unclosed "abc is an empty name.
    static DOpenFileRoute For(const std::string& name, const GrFileDialogSpec& loadSpec,
                              const GrFileDialogSpec& playSpec);
};
