#include "workbench/ToolLine.h"

#include <initializer_list>
#include <set>

#include "workbench/ProjectInfo.h"

namespace {

// Where a macro is refused, in the words of a refusal: the macro's name, " stands ", and one of these.
constexpr const char* kInArithmetic =
    "in arithmetic ($(( )), $[ ], (( )) or let), which the shell evaluates, running any $( ) a value holds";
constexpr const char* kInSubscript =
    "in an array subscript, which bash evaluates as arithmetic, running any $( ) a value holds";
constexpr const char* kInTest = "in a [[ ]] that compares numbers or tests -v, whose operands bash evaluates as "
                                "arithmetic, running any $( ) a value holds";
constexpr const char* kInVariableName =
    "where bash takes it as a variable's name (read, unset, printf -v, declare, test -v and their kin) and "
    "evaluates a subscript in it as arithmetic, running any $( ) a value holds";
constexpr const char* kInDeclaration =
    "in the arguments of declare, typeset, local or readonly (or of export -a), which bash reads as an array's "
    "assignment when the variable is an array, running any $( ) a value holds";
constexpr const char* kInEval = "in the arguments of eval, which the shell reads as commands";
constexpr const char* kInShellScript = "in the script of a shell's -c, which that shell reads as commands (pass the "
                                       "value as a parameter after the script: sh -c '... \"$1\"' sh %Title)";
constexpr const char* kInShellOptions =
    "among the options of a shell it starts, where a value could make that shell read a word as commands";
constexpr const char* kInShellInput = "in a here-document that a shell reads as commands";
constexpr const char* kInCommandName = "where the command to run is named, so that a value would choose what runs";
constexpr const char* kAfterDollar = "right after a $, where it would become a parameter's name";
constexpr const char* kAfterDollarName = "right after $NAME, where it would run into that name";
constexpr const char* kInParameterName = "in the name of a ${...} expansion";
constexpr const char* kInParameterForm =
    "in a ${...} expansion of a form other than ${name-word}, ${name=word}, ${name?word}, ${name+word} (with or "
    "without :), ${name#word} and ${name%word}";
constexpr const char* kInAnsiQuotes = "in $'...' quotes, which shells read differently";
constexpr const char* kInDelimiter = "in the word that ends a here-document, which is never expanded";
constexpr const char* kInQuotedHereDoc = "in a here-document whose end word is quoted, in which nothing is expanded";
constexpr const char* kAfterHereDocExpansion = "in a here-document after a $( ), ${ } or backquote in it";
constexpr const char* kInEscapedBackquotes =
    "in backquotes whose text holds a backslash that the shell takes out before it reads them";
constexpr const char* kInQuotedBackquotes = "in backquotes inside a ${...} expansion in double quotes";
constexpr const char* kInContinuedLine =
    "in a line with a backslash before a line end, which joins the line's text into forms read differently";
constexpr const char* kInMultiByteText =
    "in a line whose text has a byte of a multi-byte character before \\, `, |, {, }, [ or ], which some locales "
    "read as one character";
constexpr const char* kUnfollowable = "in a line whose reading this program cannot follow";

// The kinds of place the shell can be in while it reads the line.
enum class Kind {
    Code,        // commands: the line itself, "$( )", "( )" or backquotes
    Case,        // a case command, from its subject word to "esac"
    Single,      // '...'
    AnsiC,       // $'...'
    Double,      // "..."
    Parameter,   // ${...}
    Arithmetic,  // $(( )), $[ ], (( ))
    Delimiter,   // the word after "<<"
    HereDoc,     // the lines of a here-document
};
enum class Opener { Line, Substitution, Subshell, Backquote };  // what opened a Code frame
enum class CasePhase { Subject, In, Pattern, Body };
enum class ParameterPhase { Name, Colon, Word, Unknown };
enum class CommandKind { Plain, Eval, Let, Shell, Test, Bracket, Names, Declare, Printf };

// In a word's plain text: a quoted, escaped or expanded character, so that the word is never a
// reserved word or an assignment.
constexpr char kQuotedPart = '\x01';
// In a word's text after quote removal: a character that an expansion gives, and one that a value gives.
constexpr char kExpansionPart = '\x02';
constexpr char kValuePart = '\x03';

// The simple command being read in a Code frame or the body of a case.
struct Command {
    std::size_t id = 0;
    bool nameRead = false;     // its name has been read: the words now are its arguments
    bool prefixOptions = false;  // after exec, command, env ...: their options and env's assignments
    bool optionValue = false;    // the next word is the value of such an option ("exec -a name")
    CommandKind kind = CommandKind::Plain;
    std::size_t arguments = 0;
    // A shell, or a program that a shell's name follows (timeout 5 sh -c ...), which may start it
    bool startsShell = false;
    bool scriptFlag = false;      // "-c" among its options: its first operand is a script
    bool optionArgument = false;  // the next word belongs to an option ("-o name")
    bool optionsEnded = false;    // after "--"
    bool operandRead = false;     // past its options and its first operand
    // [[ ]], [ ] and test
    bool numberTest = false;  // a test that evaluates an operand as arithmetic
    std::string testMacro;    // the first macro in it
    // declare and its kin: an option that makes the values numbers or names
    bool declaresNames = false;
    bool declaresArrays = false;
    // printf: "-v" came first, the next word is a name
    bool printfName = false;
};

struct Frame {
    Kind kind = Kind::Code;
    Opener opener = Opener::Line;
    // Code and Case
    bool commandStart = true;
    Command command;
    bool inWord = false;
    std::string word;       // plain text, kQuotedPart for the rest
    std::string literal;    // after quote removal, kExpansionPart and kValuePart for what is not known
    std::string wordMacro;  // the first macro in the word
    bool redirectTarget = false;  // the word is the file of a redirection
    bool functionParens = false;  // "name(" read: ")" comes next
    bool comment = false;
    CasePhase casePhase = CasePhase::Subject;
    bool patternStart = false;
    bool afterPatternParen = false;
    // Parameter
    bool quoted = false;  // the "${" stands in double quotes
    ParameterPhase parameterPhase = ParameterPhase::Name;
    bool patternOperator = false;
    bool nameStarted = false;
    // Arithmetic
    int depth = 0;
    char closer = ')';  // "))" or "]" ends it
    // Delimiter
    bool escapedNext = false;
    bool delimiterStarted = false;
    char delimiterQuote = 0;
    // Delimiter and HereDoc
    std::string delimiter;
    bool delimiterQuoted = false;
    bool stripTabs = false;
    std::size_t commandId = 0;    // the command it feeds
    bool readAsCommands = false;  // that command is a shell
    std::string lineText;
    bool atLineStart = true;
    // Why no macro may stand anywhere inside this frame; null when one may.
    const char* unsafe = nullptr;
};

struct PendingHereDoc {
    std::string delimiter;
    bool quoted = false;
    bool stripTabs = false;
    std::size_t depth = 0;       // the frames open where "<<" stood
    std::size_t commandId = 0;   // the command it feeds
};

bool IsNameStart(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool IsNameChar(char c)
{
    return IsNameStart(c) || (c >= '0' && c <= '9');
}

bool IsSpecialParameter(char c)
{
    return c == '@' || c == '*' || c == '#' || c == '?' || c == '-' || c == '$' || c == '!' || (c >= '0' && c <= '9');
}

bool IsOneOf(std::string_view word, std::initializer_list<std::string_view> words)
{
    for (std::string_view candidate : words)
        if (word == candidate)
            return true;
    return false;
}

// Where a word that starts a command has got to: in the value of an assignment ("X=", "a[1]="), in
// the subscript of one ("a["), or in no assignment (the command's name).
enum class AssignmentPlace { None, Value, Subscript };

AssignmentPlace PlaceInAssignment(std::string_view word)
{
    if (word.empty() || !IsNameStart(word[0]))
        return AssignmentPlace::None;
    std::size_t i = 1;
    while (i < word.size() && IsNameChar(word[i]))
        ++i;
    if (i < word.size() && (word[i] == '=' || word.substr(i).starts_with("+=")))
        return AssignmentPlace::Value;
    if (i < word.size() && word[i] == '[') {
        const std::size_t close = word.find(']', i);
        if (close == std::string_view::npos)
            return AssignmentPlace::Subscript;
        const std::string_view after = word.substr(close + 1);
        return after.starts_with("=") || after.starts_with("+=") ? AssignmentPlace::Value : AssignmentPlace::None;
    }
    return AssignmentPlace::None;
}

bool IsAssignment(std::string_view word)
{
    return PlaceInAssignment(word) == AssignmentPlace::Value;
}

// Reserved words after which the next word still starts a command.
bool KeepsCommandStart(std::string_view word)
{
    return IsOneOf(word, {"if", "then", "else", "elif", "while", "until", "do", "!", "{", "time"});
}

bool IsShell(std::string_view name)
{
    return IsOneOf(name, {"sh", "bash", "dash", "ash", "ksh", "mksh", "pdksh", "zsh", "posh", "yash"});
}

// The shell's reading of a tool line, followed character by character, so that each macro can be
// referred to in the way the place it stands in needs, or refused there.
class ShellReader {
public:
    explicit ShellReader(std::string_view text) : m_text(text) { m_frames.push_back(CodeFrame(Opener::Line)); }

    // Follows the line's own text at `at`; returns how many characters it took (at least one). It
    // never takes a "%" beyond the first character, so a macro is always seen where it starts.
    std::size_t Follow(std::size_t at)
    {
        m_at = at;
        const char c = m_text[at];
        m_afterDollar = false;
        m_afterDollarName = false;
        if (c == '\\' && Peek(1) == '\n' && JoinsLines())
            Lose(kInContinuedLine);
        // In Big5, GBK or Shift-JIS such a byte and the next make one character: a "\" or "`"
        // there would be no quoting character to the shell.
        const char next = Peek(1);
        if (static_cast<unsigned char>(c) >= 0x80 && next != '\0' &&
            std::string_view("\\`|{}[]").find(next) != std::string_view::npos)
            Lose(kInMultiByteText);
        std::size_t taken = 0;
        // A step that ends a frame without taking the character leaves it to the frame below.
        while ((taken = Step(c)) == 0) {
        }
        return taken;
    }

    // Writes into `reference` what stands for macro `macro` (carried by `variable`, its value
    // empty or not) where the line has got to; false, with Refusal() set, where none may stand.
    bool Insert(std::string_view macro, std::string_view variable, bool empty, std::string& reference)
    {
        reference.clear();
        if (m_firstMacro.empty())
            m_firstMacro = macro;
        if (const char* where = UnsafePlace(); where != nullptr)
            return Refuse(macro, where);
        Frame& top = Top();
        switch (top.kind) {
        case Kind::AnsiC:
            return Refuse(macro, kInAnsiQuotes);
        case Kind::Delimiter:
            return Refuse(macro, kInDelimiter);
        case Kind::Arithmetic:
            return Refuse(macro, kInArithmetic);
        case Kind::Parameter:
            if (top.parameterPhase != ParameterPhase::Word)
                return Refuse(macro, top.parameterPhase == ParameterPhase::Name ? kInParameterName : kInParameterForm);
            break;
        case Kind::HereDoc:
            if (top.delimiterQuoted)
                return Refuse(macro, kInQuotedHereDoc);
            if (top.readAsCommands)
                return Refuse(macro, kInShellInput);
            break;
        case Kind::Code:
        case Kind::Case:
            if (top.comment)
                return true;  // read by nobody
            break;
        case Kind::Single:
        case Kind::Double:
            break;
        }
        if (!MarkCommands(macro))
            return false;
        if (empty)
            return true;  // as the text expansion: nothing, and a "\" before it takes what follows
        const bool escaped = m_escaped;
        m_escaped = false;
        std::string text = "${" + std::string(variable) + "}";
        switch (top.kind) {
        case Kind::Code:
        case Kind::Case:
        case Kind::Parameter:
            text = "\"" + text + "\"";
            break;
        case Kind::Single:
            text = "'\"" + text + "\"'";
            break;
        default:
            break;
        }
        if (top.kind == Kind::HereDoc) {
            top.lineText += text;
            top.atLineStart = false;
        }
        // The line's "\" before the macro: a line end after it takes both away.
        reference = escaped ? "\n" + text : text;
        return true;
    }

    // The end of the line: false when the line is refused.
    bool Finish()
    {
        if (Top().kind == Kind::Code || Top().kind == Kind::Case)
            EndWord();
        if (m_lost != nullptr && !m_firstMacro.empty())
            Refuse(m_firstMacro, m_lost);
        return m_refusal.empty();
    }

    bool Refused() const { return !m_refusal.empty(); }
    const std::string& Refusal() const { return m_refusal; }

private:
    Frame& Top() { return m_frames.back(); }

    char Peek(std::size_t ahead) const { return m_at + ahead < m_text.size() ? m_text[m_at + ahead] : '\0'; }

    Frame CodeFrame(Opener opener)
    {
        Frame frame;
        frame.kind = Kind::Code;
        frame.opener = opener;
        frame.command.id = m_nextCommand++;
        return frame;
    }

    void Open(Kind kind)
    {
        Frame frame;
        frame.kind = kind;
        m_frames.push_back(std::move(frame));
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

    bool Refuse(std::string_view macro, const char* where)
    {
        if (m_refusal.empty())
            m_refusal = std::string(macro) + " stands " + where;
        return false;
    }

    void StartCommand(Frame& f)
    {
        f.commandStart = true;
        f.redirectTarget = false;
        f.command = Command{};
        f.command.id = m_nextCommand++;
    }

    bool BackquoteOpen() const
    {
        for (const Frame& frame : m_frames)
            if (frame.kind == Kind::Code && frame.opener == Opener::Backquote)
                return true;
        return false;
    }

    bool InDoubleQuotes() const
    {
        const Frame& top = m_frames.back();
        return top.kind == Kind::Double || (top.kind == Kind::Parameter && top.quoted);
    }

    // Whether a backslash before a line end is taken away with it here.
    bool JoinsLines() const
    {
        const Frame& top = m_frames.back();
        if (m_escaped || top.kind == Kind::Single || top.kind == Kind::AnsiC)
            return false;
        if (top.kind == Kind::HereDoc)
            return !top.delimiterQuoted;
        return !top.comment;
    }

    const char* UnsafePlace() const
    {
        if (m_afterDollar)
            return kAfterDollar;
        if (m_afterDollarName)
            return kAfterDollarName;
        for (const Frame& frame : m_frames) {
            if (frame.kind == Kind::Arithmetic)
                return kInArithmetic;
            if (frame.unsafe != nullptr)
                return frame.unsafe;
        }
        return m_lost;
    }

    // The frame whose word a quote or an expansion at the top belongs to: the top itself or the
    // Code or Case frame below its quotes; null inside a ${ } or where no word is read.
    Frame* WordFrame()
    {
        for (std::size_t level = m_frames.size(); level-- > 0;) {
            Frame& frame = m_frames[level];
            if (frame.kind == Kind::Code || frame.kind == Kind::Case)
                return frame.comment ? nullptr : &frame;
            if (frame.kind != Kind::Single && frame.kind != Kind::Double)
                return nullptr;
        }
        return nullptr;
    }

    // A character of the word being read; `quoted` when quotes or a backslash made it plain text.
    void AddToWord(char c, bool quoted)
    {
        if (Frame* f = WordFrame(); f != nullptr) {
            f->inWord = true;
            f->word += quoted || f != &Top() ? kQuotedPart : c;
            f->literal += c;
        }
    }

    // The start of quotes or of an expansion (`expansion`) in the word being read.
    void AddQuotedPart(bool expansion)
    {
        if (Frame* f = WordFrame(); f != nullptr) {
            f->inWord = true;
            f->word += kQuotedPart;
            if (expansion)
                f->literal += kExpansionPart;
        }
    }

    // The macro becomes part of every word that the commands around it take, from the innermost
    // outwards through "$( )" and backquotes; false where one of those commands would read it as
    // code or run it.
    bool MarkCommands(std::string_view macro)
    {
        bool afterHereDoc = false;
        for (std::size_t level = m_frames.size(); level-- > 0;) {
            Frame& f = m_frames[level];
            if (f.kind == Kind::HereDoc) {
                afterHereDoc = true;  // its command has been read: the frame below is past it
                continue;
            }
            if (f.kind != Kind::Code && f.kind != Kind::Case)
                continue;  // quotes and ${ } belong to the word of the frame below
            if (!afterHereDoc && !MarkWord(f, macro))
                return false;
            afterHereDoc = false;
            if (f.kind == Kind::Case || f.opener == Opener::Line || f.opener == Opener::Subshell)
                return true;
        }
        return true;
    }

    bool MarkWord(Frame& f, std::string_view macro)
    {
        Command& cmd = f.command;
        const bool isCommand = f.kind == Kind::Code || f.casePhase == CasePhase::Body;
        if (isCommand && !f.redirectTarget) {
            if (cmd.nameRead && cmd.kind == CommandKind::Eval)
                return Refuse(macro, kInEval);
            if (cmd.nameRead && cmd.kind == CommandKind::Let)
                return Refuse(macro, kInArithmetic);
            if (cmd.nameRead && cmd.kind == CommandKind::Names)
                return Refuse(macro, kInVariableName);
            if (cmd.nameRead && cmd.kind == CommandKind::Printf && cmd.printfName && cmd.arguments == 1)
                return Refuse(macro, kInVariableName);
            if (cmd.nameRead && cmd.kind == CommandKind::Declare && cmd.declaresArrays)
                return Refuse(macro, kInDeclaration);
            if (cmd.nameRead && cmd.kind == CommandKind::Declare &&
                (cmd.declaresNames || PlaceInAssignment(f.word) != AssignmentPlace::Value))
                return Refuse(macro, kInVariableName);
            if ((cmd.kind == CommandKind::Test || cmd.kind == CommandKind::Bracket) && cmd.testMacro.empty())
                cmd.testMacro = macro;
            if (!cmd.nameRead) {
                const AssignmentPlace place =
                    f.commandStart || cmd.prefixOptions ? PlaceInAssignment(f.word) : AssignmentPlace::None;
                if (place == AssignmentPlace::Subscript)
                    return Refuse(macro, kInSubscript);
                if (place == AssignmentPlace::None)
                    return Refuse(macro, kInCommandName);
            }
        }
        f.inWord = true;
        f.word += kQuotedPart;
        f.literal += kValuePart;
        if (f.wordMacro.empty())
            f.wordMacro = macro;
        return true;
    }

    // One step of the reading in the innermost frame; 0 when it ended that frame without taking `c`.
    std::size_t Step(char c)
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
            return StepCode(c);
        case Kind::Single:
            if (c == '\'')
                Pop();
            else
                AddToWord(c, true);
            return 1;
        case Kind::AnsiC:
            if (c == '\\')
                Lose(kInAnsiQuotes);  // dash has no such quotes: there the backslash ends nothing
            else if (c == '\'')
                Pop();
            return 1;
        case Kind::Double:
            return StepDouble(c);
        case Kind::Parameter:
            return StepParameter(c);
        case Kind::Arithmetic:
            return StepArithmetic(c);
        case Kind::Delimiter:
            return StepDelimiter(c);
        case Kind::HereDoc:
            return StepHereDoc(c);
        }
        return 1;
    }

    // "`" where no backquotes are open (Step ends open ones): opens new ones.
    std::size_t Backquote()
    {
        const bool inQuotedParameter = Top().kind == Kind::Parameter && Top().quoted;
        AddQuotedPart(true);
        Frame frame = CodeFrame(Opener::Backquote);
        if (inQuotedParameter)
            frame.unsafe = kInQuotedBackquotes;  // shells differ in what "\"" means there
        // The shell takes the "\" out of "\\", "\`", "\$" (and "\"") before it reads the text.
        for (std::size_t i = m_at + 1; i < m_text.size() && m_text[i] != '`'; ++i) {
            if (m_text[i] != '\\')
                continue;
            const char next = i + 1 < m_text.size() ? m_text[i + 1] : '\0';
            if (next == '\\' || next == '`' || next == '$' || next == '"')
                frame.unsafe = kInEscapedBackquotes;
            ++i;
        }
        m_frames.push_back(std::move(frame));
        return 1;
    }

    void OpenArithmetic(char closer)
    {
        Frame frame;
        frame.kind = Kind::Arithmetic;
        frame.closer = closer;
        m_frames.push_back(std::move(frame));
    }

    // "$" and what may follow it, outside here-documents.
    std::size_t Dollar()
    {
        const char next = Peek(1);
        const bool unquoted = Top().kind == Kind::Code || Top().kind == Kind::Case;
        AddQuotedPart(true);
        if (next == '(' && Peek(2) == '(') {
            OpenArithmetic(')');
            return 3;
        }
        if (next == '(') {
            m_frames.push_back(CodeFrame(Opener::Substitution));
            return 2;
        }
        if (next == '[') {  // bash's old arithmetic
            OpenArithmetic(']');
            return 2;
        }
        if (next == '{') {
            Frame frame;
            frame.kind = Kind::Parameter;
            frame.quoted = InDoubleQuotes();
            m_frames.push_back(std::move(frame));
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
        return DollarName();
    }

    // "$NAME", "$1", "$?" or a lone "$".
    std::size_t DollarName()
    {
        const char next = Peek(1);
        if (IsNameStart(next)) {
            std::size_t end = 2;
            while (IsNameChar(Peek(end)))
                ++end;
            m_afterDollarName = true;
            return end;
        }
        if (IsSpecialParameter(next))
            return 2;
        m_afterDollar = true;
        return 1;
    }

    std::size_t StepCode(char c)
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
                AddToWord(c, true);
            return 1;
        }
        if (f.functionParens) {
            if (c == ' ' || c == '\t')
                return 1;
            f.functionParens = false;
            if (c == ')') {
                StartCommand(f);  // the body, a compound command, follows
                return 1;
            }
            Lose(kUnfollowable);
            return 0;
        }
        switch (c) {
        case '\\':
            m_escaped = true;
            return 1;
        case '\'':
        case '"':
            AddQuotedPart(false);
            Open(c == '"' ? Kind::Double : Kind::Single);
            return 1;
        case '`':
            return Backquote();
        case '$':
            return Dollar();
        case '#':
            if (!f.inWord) {
                f.comment = true;
                return 1;
            }
            AddToWord(c, false);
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
            if ((c == '<' || c == '>') && f.inWord && f.word.find_first_not_of("0123456789") == std::string::npos) {
                f.inWord = false;  // "2>": the number of a file descriptor, no word
                f.word.clear();
                f.literal.clear();
            }
            EndWord();
            return Operator(c);
        }
        AddToWord(c, false);
        return 1;
    }

    // An operator character in a Code or Case frame, the word before it ended.
    std::size_t Operator(char c)
    {
        Frame& f = Top();
        const char next = Peek(1);
        const bool inPatterns = f.kind == Kind::Case && f.casePhase == CasePhase::Pattern;
        if (f.command.kind == CommandKind::Test && !inPatterns) {
            // Inside [[ ]] these group and join its tests.
            return (c == '&' && next == '&') || (c == '|' && next == '|') ? 2 : 1;
        }
        switch (c) {
        case ';':
            if (next == ';' && Peek(2) != '&' && f.kind == Kind::Case && f.casePhase == CasePhase::Body) {
                f.casePhase = CasePhase::Pattern;
                f.patternStart = true;
                f.afterPatternParen = false;
                return 2;
            }
            if (next == ';' || next == '&') {
                Lose(kUnfollowable);  // ";&" and ";;&" of some shells, or a stray ";;"
                return 2;
            }
            StartCommand(f);
            return 1;
        case '&':
            StartCommand(f);
            return next == '&' ? 2 : 1;
        case '|':
            if (inPatterns) {
                f.patternStart = false;  // "esac" after "|" is a pattern
                return 1;
            }
            StartCommand(f);
            return next == '|' || next == '&' ? 2 : 1;
        case '(':
            if (inPatterns && f.patternStart && !f.afterPatternParen) {
                f.afterPatternParen = true;  // the optional "(" before a pattern
                return 1;
            }
            if (f.kind == Kind::Case && f.casePhase != CasePhase::Body) {
                Lose(kUnfollowable);
                return 1;
            }
            if (f.commandStart && next == '(') {
                f.commandStart = false;
                f.command.nameRead = true;
                OpenArithmetic(')');
                return 2;
            }
            if (f.commandStart) {
                m_frames.push_back(CodeFrame(Opener::Subshell));
                return 1;
            }
            if (f.command.nameRead && f.command.arguments == 0) {
                f.functionParens = true;  // "name()": a function definition
                return 1;
            }
            Lose(kUnfollowable);
            return 1;
        case ')':
            if (inPatterns) {
                f.casePhase = CasePhase::Body;
                StartCommand(f);
                return 1;
            }
            if (f.kind == Kind::Code && (f.opener == Opener::Substitution || f.opener == Opener::Subshell)) {
                const bool subshell = f.opener == Opener::Subshell;
                Pop();
                if (subshell) {
                    Top().commandStart = false;
                    Top().command.nameRead = true;
                }
                return 1;
            }
            Lose(kUnfollowable);
            return 1;
        case '<':
            if (next == '<') {
                if (Peek(2) == '<') {
                    Lose(kUnfollowable);  // a here-string of some shells
                    return 3;
                }
                Frame frame;
                frame.kind = Kind::Delimiter;
                frame.stripTabs = Peek(2) == '-';
                frame.commandId = f.command.id;
                m_frames.push_back(std::move(frame));
                return Peek(2) == '-' ? 3 : 2;
            }
            if (next == '(') {
                Lose(kUnfollowable);  // a process substitution of some shells
                return 1;
            }
            f.redirectTarget = true;
            return next == '&' || next == '>' ? 2 : 1;
        default:  // '>'
            if (next == '(') {
                Lose(kUnfollowable);
                return 1;
            }
            f.redirectTarget = true;
            return next == '&' || next == '|' || next == '>' ? 2 : 1;
        }
    }

    // The end of the word being read in a Code or Case frame.
    void EndWord()
    {
        Frame& f = Top();
        if (!f.inWord)
            return;
        const std::string word = std::move(f.word);
        const std::string literal = std::move(f.literal);
        const std::string macro = std::move(f.wordMacro);
        f.word.clear();
        f.literal.clear();
        f.wordMacro.clear();
        f.inWord = false;
        if (f.redirectTarget) {
            f.redirectTarget = false;
            return;
        }
        const bool plain = word.find(kQuotedPart) == std::string::npos;
        if (f.kind == Kind::Case && f.casePhase != CasePhase::Body) {
            CaseWord(f, word, plain);
            return;
        }
        Command& cmd = f.command;
        if (cmd.kind == CommandKind::Test) {
            if (plain && word == "]]") {
                cmd.kind = CommandKind::Plain;
                return;
            }
            if (plain && IsOneOf(word, {"-eq", "-ne", "-lt", "-le", "-gt", "-ge", "-v", "-R"}))
                cmd.numberTest = true;
            if (cmd.numberTest && !cmd.testMacro.empty())
                Refuse(cmd.testMacro, kInTest);
            return;
        }
        if (!cmd.nameRead) {
            NameWord(f, word, literal, plain);
            return;
        }
        ++cmd.arguments;
        switch (cmd.kind) {
        case CommandKind::Shell:
            ShellArgument(cmd, literal, macro);
            break;
        case CommandKind::Plain: {
            const std::size_t slash = literal.rfind('/');
            if (IsShell(slash == std::string::npos ? literal : literal.substr(slash + 1))) {
                const std::size_t id = cmd.id;
                const std::size_t arguments = cmd.arguments;
                cmd = Command{};
                cmd.id = id;
                cmd.nameRead = true;
                cmd.arguments = arguments;
                cmd.kind = CommandKind::Shell;
                cmd.startsShell = true;
            }
            break;
        }
        case CommandKind::Bracket:
            if (IsOneOf(literal, {"-v", "-R"}))
                cmd.numberTest = true;
            if (cmd.numberTest && !cmd.testMacro.empty())
                Refuse(cmd.testMacro, kInVariableName);
            break;
        case CommandKind::Declare:
            if (literal.starts_with('-') && literal.find_first_of("inA") != std::string::npos)
                cmd.declaresNames = true;
            if (literal.starts_with('-') && literal.find('a') != std::string::npos)
                cmd.declaresArrays = true;
            break;
        case CommandKind::Printf:
            cmd.printfName = cmd.arguments == 1 && literal == "-v";
            break;
        default:
            break;
        }
    }

    void CaseWord(Frame& f, const std::string& word, bool plain)
    {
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
                if (f.afterPatternParen) {
                    Lose(kUnfollowable);  // "(esac": shells differ
                    return;
                }
                Pop();
                Top().commandStart = false;
                Top().command.nameRead = true;
                return;
            }
            f.patternStart = false;
            return;
        case CasePhase::Body:
            return;
        }
    }

    // A word where a command's name may stand.
    void NameWord(Frame& f, const std::string& word, const std::string& literal, bool plain)
    {
        Command& cmd = f.command;
        if (f.commandStart && plain) {
            if (f.kind == Kind::Case && word == "esac") {
                Pop();
                Top().commandStart = false;
                Top().command.nameRead = true;
                return;
            }
            if (word == "case") {
                f.commandStart = false;
                cmd.nameRead = true;
                Frame frame = CodeFrame(Opener::Line);
                frame.kind = Kind::Case;
                frame.commandStart = false;
                m_frames.push_back(std::move(frame));
                return;
            }
            if (word == "[[") {
                f.commandStart = false;
                cmd.nameRead = true;
                cmd.kind = CommandKind::Test;
                return;
            }
            if (KeepsCommandStart(word))
                return;
        }
        if ((f.commandStart || cmd.prefixOptions) && IsAssignment(word))
            return;
        f.commandStart = false;
        if (cmd.optionValue) {
            cmd.optionValue = false;
            return;
        }
        if (cmd.prefixOptions && literal.starts_with('-')) {
            cmd.optionValue = literal == "-a" || literal == "-u";
            return;
        }
        const std::size_t slash = literal.rfind('/');
        const std::string name = slash == std::string::npos ? literal : literal.substr(slash + 1);
        if (IsOneOf(name, {"exec", "command", "builtin", "nohup", "env"})) {
            cmd.prefixOptions = true;  // the next word names the command
            return;
        }
        cmd.prefixOptions = false;
        cmd.nameRead = true;
        if (name == "alias")
            Lose(kUnfollowable);  // a later line may read a word as another command
        if (name == "eval" || name == "trap")
            cmd.kind = CommandKind::Eval;
        else if (name == "let")
            cmd.kind = CommandKind::Let;
        else if (IsShell(name))
            cmd.kind = CommandKind::Shell;
        else if (name == "[" || name == "test")
            cmd.kind = CommandKind::Bracket;
        else if (IsOneOf(name, {"read", "unset", "getopts", "mapfile", "readarray", "wait"}))
            cmd.kind = CommandKind::Names;
        else if (IsOneOf(name, {"declare", "typeset", "local", "export", "readonly"})) {
            cmd.kind = CommandKind::Declare;
            // A value for a variable that is an array, made earlier in the line or not, is read as
            // the array's assignment by all but export (which does so only with -a).
            cmd.declaresArrays = name != "export";
        }
        else if (name == "printf")
            cmd.kind = CommandKind::Printf;
        if (cmd.kind == CommandKind::Shell || name == "." || name == "source")
            m_readsCommands.insert(cmd.id);
    }

    // An argument of a shell the line starts: its options, then its first operand, which is the
    // script when a "-c" came before.
    void ShellArgument(Command& cmd, const std::string& literal, const std::string& macro)
    {
        if (cmd.operandRead)
            return;
        if (cmd.optionArgument) {
            cmd.optionArgument = false;
            if (!macro.empty())
                Refuse(macro, kInShellOptions);
            return;
        }
        const char first = literal.empty() ? '\0' : literal.front();
        if (!cmd.optionsEnded && (first == kValuePart || first == kExpansionPart)) {
            // Could be an option, "-c" among them, or the script after one. After a program that
            // only may start the shell it names, the word is taken for what it most likely is.
            if (!macro.empty() && (cmd.scriptFlag || !cmd.startsShell))
                Refuse(macro, cmd.scriptFlag ? kInShellScript : kInShellOptions);
            if (cmd.startsShell && !macro.empty())
                cmd.operandRead = true;
            else
                cmd.scriptFlag = true;
            return;
        }
        if (!cmd.optionsEnded && (first == '-' || first == '+') && literal != "-") {
            if (!macro.empty() && !cmd.startsShell)
                Refuse(macro, kInShellOptions);
            if (literal == "--") {
                cmd.optionsEnded = true;
            } else if (literal.starts_with("--")) {
                cmd.optionArgument = literal == "--rcfile" || literal == "--init-file";
            } else {
                if (first == '-' && literal.find('c') != std::string::npos)
                    cmd.scriptFlag = true;
                cmd.optionArgument = literal.find_first_of("oO") != std::string::npos;
            }
            return;
        }
        cmd.operandRead = true;
        if (cmd.scriptFlag && !macro.empty())
            Refuse(macro, kInShellScript);
    }

    // A line end in a Code or Case frame: the here-documents of the line begin.
    std::size_t NewLine()
    {
        Frame& f = Top();
        if ((f.kind == Kind::Code || f.casePhase == CasePhase::Body) && f.command.kind != CommandKind::Test)
            StartCommand(f);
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
            frame.readAsCommands = m_readsCommands.count(pending->commandId) > 0;
            m_frames.push_back(std::move(frame));
        }
        m_pending.clear();
        return 1;
    }

    std::size_t StepDouble(char c)
    {
        if (m_escaped) {
            m_escaped = false;
            AddToWord(c, true);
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
            return Dollar();
        default:
            AddToWord(c, true);
            return 1;
        }
    }

    std::size_t StepParameter(char c)
    {
        Frame& f = Top();
        if (f.parameterPhase == ParameterPhase::Name) {
            if (c == '}') {
                Pop();
                return 1;
            }
            if (!f.nameStarted && c == '#' && IsNameChar(Peek(1)))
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
            // "${!x}", "${x[1]}", "${x/a/b}", "${x^}" ...: forms of some shells, read differently.
            f.parameterPhase = ParameterPhase::Unknown;
            f.unsafe = kInParameterForm;
            Lose(kUnfollowable);
            return 0;
        }
        if (f.parameterPhase == ParameterPhase::Colon) {
            if (c == '-' || c == '=' || c == '?' || c == '+') {
                f.parameterPhase = ParameterPhase::Word;
                return 1;
            }
            f.parameterPhase = ParameterPhase::Unknown;  // a substring, arithmetic in bash
            f.unsafe = kInParameterForm;
            Lose(kUnfollowable);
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
            return Dollar();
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

    std::size_t StepArithmetic(char c)
    {
        Frame& f = Top();
        switch (c) {
        case '(':
        case '[':
            if (c == '(' || f.closer == ']')
                ++f.depth;
            return 1;
        case ')':
            if (f.closer == ']') {
                f.depth -= f.depth > 0 ? 1 : 0;
                return 1;
            }
            if (f.depth > 0) {
                --f.depth;
                return 1;
            }
            if (Peek(1) == ')') {
                Pop();
                return 2;
            }
            Lose(kUnfollowable);  // "$((" that was a substitution after all
            return 1;
        case ']':
            if (f.closer == ']') {
                if (f.depth == 0) {
                    Pop();
                    return 1;
                }
                --f.depth;
            }
            return 1;
        case '$':
            return Dollar();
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

    std::size_t StepDelimiter(char c)
    {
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
            PendingHereDoc pending{f.delimiter, f.delimiterQuoted, f.stripTabs, 0, f.commandId};
            const bool started = f.delimiterStarted;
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
        } else if (c == '$' || c == '`') {
            Lose(kUnfollowable);  // an end word with an expansion: shells differ
        } else {
            f.delimiter += c;
        }
        return 1;
    }

    std::size_t StepHereDoc(char c)
    {
        Frame& f = Top();
        if (f.atLineStart && f.stripTabs && c == '\t')
            return 1;
        f.atLineStart = false;
        if (c == '\n') {
            m_escaped = false;
            if (f.lineText == f.delimiter) {
                Pop();
                if (Top().kind != Kind::HereDoc)
                    StartCommand(Top());
                return 1;
            }
            f.lineText.clear();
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
            m_escaped = true;
        } else if (c == '`' || (c == '$' && (Peek(1) == '(' || Peek(1) == '{' || Peek(1) == '['))) {
            f.unsafe = kAfterHereDocExpansion;  // what it holds is not followed
        } else if (c == '$') {
            const std::size_t taken = DollarName();
            f.lineText.append(m_text.substr(m_at + 1, taken - 1));
            return taken;
        }
        return 1;
    }

    std::string_view m_text;
    std::size_t m_at = 0;
    std::vector<Frame> m_frames;
    std::vector<PendingHereDoc> m_pending;
    std::set<std::size_t> m_readsCommands;  // the commands that are shells, by id
    std::size_t m_nextCommand = 1;
    bool m_escaped = false;          // the last character was a "\" that escapes the next
    bool m_afterDollar = false;      // the last character was a "$" that a name would follow
    bool m_afterDollarName = false;  // the last characters were "$NAME"
    const char* m_lost = nullptr;    // why the reading can no longer be trusted
    std::string m_firstMacro;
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

std::vector<std::pair<std::string, std::string>> ToolLineEnvironment(const ToolMacroValues& values)
{
    std::vector<std::pair<std::string, std::string>> environment;
    for (std::size_t macro = 0; macro < values.size(); ++macro)
        environment.emplace_back(kToolMacroVariables[macro], values[macro]);
    return environment;
}

bool ExpandToolLineForShell(std::string_view command, std::string_view params, const ToolMacroValues& values,
                            std::string& line, std::string& refusal)
{
    // The command is no part of the expansion, but it sets where the parameters begin.
    const std::string text = std::string(command) + " " + std::string(params);
    const std::size_t paramsAt = command.size() + 1;
    ShellReader shell(text);
    line.clear();
    for (std::size_t at = 0; at < text.size() && !shell.Refused();) {
        const std::size_t macro =
            at >= paramsAt && text[at] == '%' ? MacroAt(std::string_view(text).substr(at)) : ToolMacroNames.size();
        if (macro < ToolMacroNames.size()) {
            std::string reference;
            if (shell.Insert(ToolMacroNames[macro], kToolMacroVariables[macro], values[macro].empty(), reference))
                line += reference;
            at += std::string_view(ToolMacroNames[macro]).size();
            continue;
        }
        const std::size_t taken = shell.Follow(at);
        line.append(text, at, taken);
        at += taken;
    }
    if (shell.Finish())
        return true;
    refusal = shell.Refusal();
    line.clear();
    return false;
}
