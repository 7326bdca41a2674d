// Lexer files as both programs read them: any bytes load without a crash, a hang or growing
// memory, whatever counts they hold; what Vardel loaded it can save, and the saved file loads
// back with the same sections (but those without words, which a save writes with count 0).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzFiles.h"
#include "syntaxdef/LexFile.h"
#include "syntaxdef/LexSettings.h"
#include "syntaxdef/SectionModel.h"
#include "workbench/IdeLexer.h"

namespace {

std::vector<std::string> SectionsWithWords()
{
    std::vector<std::string> names;
    ListSections(names);
    std::erase_if(names, [](const std::string& name) { return ListSectionEntries(name).empty(); });
    return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    WriteFuzzFile("l.ini", data, size);
    ResetIdeLexer();
    ReadLexerSections("l.ini", 0, "MAIN");

    ClearSectionModel();
    ResetLexSettings();
    if (!LoadLexFile("l.ini", 0, "MAIN"))
        return 0;
    const std::vector<std::string> loaded = SectionsWithWords();
    if (!SaveLexFile("s.ini", 0, "MAIN"))
        FuzzFailure("a loaded definition does not save");
    ClearSectionModel();
    const int reloaded = LoadLexFile("s.ini", 0, "MAIN");
    if (!loaded.empty() && !reloaded)
        FuzzFailure("a saved definition does not load");
    if (SectionsWithWords() != loaded)
        FuzzFailure("the sections differ after a save and a load");
    return 0;
}
