#include "grlib/GrCommand.h"

#include "grlib/GrAscii.h"
#include "grlib/GrErrors.h"
#include "grlib/GrStrings.h"

#include <cstring>

namespace {

// An empty name (a command without a short name) matches no word.
bool EqualsIgnoringCase(const std::string& name, const char* word)
{
    return !name.empty() && GrEqualNoCase(name, word);
}

constexpr size_t kGrowthStep = 50;

}  // namespace

void GrCommand::Initialize(int nameId, int shortNameId, GrCommandHandler handler, bool flag)
{
    m_nameId = nameId;
    m_name = nameId != 0 ? GrLoadString(nameId) : std::string();
    m_shortName = shortNameId != 0 ? GrLoadString(shortNameId) : std::string();
    m_handler = handler;
    m_flag = flag;
}

bool GrCommand::Matches(const char* word) const
{
    return word && (EqualsIgnoringCase(m_name, word) || EqualsIgnoringCase(m_shortName, word));
}

int GrCommand::Call(DCommandContext& frame) const
{
    return m_handler ? m_handler(frame) : GrError::UnknownCommand;
}

GrCommandTable::GrCommandTable()
{
    m_commands.reserve(kGrowthStep);
}

bool GrCommandTable::Add(const GrCommand& command, bool atFront)
{
    if (atFront) {
        m_commands.insert(m_commands.begin(), command);
        Reindex();
    } else {
        m_commands.push_back(command);
        IndexFrom(m_commands.size() - 1);
    }
    return true;
}

void GrCommandTable::IndexFrom(size_t first)
{
    // emplace keeps an existing key: the earlier command stays the one found.
    for (size_t i = first; i < m_commands.size(); ++i) {
        for (const std::string* name : {&m_commands[i].Name(), &m_commands[i].ShortName()}) {
            if (!name->empty())
                m_index.emplace(GrAsciiUpperCopy(*name), static_cast<int>(i));
        }
    }
}

void GrCommandTable::Reindex()
{
    m_index.clear();
    IndexFrom(0);
}

bool GrCommandTable::Add(const GrCommandDescription* rows)
{
    for (const GrCommandDescription* row = rows; row && row->nameId != 0; ++row) {
        GrCommand command;
        command.Initialize(row->nameId, row->shortNameId, row->handler, row->flag);
        Add(command, row->atFront);
    }
    return true;
}

int GrCommandTable::Find(const char* word) const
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

int GrCommandTable::FindId(int nameId) const
{
    for (size_t i = 0; i < m_commands.size(); ++i)
        if (m_commands[i].HasId(nameId))
            return static_cast<int>(i);
    return -1;
}

int GrCommandTable::Invoke(int index, DCommandContext& frame) const
{
    if (index < 0 || index >= Count())
        return GrError::UnknownCommand;
    return m_commands[static_cast<size_t>(index)].Call(frame);
}
