#pragma once
#include <fstream>
#include <string>
#include <vector>

#include "grlib/GrParser.h"

// One configuration file offered in a list: the title from its TITLE line (as it stands, with
// the white space after the word) and its file name (name and extension, no folder).
struct GrConfigListEntry {
    std::string title;
    std::string fileName;
};

// The configuration files of one kind, in file-name order, and the one to select (-1: none).
struct GrConfigList {
    std::vector<GrConfigListEntry> entries;
    int selected = -1;

    // The file name of the selected entry; empty when none is selected.
    std::string SelectedFile() const;
};

// Reads a small text configuration file from the "config" folder beside a base folder
// (base + "../config/"), skipping comments. Lines that are empty or begin with ';' are comments;
// a file's first content line is its title line when its first token is exactly "TITLE".
// Line ends may be LF or CR LF.
class GrConfigFile {
public:
    // `baseFolder` with or without its trailing separator ("\" or "/").
    explicit GrConfigFile(const std::string& baseFolder);
    GrConfigFile(const GrConfigFile&) = delete;
    GrConfigFile& operator=(const GrConfigFile&) = delete;

    const std::string& Folder() const { return m_folder; }

    // Opens folder + `name` for reading; false when it cannot be opened.
    bool Open(const std::string& name);
    void Close();
    bool IsOpen() const { return m_file.is_open(); }

    // Reads up to the next content line and sets the parser to it; false at the end of the file
    // (the current line is then empty).
    bool Read();
    const std::string& Line() const { return m_line; }
    GrParser& Parser() { return m_parser; }

    // Lists every file "*.<extension>" (extension compared without regard to ASCII case) of the
    // config folder beside `baseFolder` whose first content line is a title line; files that
    // cannot be read or have no title line are left out. The entry whose file name equals
    // `selectName` exactly is the selected one.
    static GrConfigList FillList(const std::string& baseFolder, const std::string& extension,
                                 const std::string& selectName);

private:
    std::string m_folder;
    std::ifstream m_file;
    std::string m_line;
    GrParser m_parser;
};
