#include "workbench/ToolLine.h"

#include <vector>

#include "workbench/ProjectInfo.h"

namespace {

// Where no value can be quoted safely, in the words of a refusal.
constexpr const char* kInArithmetic = "an arithmetic expansion $(( ))";
constexpr const char* kInAnsiQuotes = "$'...' quotes";
constexpr const char* kInParameterName = "the name of a ${...} expansion";
constexpr const char* kInParameterForm =
    "a ${...} expansion of a form other than ${name:-word}, ${name:=word}, ${name:?word}, ${name:+word}, "
    "${name#word} and ${name%word}";
constexpr const char* kAfterDollar = "right after a $";
constexpr const char* kInDelimiter = "the word that ends a here-document";
constexpr const char* kAfterBackquoteEscape = "backquotes after a backslash that the shell takes out before it reads them";
constexpr const char* kInBackquotedExpansion = "backquotes inside a ${...} expansion in double quotes";
constexpr const char* kAfterHereDocExpansion = "a here-document after a $( ), ${ } or backquote in it";
constexpr const char* kAfterHereDocBackslash = "a here-document, right after a backslash";
constexpr const char* kUnfollowable = "a part of the line whose quoting this program cannot follow";

// The kinds of place the shell can be in while it reads the line.
enum class Kind {
    Code,       // commands: the line itself, "$( )", "( )" or backquotes
    Case,       // a case command, from its subject word to "esac"
    Single,     // '...'
    AnsiC,      // $'...'
    Double,     // "..."
    Parameter,  // ${...}
    Arithmetic, // $(( ))
    Delimiter,  // the word after "<<"
    HereDoc,    // the lines of a here-document
};
enum class Opener { Line, Substitution, Subshell, Backquote };  // what opened a Code frame
enum class CasePhase { Subject, In, Pattern, Body };
enum class ParameterPhase { Name, Colon, Word, Unknown };

// A word's text as far as it is plain: every quoted, escaped or expanded part stands as this byte,
// so a word holding one is never a reserved word or an assignment.
constexpr char kQuotedPart = '\x01';

struct Frame {
    Kind kind = Kind::Code;
    Opener opener = Opener::Line;
    // Code and Case: the word being read, and whether the next word starts a command.
    bool commandStart = true;
    bool inWord = false;
    std::string word;
    bool comment = false;
    CasePhase casePhase = CasePhase::Subject;
    bool patternStart = false;
    // Parameter
    bool quoted = false;  // the "${" stands in double quotes
    ParameterPhase parameterPhase = ParameterPhase::Name;
    bool patternOperator = false;
    bool nameStarted = false;
    // Arithmetic
    int depth = 0;
    // AnsiC and Delimiter: the next character is escaped
    bool escapedNext = false;
    // Delimiter and HereDoc
    std::string delimiter;
    bool delimiterQuoted = false;
    bool stripTabs = false;
    bool delimiterStarted = false;
    char delimiterQuote = 0;
    std::string lineText;
    bool lineHasValue = false;
    bool atLineStart = true;
    // Why no value can be quoted safely anywhere inside this frame; null when it can.
    const char* unsafe = nullptr;
};

struct PendingHereDoc {
    std::string delimiter;
    bool quoted = false;
    bool stripTabs = false;
    std::size_t depth = 0;  // the frames open where "<<" stood
};

std::string DoubleQuoteEscaped(std::string_view value)
{
    std::string text;
    for (char c : value) {
        if (c == '$' || c == '`' || c == '"' || c == '\\')
            text += '\\';
        text += c;
    }
    return text;
}

// Characters the shell takes as they stand anywhere in an unquoted word that is no command word:
// a value made of these alone needs no quotes, so ordinary paths read as they always have.
bool NeedsNoQuotes(std::string_view value)
{
    for (char c : value) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                           c == '.' || c == '_' || c == '-' || c == '+' || c == ':' || c == '@' || c == '%';
        if (!plain)
            return false;
    }
    return true;
}

bool IsNameChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool IsSpecialParameter(char c)
{
    return c == '@' || c == '*' || c == '#' || c == '?' || c == '-' || c == '$' || c == '!' || (c >= '0' && c <= '9');
}

bool IsAssignment(const std::string& word)
{
    const std::size_t equals = word.find('=');
    if (equals == std::string::npos || equals == 0 || (word[0] >= '0' && word[0] <= '9'))
        return false;
    for (std::size_t i = 0; i < equals; ++i)
        if (!IsNameChar(word[i]))
            return false;
    return true;
}

// Reserved words after which the next word still starts a command.
bool KeepsCommandStart(const std::string& word)
{
    for (const char* reserved : {"if", "then", "else", "elif", "while", "until", "do", "!", "{", "time"})
        if (word == reserved)
            return true;
    return false;
}

// The shell's reading of a tool line, followed character by character, so that each value can be
// written for the place it lands in. Values that Insert() writes leave the reading as they found it.
class ShellLine {
public:
    ShellLine() { m_frames.push_back(Frame{}); }

    // Follows the line's own text at `at`; returns how many characters it took (at least one). It
    // never takes a "%" beyond the first character, so a macro is always seen where it starts.
    std::size_t Follow(std::string_view text, std::size_t at)
    {
        const char c = text[at];
        const char next = at + 1 < text.size() ? text[at + 1] : '\0';
        const char afterNext = at + 2 < text.size() ? text[at + 2] : '\0';
        m_afterDollar = false;
        NoteBackquoteEscape(c, next);
        std::size_t taken = 0;
        // A step that ends a frame without taking the character leaves it to the frame below.
        while ((taken = Step(c, next, afterNext)) == 0) {
        }
        m_lastChar = c;
        return taken;
    }

    // Writes `value` (the value of macro `name`) for the place the line has reached into `out`;
    // false, with Refusal() set, where it cannot be written safely.
    bool Insert(std::string_view name, std::string_view value, std::string& out)
    {
        out.clear();
        m_lastName = name;
        if (const char* where = UnsafePlace(); where != nullptr)
            return Refuse(name, where);
        Frame& top = m_frames.back();
        const bool escaped = m_escaped;
        m_escaped = false;
        m_lastChar = kQuotedPart;
        switch (top.kind) {
        case Kind::Code:
        case Kind::Case:
            if (top.comment) {
                // A comment ends at a line end: one inside the value would end it early.
                out = value;
                for (char& c : out)
                    if (c == '\n')
                        c = ' ';
                return true;
            }
            break;
        case Kind::HereDoc:
            return InsertInHereDoc(name, value, escaped, out);
        case Kind::Parameter:
            if (top.parameterPhase != ParameterPhase::Word)
                return Refuse(name, top.parameterPhase == ParameterPhase::Name ? kInParameterName : kInParameterForm);
            break;
        case Kind::AnsiC:
            return Refuse(name, kInAnsiQuotes);
        case Kind::Delimiter:
            return Refuse(name, kInDelimiter);
        case Kind::Arithmetic:
            return Refuse(name, kInArithmetic);
        case Kind::Single:
        case Kind::Double:
            break;
        }
        if (value.empty()) {
            m_escaped = escaped;  // the line's "\" then takes what follows in the line
            return true;
        }
        if (top.kind == Kind::Code || top.kind == Kind::Case) {
            top.inWord = true;
            top.word += kQuotedPart;
        }
        std::string text = Quoted(top, value);
        if (escaped) {
            // The line's "\" takes the first character written here. A line end it would drop
            // (a continued line), so one goes first; any other first character stands for
            // itself escaped or not.
            text = value.front() == '\n' ? "\n" + text : value.front() + Quoted(top, value.substr(1));
        }
        out = EscapedForBackquotes(text);
        return true;
    }

    // The end of the line: false when a value made the last line of a here-document its end.
    bool Finish()
    {
        const Frame& top = m_frames.back();
        if (top.kind == Kind::HereDoc && top.lineHasValue && top.lineText == top.delimiter)
            return RefuseEndingHereDoc();
        return true;
    }

    // A value written earlier has ended a here-document: the line must not run.
    bool ValueEndedHereDoc() const { return m_valueEndedHereDoc; }
    const std::string& Refusal() const { return m_refusal; }

private:
    Frame& Top() { return m_frames.back(); }

    void Push(Frame frame) { m_frames.push_back(std::move(frame)); }

    // Opens a frame of `kind` with nothing more to set.
    void Open(Kind kind)
    {
        Frame frame;
        frame.kind = kind;
        Push(std::move(frame));
    }

    Frame CodeFrame(Opener opener) const
    {
        Frame frame;
        frame.kind = Kind::Code;
        frame.opener = opener;
        return frame;
    }

    void Pop()
    {
        if (m_frames.size() > 1)
            m_frames.pop_back();
    }

    void Lose(const char* why)
    {
        if (m_lost == nullptr)
            m_lost = why;
    }

    bool BackquoteOpen() const
    {
        for (const Frame& frame : m_frames)
            if (frame.kind == Kind::Code && frame.opener == Opener::Backquote)
                return true;
        return false;
    }

    // True when the innermost place is read as in double quotes.
    bool InDoubleQuotes() const
    {
        const Frame& top = m_frames.back();
        return top.kind == Kind::Double || (top.kind == Kind::Parameter && top.quoted);
    }

    // Inside backquotes the shell first takes the "\" out of "\\", "\`", "\$" (and "\"" in
    // double quotes), and only then reads the command: the line's own text then means something
    // else than it shows, and no value written inside can be trusted.
    void NoteBackquoteEscape(char c, char next)
    {
        if (c != '\\' || m_frames.back().kind == Kind::HereDoc)
            return;
        for (std::size_t level = m_frames.size(); level-- > 0;) {
            Frame& frame = m_frames[level];
            if (frame.kind != Kind::Code || frame.opener != Opener::Backquote)
                continue;
            const bool inDouble = level > 0 && m_frames[level - 1].kind == Kind::Double;
            if (next == '\\' || next == '`' || next == '$' || (inDouble && next == '"'))
                frame.unsafe = kAfterBackquoteEscape;
        }
    }

    const char* UnsafePlace() const
    {
        if (m_lost != nullptr)
            return m_lost;
        for (const Frame& frame : m_frames) {
            if (frame.kind == Kind::Arithmetic)
                return kInArithmetic;
            if (frame.unsafe != nullptr)
                return frame.unsafe;
        }
        if (m_afterDollar)
            return kAfterDollar;
        return nullptr;
    }

    bool Refuse(std::string_view name, const char* where)
    {
        m_refusal = std::string(name) + " stands in " + where + ", where no value can be quoted safely for the shell";
        return false;
    }

    // The last value written made a line of a here-document its end.
    bool RefuseEndingHereDoc()
    {
        m_refusal = "the value of " + m_lastName + " would end the here-document it stands in";
        m_valueEndedHereDoc = true;
        return false;
    }

    std::string Quoted(const Frame& top, std::string_view value) const
    {
        if (value.empty())
            return "";
        switch (top.kind) {
        case Kind::Single: {
            const std::string text = ShellSingleQuoted(value);
            return text.substr(1, text.size() - 2);  // the line's own quotes stand around it
        }
        case Kind::Double:
            return DoubleQuoteEscaped(value);
        case Kind::Parameter:
            // In double quotes the word of "${name:-word}" takes quotes of its own, and inside
            // them a "}" ends nothing; outside, single quotes do the same.
            return top.quoted ? "\"" + DoubleQuoteEscaped(value) + "\"" : ShellSingleQuoted(value);
        case Kind::Code:
        case Kind::Case: {
            // A command word, a reserved word, a case pattern or a "~" prefix would make the shell
            // read a bare value as more than data.
            const bool mayStandBare = top.kind == Kind::Code || top.casePhase == CasePhase::Body;
            if (mayStandBare && !top.commandStart && m_lastChar != '~' && NeedsNoQuotes(value))
                return std::string(value);
            return ShellSingleQuoted(value);
        }
        default:
            return ShellSingleQuoted(value);
        }
    }

    // Inside backquotes the shell removes one level of "\" before "\\", "`" and "$" (and before
    // "\"" when the backquotes stand in double quotes) before it reads the command.
    std::string EscapedForBackquotes(std::string text) const
    {
        for (std::size_t level = m_frames.size(); level-- > 0;) {
            const Frame& frame = m_frames[level];
            if (frame.kind != Kind::Code || frame.opener != Opener::Backquote)
                continue;
            const bool inDouble = level > 0 && m_frames[level - 1].kind == Kind::Double;
            std::string escaped;
            for (char c : text) {
                if (c == '\\' || c == '`' || c == '$' || (inDouble && c == '"'))
                    escaped += '\\';
                escaped += c;
            }
            text = std::move(escaped);
        }
        return text;
    }

    bool InsertInHereDoc(std::string_view name, std::string_view value, bool escaped, std::string& out)
    {
        Frame& top = Top();
        if (value.find('\n') != std::string_view::npos) {
            m_refusal = "the value of " + std::string(name) + " holds a line end, which would change the here-document it stands in";
            return false;
        }
        if (escaped)
            return Refuse(name, kAfterHereDocBackslash);
        if (value.empty())
            return true;
        // "<<-" takes the tabs at the start of each line away.
        if (top.stripTabs && top.atLineStart && value.front() == '\t') {
            m_refusal = "the value of " + std::string(name) + " starts with a tab, which the here-document it stands in takes away";
            return false;
        }
        if (top.delimiterQuoted) {
            out = value;
        } else {
            for (char c : value) {
                if (c == '$' || c == '`' || c == '\\')
                    out += '\\';
                out += c;
            }
        }
        top.lineText += out;
        top.lineHasValue = true;
        top.atLineStart = false;
        return true;
    }

    // One step of the reading in the innermost frame; 0 when it ended that frame without taking `c`.
    std::size_t Step(char c, char next, char afterNext)
    {
        // A backquote ends the innermost backquotes, whatever stands between: the shell finds their
        // end before it reads what is inside.
        if (c == '`' && !m_escaped && Top().kind != Kind::HereDoc && BackquoteOpen()) {
            Frame& top = Top();
            if (top.kind != Kind::Code || top.opener != Opener::Backquote) {
                Lose(kUnfollowable);
                return 1;
            }
            top.comment = false;
            EndWord();
            Pop();
            return 1;
        }
        switch (Top().kind) {
        case Kind::Code:
        case Kind::Case:
            return StepCode(c, next, afterNext);
        case Kind::Single:
            if (c == '\'')
                Pop();
            return 1;
        case Kind::AnsiC:
            return StepAnsiC(c);
        case Kind::Double:
            return StepDouble(c, next, afterNext);
        case Kind::Parameter:
            return StepParameter(c, next, afterNext);
        case Kind::Arithmetic:
            return StepArithmetic(c, next, afterNext);
        case Kind::Delimiter:
            return StepDelimiter(c, next);
        case Kind::HereDoc:
            return StepHereDoc(c, next);
        }
        return 1;
    }

    // Marks the word being read in a Code or Case frame as holding a quoted or expanded part.
    void QuotedPartOfWord()
    {
        Frame& top = Top();
        if (top.kind == Kind::Code || top.kind == Kind::Case) {
            top.inWord = true;
            top.word += kQuotedPart;
        }
    }

    // "`" where no backquotes are open (Step ends open ones): opens new ones.
    std::size_t Backquote()
    {
        const Frame& top = Top();
        const bool inQuotedParameter = top.kind == Kind::Parameter && top.quoted;
        QuotedPartOfWord();
        Frame frame = CodeFrame(Opener::Backquote);
        // Shells differ in what "\"" means in backquotes inside such an expansion.
        if (inQuotedParameter)
            frame.unsafe = kInBackquotedExpansion;
        Push(std::move(frame));
        return 1;
    }

    // "$" and what may follow it.
    std::size_t Dollar(char next, char afterNext)
    {
        const bool unquoted = !InDoubleQuotes() && Top().kind != Kind::Arithmetic;
        QuotedPartOfWord();
        if (next == '(' && afterNext == '(') {
            Open(Kind::Arithmetic);
            return 3;
        }
        if (next == '(') {
            Push(CodeFrame(Opener::Substitution));
            return 2;
        }
        if (next == '{') {
            Frame frame;
            frame.kind = Kind::Parameter;
            frame.quoted = InDoubleQuotes();
            Push(std::move(frame));
            return 2;
        }
        if (next == '\'' && unquoted) {
            Open(Kind::AnsiC);
            return 2;
        }
        if (next == '"' && unquoted) {
            Open(Kind::Double);
            return 2;
        }
        m_afterDollar = true;
        return 1;
    }

    std::size_t StepCode(char c, char next, char afterNext)
    {
        Frame& f = Top();
        if (f.comment) {
            if (c != '\n')
                return 1;
            f.comment = false;
            return NewLine();
        }
        if (m_escaped) {
            m_escaped = false;
            if (c != '\n')
                QuotedPartOfWord();  // "\" and a line end are no part of anything
            return 1;
        }
        switch (c) {
        case '\\':
            m_escaped = true;
            return 1;
        case '\'':
        case '"':
            QuotedPartOfWord();
            Open(c == '"' ? Kind::Double : Kind::Single);
            return 1;
        case '`':
            return Backquote();
        case '$':
            return Dollar(next, afterNext);
        case '#':
            if (!f.inWord) {
                f.comment = true;
                return 1;
            }
            f.word += c;
            return 1;
        case ' ':
        case '\t':
            EndWord();
            return 1;
        case '\n':
            EndWord();
            return NewLine();
        default:
            break;
        }
        if (c == ';' || c == '&' || c == '|' || c == '(' || c == ')' || c == '<' || c == '>') {
            EndWord();
            return Operator(c, next, afterNext);
        }
        f.inWord = true;
        f.word += c;
        return 1;
    }

    // An operator character in a Code or Case frame, the word before it ended.
    std::size_t Operator(char c, char next, char afterNext)
    {
        Frame& f = Top();
        const bool inPatterns = f.kind == Kind::Case && f.casePhase == CasePhase::Pattern;
        switch (c) {
        case ';':
            if (next == ';') {
                if (f.kind == Kind::Case && f.casePhase == CasePhase::Body) {
                    f.casePhase = CasePhase::Pattern;
                    f.patternStart = true;
                } else {
                    Lose(kUnfollowable);
                }
                return 2;
            }
            f.commandStart = true;
            return 1;
        case '&':
            f.commandStart = true;
            return 1;
        case '|':
            if (inPatterns)
                f.patternStart = true;
            else
                f.commandStart = true;
            return 1;
        case '(':
            if (inPatterns && f.patternStart)
                return 1;  // the optional "(" before a pattern
            if (f.kind == Kind::Case && f.casePhase != CasePhase::Body) {
                Lose(kUnfollowable);
                return 1;
            }
            Push(CodeFrame(Opener::Subshell));
            return 1;
        case ')':
            if (inPatterns) {
                f.casePhase = CasePhase::Body;
                f.commandStart = true;
                return 1;
            }
            if (f.kind == Kind::Code && (f.opener == Opener::Substitution || f.opener == Opener::Subshell)) {
                const bool subshell = f.opener == Opener::Subshell;
                Pop();
                if (subshell)
                    Top().commandStart = false;
                return 1;
            }
            Lose(kUnfollowable);
            return 1;
        case '<':
            if (next == '<') {
                if (afterNext == '<') {
                    Lose(kUnfollowable);  // a here-string of some shells
                    return 3;
                }
                Frame frame;
                frame.kind = Kind::Delimiter;
                frame.stripTabs = afterNext == '-';
                const std::size_t taken = frame.stripTabs ? 3 : 2;
                Push(std::move(frame));
                return taken;
            }
            return next == '&' || next == '>' ? 2 : 1;  // "<&", "<>": a redirection, no command follows
        default:  // '>'
            return next == '&' || next == '|' ? 2 : 1;  // ">&", ">|" likewise
        }
    }

    // The end of the word being read in a Code or Case frame.
    void EndWord()
    {
        Frame& f = Top();
        if (!f.inWord)
            return;
        const std::string word = std::move(f.word);
        f.word.clear();
        f.inWord = false;
        const bool plain = word.find(kQuotedPart) == std::string::npos;
        if (f.kind == Kind::Case) {
            switch (f.casePhase) {
            case CasePhase::Subject:
                f.casePhase = CasePhase::In;
                return;
            case CasePhase::In:
                if (plain && word == "in") {
                    f.casePhase = CasePhase::Pattern;
                    f.patternStart = true;
                } else {
                    Lose(kUnfollowable);
                }
                return;
            case CasePhase::Pattern:
                if (f.patternStart && plain && word == "esac") {
                    Pop();
                    Top().commandStart = false;
                    return;
                }
                f.patternStart = false;
                return;
            case CasePhase::Body:
                if (f.commandStart && plain && word == "esac") {
                    Pop();
                    Top().commandStart = false;
                    return;
                }
                break;
            }
        }
        if (f.commandStart && plain) {
            if (word == "case") {
                f.commandStart = false;
                Open(Kind::Case);
                return;
            }
            if (KeepsCommandStart(word) || IsAssignment(word))
                return;
        }
        f.commandStart = false;
    }

    // A line end in a Code or Case frame: the here-documents of the line begin.
    std::size_t NewLine()
    {
        Frame& f = Top();
        if (f.kind == Kind::Code || f.casePhase == CasePhase::Body)
            f.commandStart = true;
        if (m_pending.empty())
            return 1;
        for (const PendingHereDoc& pending : m_pending) {
            if (pending.depth != m_frames.size() || BackquoteOpen()) {
                Lose(kUnfollowable);
                m_pending.clear();
                return 1;
            }
        }
        // The first here-document of the line is read first: it goes on top.
        for (auto pending = m_pending.rbegin(); pending != m_pending.rend(); ++pending) {
            Frame frame;
            frame.kind = Kind::HereDoc;
            frame.delimiter = pending->delimiter;
            frame.delimiterQuoted = pending->quoted;
            frame.stripTabs = pending->stripTabs;
            Push(std::move(frame));
        }
        m_pending.clear();
        return 1;
    }

    std::size_t StepAnsiC(char c)
    {
        Frame& f = Top();
        if (f.escapedNext)
            f.escapedNext = false;
        else if (c == '\\')
            f.escapedNext = true;
        else if (c == '\'')
            Pop();
        return 1;
    }

    std::size_t StepDouble(char c, char next, char afterNext)
    {
        if (m_escaped) {
            m_escaped = false;
            return 1;
        }
        switch (c) {
        case '"':
            Pop();
            return 1;
        case '\\':
            m_escaped = true;
            return 1;
        case '`':
            return Backquote();
        case '$':
            return Dollar(next, afterNext);
        default:
            return 1;
        }
    }

    std::size_t StepParameter(char c, char next, char afterNext)
    {
        Frame& f = Top();
        if (f.parameterPhase == ParameterPhase::Name) {
            if (c == '}') {
                Pop();
                return 1;
            }
            if (!f.nameStarted && c == '#' && IsNameChar(next))
                return 1;  // "${#name}", the length
            if (IsNameChar(c) || (!f.nameStarted && IsSpecialParameter(c))) {
                f.nameStarted = true;
                return 1;
            }
            if (f.nameStarted && c == ':') {
                f.parameterPhase = ParameterPhase::Colon;
                return 1;
            }
            if (f.nameStarted && (c == '-' || c == '=' || c == '?' || c == '+')) {
                f.parameterPhase = ParameterPhase::Word;
                return 1;
            }
            if (f.nameStarted && (c == '#' || c == '%')) {
                f.parameterPhase = ParameterPhase::Word;
                f.patternOperator = true;
                return 1;
            }
            f.parameterPhase = ParameterPhase::Unknown;
            f.unsafe = kInParameterForm;
            return 0;
        }
        if (f.parameterPhase == ParameterPhase::Colon) {
            if (c == '-' || c == '=' || c == '?' || c == '+') {
                f.parameterPhase = ParameterPhase::Word;
                return 1;
            }
            f.parameterPhase = ParameterPhase::Unknown;  // a substring, in some shells arithmetic
            f.unsafe = kInParameterForm;
            return 0;
        }
        if (m_escaped) {
            m_escaped = false;
            return 1;
        }
        switch (c) {
        case '}':
            Pop();
            return 1;
        case '\\':
            m_escaped = true;
            return 1;
        case '$':
            return Dollar(next, afterNext);
        case '`':
            return Backquote();
        case '"':
            Open(Kind::Double);
            return 1;
        case '\'':
            // In double quotes a "'" is a quote only in the pattern of "#" and "%".
            if (!f.quoted || f.patternOperator)
                Open(Kind::Single);
            return 1;
        default:
            return 1;
        }
    }

    std::size_t StepArithmetic(char c, char next, char afterNext)
    {
        Frame& f = Top();
        switch (c) {
        case '(':
            ++f.depth;
            return 1;
        case ')':
            if (f.depth > 0) {
                --f.depth;
                return 1;
            }
            if (next == ')') {
                Pop();
                return 2;
            }
            Lose(kUnfollowable);  // "$((" that was a substitution after all
            return 1;
        case '$':
            return Dollar(next, afterNext);
        case '`':
            return Backquote();
        case '"':
        case '\'':
        case '\\':
            Lose(kUnfollowable);
            return 1;
        default:
            return 1;
        }
    }

    std::size_t StepDelimiter(char c, char next)
    {
        static_cast<void>(next);
        Frame& f = Top();
        if (f.escapedNext) {
            f.escapedNext = false;
            f.delimiter += c;
            return 1;
        }
        if (f.delimiterQuote == '\'') {
            if (c == '\'')
                f.delimiterQuote = 0;
            else
                f.delimiter += c;
            return 1;
        }
        if (f.delimiterQuote == '"') {
            if (c == '"')
                f.delimiterQuote = 0;
            else if (c == '\\')
                f.escapedNext = true;
            else
                f.delimiter += c;
            return 1;
        }
        const bool ends = c == ' ' || c == '\t' || c == '\n' || c == ';' || c == '&' || c == '|' || c == '<' ||
                          c == '>' || c == '(' || c == ')';
        if (ends && !f.delimiterStarted && (c == ' ' || c == '\t'))
            return 1;  // blanks before the word
        if (ends) {
            const bool started = f.delimiterStarted;
            PendingHereDoc pending{f.delimiter, f.delimiterQuoted, f.stripTabs, 0};
            Pop();
            pending.depth = m_frames.size();
            if (started)
                m_pending.push_back(std::move(pending));
            else
                Lose(kUnfollowable);
            return 0;
        }
        f.delimiterStarted = true;
        if (c == '\'' || c == '"') {
            f.delimiterQuoted = true;
            f.delimiterQuote = c;
        } else if (c == '\\') {
            f.delimiterQuoted = true;
            f.escapedNext = true;
        } else {
            f.delimiter += c;
        }
        return 1;
    }

    std::size_t StepHereDoc(char c, char next)
    {
        Frame& f = Top();
        if (f.atLineStart && f.stripTabs && c == '\t')
            return 1;
        f.atLineStart = false;
        if (c == '\n') {
            m_escaped = false;
            if (f.lineText == f.delimiter) {
                if (f.lineHasValue)
                    RefuseEndingHereDoc();
                Pop();
                if (Top().kind != Kind::HereDoc)
                    Top().commandStart = true;
                return 1;
            }
            f.lineText.clear();
            f.lineHasValue = false;
            f.atLineStart = true;
            return 1;
        }
        f.lineText += c;
        if (f.delimiterQuoted)
            return 1;
        if (m_escaped) {
            m_escaped = false;
            return 1;
        }
        if (c == '\\') {
            if (next == '\n')
                Lose(kUnfollowable);  // a continued line in a here-document
            m_escaped = true;
        } else if (c == '`' || (c == '$' && (next == '(' || next == '{'))) {
            f.unsafe = kAfterHereDocExpansion;
        } else if (c == '$') {
            m_afterDollar = true;
        }
        return 1;
    }

    std::vector<Frame> m_frames;
    std::vector<PendingHereDoc> m_pending;
    bool m_escaped = false;      // the last character was a "\" that escapes the next
    bool m_afterDollar = false;  // the last character was a "$" that a name would follow
    char m_lastChar = 0;
    const char* m_lost = nullptr;  // why the reading can no longer be trusted
    bool m_valueEndedHereDoc = false;
    std::string m_lastName;  // of the last macro written
    std::string m_refusal;
};

// The macro that starts `text`: its index in ToolMacroNames, or ToolMacroNames.size().
std::size_t MacroAt(std::string_view text)
{
    std::size_t macro = 0;
    while (macro < ToolMacroNames.size() && !text.starts_with(ToolMacroNames[macro]))
        ++macro;
    return macro;
}

}  // namespace

std::string ShellSingleQuoted(std::string_view value)
{
    std::string text = "'";
    for (char c : value) {
        if (c == '\'')
            text += "'\\''";
        else
            text += c;
    }
    text += '\'';
    return text;
}

std::string ExpandMacroText(std::string_view params, const ToolMacroValues& values)
{
    static_assert(std::tuple_size_v<ToolMacroValues> == ToolMacroNames.size());
    std::string result;
    for (std::size_t at = 0; at < params.size();) {
        const std::size_t macro = params[at] == '%' ? MacroAt(params.substr(at)) : ToolMacroNames.size();
        if (macro == ToolMacroNames.size()) {
            result += params[at++];
            continue;
        }
        result += values[macro];
        at += std::string_view(ToolMacroNames[macro]).size();
    }
    return result;
}

bool ExpandToolLineForShell(std::string_view command, std::string_view params, const ToolMacroValues& values,
                            std::string& line, std::string& refusal)
{
    ShellLine shell;
    // The command is no part of the expansion, but it sets where the parameters begin.
    line = std::string(command) + " ";
    for (std::size_t at = 0; at < line.size();)
        at += shell.Follow(line, at);
    for (std::size_t at = 0; at < params.size();) {
        const std::size_t macro = params[at] == '%' ? MacroAt(params.substr(at)) : ToolMacroNames.size();
        if (macro < ToolMacroNames.size()) {
            std::string text;
            if (!shell.Insert(ToolMacroNames[macro], values[macro], text)) {
                refusal = shell.Refusal();
                line.clear();
                return false;
            }
            line += text;
            at += std::string_view(ToolMacroNames[macro]).size();
            continue;
        }
        const std::size_t taken = shell.Follow(params, at);
        line += params.substr(at, taken);
        at += taken;
        if (shell.ValueEndedHereDoc()) {
            refusal = shell.Refusal();
            line.clear();
            return false;
        }
    }
    if (!shell.Finish()) {
        refusal = shell.Refusal();
        line.clear();
        return false;
    }
    return true;
}
