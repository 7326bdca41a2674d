/*
 * Finds and reads the small text files in the config folder, giving their content lines one at a
 * time to a parser. Read keeps the current line in m_line and sets m_parser to it, so Line and
 * Parser agree after each call. FillList uses one object just for the folder path, then opens a
 * fresh one per candidate file and reads no further than its first content line.
 */
#include "grlib/GrConfigFile.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "grlib/GrAscii.h"

std::string GrConfigList::SelectedFile() const
{
    // The index is checked at both ends, so -1 and an index left over from a longer list both give
    // an empty name.
    if (selected < 0 || selected >= static_cast<int>(entries.size()))
        return {};
    return entries[static_cast<std::size_t>(selected)].fileName;
}

GrConfigFile::GrConfigFile(const std::string& baseFolder)
    : m_folder(baseFolder)
{
    // Plain concatenation would glue "config" to the last folder name when the separator is missing.
    if (!m_folder.empty() && m_folder.back() != '/' && m_folder.back() != '\\')
        m_folder += '/';
    // The ".." is left for the file system to resolve: "/opt/app" becomes "/opt/app/../config/",
    // and an empty base gives "../config/", relative to the current folder.
    m_folder += "../config/";
    m_parser.Set(m_line.c_str());
}

bool GrConfigFile::Open(const std::string& name)
{
    // Opening a stream that is still open fails, so the previous file has to go first.
    Close();
    m_file.open(m_folder + name, std::ios::in | std::ios::binary);
    return m_file.is_open();
}

void GrConfigFile::Close()
{
    if (m_file.is_open())
        m_file.close();
    m_file.clear();
}

bool GrConfigFile::Read()
{
    m_line.clear();
    std::string line;
    while (m_file.is_open() && std::getline(m_file, line)) {
        // The file is opened in binary mode, so the CR of a CR LF end is still here. It goes
        // before the empty test, otherwise a blank CR LF line would count as content.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == ';')
            continue;
        m_line = line;
        m_parser.Set(m_line.c_str());
        return true;
    }
    m_parser.Set(m_line.c_str());
    return false;
}

GrConfigList GrConfigFile::FillList(const std::string& baseFolder, const std::string& extension,
                                    const std::string& selectName)
{
    GrConfigList list;
    GrConfigFile probe(baseFolder);
    const std::string wantedExtension = '.' + extension;

    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator it(probe.Folder(), error), end; !error && it != end;
         it.increment(error)) {
        if (!it->is_regular_file(error))
            continue;
        const std::filesystem::path& path = it->path();
        if (GrEqualNoCase(path.extension().string(), wantedExtension))
            names.push_back(path.filename().string());
    }
    // Directory order is not defined everywhere; name order keeps lists stable.
    std::sort(names.begin(), names.end());

    for (const std::string& name : names) {
        GrConfigFile file(baseFolder);
        if (!file.Open(name) || !file.Read())
            continue;
        GrParser& parser = file.Parser();
        if (parser.GetToken() != "TITLE")
            continue;
        // Taken before the entry is added, so the size is the index this entry is about to get: 2
        // when two are already listed.
        if (name == selectName)
            list.selected = static_cast<int>(list.entries.size());
        list.entries.push_back({parser.String(), name});
    }
    return list;
}
