#include "grlib/GrCommand.h"

#include "grlib/GrAscii.h"
#include "grlib/GrStrings.h"

#include <cstring>

namespace {

// An empty name (a command without a short name) matches no word.
bool EqualsIgnoringCase(const std::string& name, const char* word)
{
    return !name.empty() && GrEqualNoCase(name, word);
}

}  // namespace

void GrCommandName::InitializeNames(int nameId, int shortNameId, bool flag)
{
    m_nameId = nameId;
    m_name = nameId != 0 ? GrLoadString(nameId) : std::string();
    m_shortName = shortNameId != 0 ? GrLoadString(shortNameId) : std::string();
    m_flag = flag;
}

bool GrCommandName::Matches(const char* word) const
{
    return word && (EqualsIgnoringCase(m_name, word) || EqualsIgnoringCase(m_shortName, word));
}

void GrCommandIndex::Add(const GrCommandName& command, int index)
{
    // emplace keeps an existing key: the earlier command stays the one found.
    for (const std::string* name : {&command.Name(), &command.ShortName()}) {
        if (!name->empty())
            m_index.emplace(GrAsciiUpperCopy(*name), index);
    }
}

int GrCommandIndex::Find(const char* word) const
{
    if (!word || *word == '\0')
        return -1;
    // Command names are short: a longer word is folded on the heap, the rest on the stack.
    const size_t length = std::strlen(word);
    char buffer[32];
    std::string longKey;
    std::string_view key;
    if (length <= sizeof buffer) {
        for (size_t i = 0; i < length; ++i)
            buffer[i] = GrAsciiUpper(word[i]);
        key = std::string_view(buffer, length);
    } else {
        longKey = GrAsciiUpperCopy(std::string_view(word, length));
        key = longKey;
    }
    const auto found = m_index.find(key);
    return found == m_index.end() ? -1 : found->second;
}
