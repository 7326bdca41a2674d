#pragma once
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "grlib/GrErrors.h"

// A command table knows nothing of what its commands run on: the program that registers them names
// that type (`Context`, the debugger's command context) and this layer only passes it through.

template <typename Context>
using GrCommandHandlerOf = int (*)(Context& context);

// The row of a static command table; a row whose name id is 0 ends the table.
template <typename Context>
struct GrCommandDescriptionOf {
    int nameId;
    int shortNameId;  // 0: no short name
    GrCommandHandlerOf<Context> handler;
    bool flag;        // handed to GrCommand::Initialize
    bool atFront;     // handed to GrCommandTable::Add
};

// What a command is without its handler: the name and the short name from the string table, and
// the flag. A value type.
class GrCommandName {
public:
    // Loads the name and the short name from the string table (a missing string or id 0 leaves the
    // text empty) and keeps the flag.
    void InitializeNames(int nameId, int shortNameId, bool flag);

    // True when `word` equals the name or the short name, ASCII case folded. An empty name or short
    // name never matches, so an empty word finds nothing.
    bool Matches(const char* word) const;
    bool HasId(int nameId) const { return m_nameId == nameId; }

    int NameId() const { return m_nameId; }
    const std::string& Name() const { return m_name; }
    const std::string& ShortName() const { return m_shortName; }
    // Stored and copied; no part of the system gives it a meaning yet.
    bool Flag() const { return m_flag; }

private:
    bool m_flag = false;
    int m_nameId = 0;
    std::string m_name;
    std::string m_shortName;
};

// A command: its names and its handler. A value type.
template <typename Context>
class GrCommandOf : public GrCommandName {
public:
    using Handler = GrCommandHandlerOf<Context>;

    // The names as InitializeNames loads them, and the handler.
    void Initialize(int nameId, int shortNameId, Handler handler, bool flag)
    {
        InitializeNames(nameId, shortNameId, flag);
        m_handler = handler;
    }
    // Runs the handler; a command without one gives -19.
    int Call(Context& context) const { return m_handler ? m_handler(context) : GrError::UnknownCommand; }

private:
    Handler m_handler = nullptr;
};

// Upper-cased names -> index of the first command that has the name: a table looks a word up once
// instead of comparing it with every command.
class GrCommandIndex {
public:
    void Clear() { m_index.clear(); }
    // Adds the command at `index` under its names; a name already held keeps its earlier command.
    void Add(const GrCommandName& command, int index);
    // Index of the command whose name or short name is `word` (whole word, ASCII case folded); -1
    // when none, and for a null or empty word.
    int Find(const char* word) const;

private:
    // Looks a folded word up as a string_view: no string is made per lookup.
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    std::unordered_map<std::string, int, KeyHash, std::equal_to<>> m_index;
};

// The commands in registration order; lookup returns the first match, so order matters.
template <typename Context>
class GrCommandTableOf {
public:
    using Command = GrCommandOf<Context>;
    using Description = GrCommandDescriptionOf<Context>;

    GrCommandTableOf() { m_commands.reserve(kGrowthStep); }

    // Appends a copy, or with `atFront` inserts it before entry 0 (the earlier entries move back and
    // stay findable, but lose to it in lookup). Always true.
    bool Add(const Command& command, bool atFront)
    {
        if (atFront) {
            m_commands.insert(m_commands.begin(), command);
            m_index.Clear();
            IndexFrom(0);
        } else {
            m_commands.push_back(command);
            IndexFrom(m_commands.size() - 1);
        }
        return true;
    }
    // Registers the rows up to the first whose name id is 0, each with its own at-front flag. Always true.
    bool Add(const Description* rows)
    {
        for (const Description* row = rows; row && row->nameId != 0; ++row) {
            Command command;
            command.Initialize(row->nameId, row->shortNameId, row->handler, row->flag);
            Add(command, row->atFront);
        }
        return true;
    }

    // Index of the first command whose name or short name is `word` (whole word, ASCII case folded);
    // -1 when none, and for a null or empty word.
    int Find(const char* word) const { return m_index.Find(word); }
    // Index of the first command with that name id; -1 when none.
    int FindId(int nameId) const
    {
        for (size_t i = 0; i < m_commands.size(); ++i)
            if (m_commands[i].HasId(nameId))
                return static_cast<int>(i);
        return -1;
    }
    // Runs command `index` with the context. An index that came from no lookup gives -19.
    int Invoke(int index, Context& context) const
    {
        if (index < 0 || index >= Count())
            return GrError::UnknownCommand;
        return m_commands[static_cast<size_t>(index)].Call(context);
    }

    int Count() const { return static_cast<int>(m_commands.size()); }
    // The command at `index` (0 .. Count() - 1).
    const Command& At(int index) const { return m_commands[static_cast<size_t>(index)]; }

private:
    static constexpr size_t kGrowthStep = 50;

    void IndexFrom(size_t first)
    {
        for (size_t i = first; i < m_commands.size(); ++i)
            m_index.Add(m_commands[i], static_cast<int>(i));
    }

    std::vector<Command> m_commands;
    GrCommandIndex m_index;
};
