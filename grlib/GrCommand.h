#pragma once
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// What a command runs on (the debugger's main frame); handlers receive it, this layer only passes it
// through.
class DCommandContext;

// A command handler: runs the command with the frame and returns 0 or a result code (GrErrors.h).
using GrCommandHandler = int (*)(DCommandContext& frame);

// The row of a static command table; a row whose name id is 0 ends the table.
struct GrCommandDescription {
    int nameId;
    int shortNameId;  // 0: no short name
    GrCommandHandler handler;
    bool flag;        // handed to GrCommand::Initialize
    bool atFront;     // handed to GrCommandTable::Add
};

// A command: name and short name from the string table, and its handler. A value type.
class GrCommand {
public:
    GrCommand() = default;

    // Loads the name and the short name from the string table (a missing string or id 0 leaves the
    // text empty) and keeps the handler and the flag.
    void Initialize(int nameId, int shortNameId, GrCommandHandler handler, bool flag);

    // True when `word` equals the name or the short name, ASCII case folded. An empty name or short
    // name never matches, so an empty word finds nothing.
    bool Matches(const char* word) const;
    bool HasId(int nameId) const { return m_nameId == nameId; }
    // Runs the handler; a command without one gives -19.
    int Call(DCommandContext& frame) const;

    int NameId() const { return m_nameId; }
    const std::string& Name() const { return m_name; }
    const std::string& ShortName() const { return m_shortName; }
    GrCommandHandler Handler() const { return m_handler; }
    // Stored and copied; no part of the system gives it a meaning yet.
    bool Flag() const { return m_flag; }

private:
    bool m_flag = false;
    int m_nameId = 0;
    std::string m_name;
    std::string m_shortName;
    GrCommandHandler m_handler = nullptr;
};

// The commands in registration order; lookup returns the first match, so order matters.
class GrCommandTable {
public:
    GrCommandTable();

    // Appends a copy, or with `atFront` inserts it before entry 0 (the earlier entries move back and
    // stay findable, but lose to it in lookup). Always true.
    bool Add(const GrCommand& command, bool atFront);
    // Registers the rows up to the first whose name id is 0, each with its own at-front flag. Always true.
    bool Add(const GrCommandDescription* rows);

    // Index of the first command whose name or short name is `word` (whole word, ASCII case folded);
    // -1 when none, and for a null or empty word.
    int Find(const char* word) const;
    // Index of the first command with that name id; -1 when none.
    int FindId(int nameId) const;
    // Runs command `index` with the frame. An index that came from no lookup gives -19.
    int Invoke(int index, DCommandContext& frame) const;

    int Count() const { return static_cast<int>(m_commands.size()); }
    // The command at `index` (0 .. Count() - 1).
    const GrCommand& At(int index) const { return m_commands[static_cast<size_t>(index)]; }

private:
    void IndexFrom(size_t first);
    void Reindex();

    std::vector<GrCommand> m_commands;
    // Looks a folded word up as a string_view: no string is made per lookup.
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    // Upper-cased name and short name -> index of the first command that has it: Find looks a word up
    // once instead of comparing it with every command.
    std::unordered_map<std::string, int, KeyHash, std::equal_to<>> m_index;
};
