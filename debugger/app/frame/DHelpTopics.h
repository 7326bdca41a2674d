#pragma once
#include <cstdint>
#include <functional>
#include <string>

// The debugger's help: HTML pages in a help folder beside the program. A help request names a
// context (a menu command id, a dialog id or a tab id); the topic table maps it to a page and an
// anchor, which a small page made from "template.htm" (its first "%s" replaced by the target)
// forwards to. Requests without a topic open "help.htm".
namespace debrix_help {

// The page and anchor of `context`; only its low 16 bits are compared. False when it has none.
bool GetTopic(uint32_t context, std::string& page, std::string& anchor);

// Every row of the topic table, in order: for checks that each page and anchor exists.
struct TopicRow {
    uint32_t context;
    const char* page;
    const char* anchor;
};
const TopicRow* TopicRows(int& count);

// The help folder for a program in `programFolder` (with a trailing separator): "../Debrix doc/"
// beside it when that holds "help.htm", else "../doc/". With a trailing separator.
std::string HelpFolder(const std::string& programFolder);

// The page to open for `context`: "vector.htm" written from the template, in the help folder or,
// when that cannot be written, in `cacheFolder` (created when missing); "help.htm" when the context
// has no topic or a file fails, after `showError` got the message of the file that failed.
std::string PageFor(uint32_t context, const std::string& helpFolder, const std::string& cacheFolder,
                    const std::function<void(const std::string&)>& showError);

// The folder for a help page written where the help folder is read-only: the user's cache folder.
std::string DefaultCacheFolder();

}  // namespace debrix_help
