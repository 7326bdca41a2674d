#include "workbench/ToolLine.h"

#include <algorithm>
#include <initializer_list>
#include <set>

#include "workbench/ProjectInfo.h"
#include "workbench/WorkbenchPaths.h"

namespace {

// Where a macro is refused, in the words of a refusal: the macro's name, " stands ", and one of these.
// Each says what to write instead at that place; "@M" stands for the macro refused.
constexpr const char* kInArithmetic =
    "in arithmetic ($(( )), $[ ], (( )) or let), which the shell evaluates, running any $( ) a value holds (compare "
    "the value as text instead: [ @M = 5 ], or [ @M -eq 5 ], whose test reads digits only)";
constexpr const char* kInSubscript = "in an array subscript, which bash evaluates as arithmetic, running any $( ) a "
                                     "value holds (give the value to a plain variable: X=@M)";
constexpr const char* kInTest = "in a [[ ]] that compares numbers or tests -v, whose operands bash evaluates as "
                                "arithmetic, running any $( ) a value holds (write [ @M -eq 5 ] or [ @M = 5 ])";
constexpr const char* kInVariableName =
    "where bash takes it as a variable's name (read, unset, printf -v, declare, test -v and their kin) and "
    "evaluates a subscript in it as arithmetic, running any $( ) a value holds (name the variable in the line and "
    "give it the value: X=@M)";
constexpr const char* kInDeclaration =
    "in the arguments of declare, typeset, local or readonly (or of export -a), which bash reads as an array's "
    "assignment when the variable is an array, running any $( ) a value holds (assign in a word of its own, then "
    "declare: X=@M; readonly X)";
constexpr const char* kInEval = "in the arguments of eval, which the shell reads as commands (pass the value as a "
                                "parameter: set -- @M; eval 'printf %s \"$1\"')";
constexpr const char* kInTrap = "in the arguments of trap, whose action the shell reads as commands when the signal "
                                "comes (give the value to a variable and refer to it in single quotes: X=@M; "
                                "trap 'rm -f -- \"$X\"' EXIT)";
constexpr const char* kInCompletion = "in the arguments of compgen or complete, whose word lists bash expands again "
                                      "and whose -C and -F run commands (compare the value in a case instead)";
constexpr const char* kInExpandedCommand =
    "in the arguments of a command named by an expansion ($X, \"$SHELL\", ${...}, $( )), which could be eval or a "
    "shell that reads it as commands (name the command in the line: sh -c '... \"$1\"' sh @M)";
constexpr const char* kInShellScript = "in the script of a shell's -c, which that shell reads as commands (pass the "
                                       "value as a parameter after the script: sh -c '... \"$1\"' sh @M)";
constexpr const char* kInShellOptions =
    "among the options of a shell that the line starts, where a value such as -c would make that shell read a word "
    "as commands (end the options first: sh -- @M, or start the word with a path: sh ./@M)";
constexpr const char* kInShellInput = "in a here-document that a shell reads as commands (pass the value as a "
                                      "parameter after a script: sh -c '... \"$1\"' sh @M)";
constexpr const char* kInPipeToShell =
    "in a line that pipes text into a shell (or into xargs starting one), which reads it as commands (pass the value "
    "as a parameter: sh -c '... \"$1\"' sh @M)";
constexpr const char* kInFileRunByShell =
    "in a line that writes a file which it then runs, so that a shell reads the value as commands (write the script "
    "without the value and pass the value as a parameter: sh s.sh @M, with \"$1\" in the script)";
constexpr const char* kInCodeVariable =
    "in a variable that a shell reads as commands (BASH_ENV, ENV, PS0 to PS4, PROMPT_COMMAND) (give the value to a "
    "variable of another name: X=@M)";
constexpr const char* kInIntegerVariable =
    "in a value for a variable that bash evaluates as arithmetic (one made an integer or a name reference by declare "
    "-i or -n on the line, or bash's RANDOM, SRANDOM, SECONDS, LINENO, OPTIND, HISTCMD), running any $( ) a value "
    "holds (give the value to a variable without those attributes: X=@M)";
constexpr const char* kInCommandName =
    "where the command to run is named, so that a value would choose what runs (name the program in the line, or "
    "in a folder: %AppDir/bin/tool or %ProjDir/build.sh)";
constexpr const char* kAfterDollar =
    "right after a $, where it would become a parameter's name (quote the $ apart: '$'@M)";
constexpr const char* kAfterDollarName =
    "right after $NAME, where it would run into that name (write the name in braces: ${NAME}@M)";
constexpr const char* kInParameterName =
    "in the name of a ${...} expansion (the value is no parameter's name: write @M itself)";
constexpr const char* kInParameterForm =
    "in a ${...} expansion of a form other than ${name-word}, ${name=word}, ${name?word}, ${name+word} (with or "
    "without :), ${name#word} and ${name%word} (give the value to a variable first: X=@M, then expand ${X})";
constexpr const char* kInAnsiQuotes =
    "in $'...' quotes, which shells read differently (write it in '...' or \"...\" quotes, or none)";
constexpr const char* kInDelimiter =
    "in the word that ends a here-document, which is never expanded (end it with a fixed word: <<EOF)";
constexpr const char* kInQuotedHereDoc = "in a here-document whose end word is quoted, in which nothing is expanded "
                                         "(leave the end word unquoted: <<EOF)";
constexpr const char* kAfterHereDocExpansion = "in a here-document after a $( ), ${ } or backquote in it (give the "
                                               "value to a variable first, X=@M, and write $X there)";
constexpr const char* kInEscapedBackquotes =
    "in backquotes whose text holds a backslash that the shell takes out before it reads them (write $( ) in place "
    "of the backquotes)";
constexpr const char* kInQuotedBackquotes =
    "in backquotes inside a ${...} expansion in double quotes (write $( ) in place of the backquotes)";
constexpr const char* kInContinuedLine =
    "in a line with a backslash before a line end, which joins the line's text into forms read differently (write "
    "the line without that backslash)";
constexpr const char* kInMultiByteText =
    "in a line whose text has a byte of a multi-byte character before \\, `, |, {, }, [ or ], which some locales "
    "read as one character (put a blank between such a character and the sign)";
constexpr const char* kUnfollowable = "in a line whose reading this program cannot follow (write the line in the "
                                      "plainer forms the help page shows)";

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
enum class CommandKind { Plain, Eval, Let, Shell, Test, Bracket, Names, Declare, Printf, For };

// In a word's plain text: a quoted, escaped or expanded character, so that the word is never a
// reserved word or an assignment.
constexpr char kQuotedPart = '\x01';
// In a word's text after quote removal: a character that an expansion gives, and one that a value
// gives. The values differ in what their first character can be: %Title and %Ext anything; %Path,
// %ProjDir and %MainFile a "/" or nothing (%Path empty only when %Title and %Ext are empty too,
// all three coming from one document's name); %AppDir always a "/".
constexpr char kExpansionPart = '\x02';
constexpr char kValuePart = '\x03';
constexpr char kPathPart = '\x04';
constexpr char kFolderPart = '\x05';
constexpr char kAppDirPart = '\x06';

bool IsValueMark(char c)
{
    return c >= kValuePart && c <= kAppDirPart;
}

char ValueMark(std::string_view macro)
{
    if (macro == "%AppDir")
        return kAppDirPart;
    if (macro == "%ProjDir" || macro == "%MainFile")
        return kFolderPart;
    if (macro == "%Path")
        return kPathPart;
    return kValuePart;
}

// How a word can start, over every way the values in it may be empty: with a character that makes
// no option ("safe"), with "-" or "+" ("option"), with what an expansion or a name's value gives
// ("unknown"), or not at all, the word vanishing ("vanish"). More than one may hold.
struct WordStart {
    bool safe = false;
    bool option = false;
    bool unknown = false;
    bool vanish = false;
};

WordStart StartOf(std::string_view literal, bool quoted)
{
    WordStart start;
    bool documentEmpty = false;  // an empty %Path went before: %Title and %Ext are empty too
    for (const char c : literal) {
        if (c == kValuePart && documentEmpty)
            continue;
        if (c == kValuePart || c == kExpansionPart) {
            start.unknown = true;
            return start;
        }
        if (c == kAppDirPart) {
            start.safe = true;
            return start;
        }
        if (c == kPathPart || c == kFolderPart) {
            start.safe = true;  // its "/"; what follows counts when the value is empty
            documentEmpty = documentEmpty || c == kPathPart;
            continue;
        }
        (c == '-' || c == '+' ? start.option : start.safe) = true;
        return start;
    }
    (quoted ? start.safe : start.vanish) = true;
    return start;
}

// Whether a word is nothing at all when its values and expansions are empty.
bool MayVanish(std::string_view literal, bool quoted)
{
    if (quoted)
        return false;
    for (char c : literal)
        if (c != kExpansionPart && !IsValueMark(c))
            return false;
    return true;
}

// A file name as the line writes it, without a leading "./".
std::string FileKey(std::string_view name)
{
    while (name.starts_with("./"))
        name.remove_prefix(2);
    return std::string(name);
}

// The simple command being read in a Code frame or the body of a case.
struct Command {
    std::size_t id = 0;
    bool nameRead = false;     // its name has been read: the words now are its arguments
    bool prefixOptions = false;  // after exec, command, env ...: their options and env's assignments
    bool optionValue = false;    // the next word is the value of such an option ("exec -a name")
    CommandKind kind = CommandKind::Plain;
    std::size_t arguments = 0;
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
    std::size_t vanishing = 0;  // its arguments that are nothing when the values are empty
    // Eval: why every macro in its arguments is refused
    const char* codeArguments = nullptr;
    // The program's name as the line gives it, without its folder
    std::string name;
    bool afterPipe = false;    // its standard input is a pipe from the command before
    bool viaXargs = false;     // xargs stands before the shell it starts, giving it words it reads
    bool readsInput = false;   // a shell's -s: the script is its standard input
    bool unknownWord = false;  // a shell's word that an expansion gives, which may be an option
    bool declaresIntegers = false;  // declare -i or -n: the names become integers or references
    std::string assignedName;       // the variable that printf -v, for or select gives the values
    std::vector<std::string> inputFiles;  // the files of its "<" redirections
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
    bool redirectOutput = false;  // of a ">" one: a file the line writes
    bool wordQuoted = false;      // quotes stand in the word, so that it never vanishes
    std::size_t pipelineFirst = 0;   // the first command of the pipeline being read
    std::size_t pipelineMarked = 0;  // the commands below this one already feed a shell
    bool pipedInput = false;        // the commands of this frame read a pipe: "x | ( ... )" or "x | { ... }"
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
    std::string parameterName;
    bool assigns = false;  // "${name=word}" or "${name:=word}": the word's value goes to the name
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

// Whether a word's text holds a part that an expansion or a value gives.
bool HasMark(std::string_view literal)
{
    for (char c : literal)
        if (c == kExpansionPart || IsValueMark(c))
            return true;
    return false;
}

// The last part of a path: a program's name.
std::string BaseName(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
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

// The name an assignment word gives a value to.
std::string AssignedName(std::string_view word)
{
    std::size_t end = 0;
    while (end < word.size() && IsNameChar(word[end]))
        ++end;
    return std::string(word.substr(0, end));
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
        // there would be no quoting character to the shell. Text in UTF-8 is read as written in
        // the UTF-8 and C locales it is written for.
        const char next = Peek(1);
        if (static_cast<unsigned char>(c) >= 0x80 && next != '\0' &&
            std::string_view("\\`|{}[]").find(next) != std::string_view::npos && !EndsUtf8Text(at))
            Lose(kInMultiByteText);
        std::size_t taken = 0;
        // A step that ends a frame without taking the character leaves it to the frame below.
        while ((taken = Step(c)) == 0) {
        }
        return taken;
    }

    // Writes into `reference` what stands for macro `macro` (carried by `variable`, its value
    // empty or not) where the line has got to; false, with Refusal() set, where none may stand.
    bool Insert(std::string_view macro, std::string_view variable, bool empty, char following, std::string& reference)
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
        for (const Frame& frame : m_frames)
            if (frame.kind == Kind::Parameter && frame.assigns)
                m_assigned.emplace_back(frame.parameterName, std::string(macro));
        // The line's "\" before the macro: a line end after it takes both away, so that what
        // follows is read alike whether the value is empty or not.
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
        // An empty value adds nothing, as the text expansion. In double quotes and here-documents
        // the reference itself adds nothing, and it keeps the line's text the same (a here-document's
        // end is found in that text); before a "#", an empty part keeps the word going, as the value
        // would, so that no comment starts.
        if (empty && top.kind != Kind::Double && top.kind != Kind::HereDoc)
            text = following == '#' && (top.kind == Kind::Code || top.kind == Kind::Case) ? "\"\"" : "";
        if (top.kind == Kind::HereDoc) {
            top.lineText += text;
            top.atLineStart = false;
        }
        reference = escaped ? "\n" + text : text;
        return true;
    }

    // The end of the line: false when the line is refused.
    bool Finish()
    {
        if (Top().kind == Kind::Code || Top().kind == Kind::Case) {
            EndWord();
            EndCommand(Top());
        }
        CheckAssignments();
        if (m_lost != nullptr && !m_firstMacro.empty())
            Refuse(m_firstMacro, m_lost);
        return m_refusal.empty();
    }

    bool Refused() const { return !m_refusal.empty(); }
    const std::string& Refusal() const { return m_refusal; }

private:
    Frame& Top() { return m_frames.back(); }

    // Whether the bytes of 128 and above that end at `last` are whole UTF-8 characters.
    bool EndsUtf8Text(std::size_t last) const
    {
        std::size_t start = last + 1;
        while (start > 0 && static_cast<unsigned char>(m_text[start - 1]) >= 0x80)
            --start;
        const std::string_view text(m_text.data(), last + 1);
        for (std::size_t at = start; at <= last;) {
            const std::size_t length = Utf8SequenceLength(text, at);
            if (length == 0)
                return false;
            at += length;
        }
        return true;
    }

    char Peek(std::size_t ahead) const { return m_at + ahead < m_text.size() ? m_text[m_at + ahead] : '\0'; }

    Frame CodeFrame(Opener opener)
    {
        Frame frame;
        frame.kind = Kind::Code;
        frame.opener = opener;
        frame.command.id = m_nextCommand++;
        frame.pipelineFirst = frame.command.id;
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
        if (!m_refusal.empty())
            return false;
        std::string text = where;
        for (std::size_t at = text.find("@M"); at != std::string::npos; at = text.find("@M", at + macro.size()))
            text.replace(at, 2, macro);
        m_refusal = std::string(macro) + " stands " + text;
        return false;
    }

    // A new simple command; `piped` when a "|" joins it to the one before.
    void StartCommand(Frame& f, bool piped = false)
    {
        EndCommand(f);
        f.commandStart = true;
        f.redirectTarget = false;
        f.command = Command{};
        f.command.id = m_nextCommand++;
        f.command.afterPipe = piped || f.pipedInput;
        if (!piped)
            f.pipelineFirst = f.command.id;
    }

    // The end of the simple command of `f`: a shell that reads its standard input from a pipe, or
    // a file that the line wrote, reads what was written there as commands.
    void EndCommand(Frame& f)
    {
        Command& cmd = f.command;
        if (cmd.kind != CommandKind::Shell)
            return;
        const bool readsInput = cmd.readsInput || cmd.unknownWord || (!cmd.operandRead && !cmd.scriptFlag);
        if (cmd.afterPipe && (readsInput || cmd.viaXargs)) {
            // Here-documents of the commands before it feed the shell too.
            for (std::size_t id = std::max(f.pipelineFirst, f.pipelineMarked); id < cmd.id; ++id)
                m_readsCommands.insert(id);
            f.pipelineMarked = cmd.id;
            if (!m_firstMacro.empty())
                Refuse(m_firstMacro, kInPipeToShell);
        }
        if (readsInput)
            for (const std::string& file : cmd.inputFiles)
                RunsWrittenFile(file);
    }

    // `file` runs as a script: refused when the line wrote it after a macro stood.
    void RunsWrittenFile(const std::string& file)
    {
        if (!m_firstMacro.empty() && m_writtenFiles.count(FileKey(file)) > 0)
            Refuse(m_firstMacro, kInFileRunByShell);
    }

    // The assignments of the line that carry a macro, against the variables that the shell reads
    // as code and those that bash evaluates as arithmetic.
    void CheckAssignments()
    {
        static const std::set<std::string> codeVariables = {"BASH_ENV", "ENV", "PS0", "PS1", "PS2", "PS3", "PS4",
                                                            "PROMPT_COMMAND"};
        static const std::set<std::string> bashIntegers = {"RANDOM", "SRANDOM", "SECONDS", "LINENO", "OPTIND",
                                                           "HISTCMD"};
        const auto integer = [&](const std::string& name) {
            return bashIntegers.count(name) > 0 || m_integerNames.count(name) > 0;
        };
        for (const auto& [name, macro] : m_assigned) {
            if (codeVariables.count(name) > 0)
                Refuse(macro, kInCodeVariable);
            else if (integer(name))
                Refuse(macro, kInIntegerVariable);
        }
        // read, mapfile and getopts give their names what they read, which may be a value.
        if (m_firstMacro.empty())
            return;
        for (const std::string& name : m_inputNames) {
            if (codeVariables.count(name) > 0)
                Refuse(m_firstMacro, kInCodeVariable);
            else if (integer(name))
                Refuse(m_firstMacro, kInIntegerVariable);
        }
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

    // Whether only quotes stand between `f` and the top: a macro there is part of f's own word.
    bool OnlyQuotesAbove(const Frame& f) const
    {
        for (std::size_t level = m_frames.size(); level-- > 0 && &m_frames[level] != &f;)
            if (m_frames[level].kind != Kind::Single && m_frames[level].kind != Kind::Double)
                return false;
        return true;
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
            else
                f->wordQuoted = true;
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
        const char mark = ValueMark(macro);
        if (isCommand && !f.redirectTarget) {
            if (cmd.nameRead && cmd.kind == CommandKind::Eval)
                return Refuse(macro, cmd.codeArguments);
            if (cmd.nameRead && cmd.kind == CommandKind::Let)
                return Refuse(macro, kInArithmetic);
            if (cmd.nameRead && cmd.kind == CommandKind::Names)
                return Refuse(macro, kInVariableName);
            if (cmd.nameRead && cmd.kind == CommandKind::Printf && cmd.printfName)
                return Refuse(macro, kInVariableName);
            // "printf -v%Title": the option with its name glued to it
            if (cmd.nameRead && cmd.kind == CommandKind::Printf && cmd.arguments == cmd.vanishing &&
                f.literal.starts_with("-v"))
                return Refuse(macro, kInVariableName);
            if (cmd.nameRead && cmd.kind == CommandKind::For && cmd.arguments == 0)
                return Refuse(macro, kInVariableName);
            if (cmd.nameRead && !cmd.assignedName.empty())
                m_assigned.emplace_back(cmd.assignedName, std::string(macro));
            if (cmd.nameRead && cmd.kind == CommandKind::Declare && cmd.declaresArrays)
                return Refuse(macro, kInDeclaration);
            if (cmd.nameRead && cmd.kind == CommandKind::Declare &&
                (cmd.declaresNames || PlaceInAssignment(f.word) != AssignmentPlace::Value))
                return Refuse(macro, kInVariableName);
            if (cmd.nameRead && cmd.kind == CommandKind::Declare)
                m_assigned.emplace_back(AssignedName(f.word), std::string(macro));
            if ((cmd.kind == CommandKind::Test || cmd.kind == CommandKind::Bracket) && cmd.testMacro.empty())
                cmd.testMacro = macro;
            if (!cmd.nameRead) {
                const AssignmentPlace place =
                    f.commandStart || cmd.prefixOptions ? PlaceInAssignment(f.word) : AssignmentPlace::None;
                if (place == AssignmentPlace::Subscript)
                    return Refuse(macro, kInSubscript);
                if (place == AssignmentPlace::Value)
                    m_assigned.emplace_back(AssignedName(f.word), std::string(macro));
                // A program named in the program's folder or the project's, which the user chose:
                // the word starts with that folder and holds no other value.
                const bool inFolder =
                    (macro == "%AppDir" || macro == "%ProjDir") && OnlyQuotesAbove(f) &&
                    f.literal.find_first_not_of(std::string{kAppDirPart, kFolderPart}) == std::string::npos;
                if (place == AssignmentPlace::None && !inFolder)
                    return Refuse(macro, kInCommandName);
            }
        }
        f.inWord = true;
        f.word += kQuotedPart;
        f.literal += mark;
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
            EndCommand(top);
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
            if (next == '|') {
                StartCommand(f);
                return 2;
            }
            StartCommand(f, true);
            return next == '&' ? 2 : 1;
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
                Frame frame = CodeFrame(Opener::Subshell);
                frame.pipedInput = f.command.afterPipe;
                frame.command.afterPipe = frame.pipedInput;
                m_frames.push_back(std::move(frame));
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
                EndCommand(f);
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
            f.redirectOutput = next == '>';
            return next == '&' || next == '>' ? 2 : 1;
        default:  // '>'
            if (next == '(') {
                Lose(kUnfollowable);
                return 1;
            }
            f.redirectTarget = true;
            f.redirectOutput = true;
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
        const bool quoted = f.wordQuoted;
        f.word.clear();
        f.literal.clear();
        f.wordMacro.clear();
        f.inWord = false;
        f.wordQuoted = false;
        if (f.redirectTarget) {
            f.redirectTarget = false;
            if (HasMark(literal))
                return;
            if (f.redirectOutput)
                m_writtenFiles.insert(FileKey(literal));
            else
                f.command.inputFiles.push_back(literal);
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
            NameWord(f, word, literal, plain, quoted, macro);
            return;
        }
        ++cmd.arguments;
        switch (cmd.kind) {
        case CommandKind::Shell:
            ShellArgument(cmd, literal, macro, quoted);
            break;
        case CommandKind::Plain:
            PlainArgument(cmd, literal);
            break;
        case CommandKind::Names:
            // read, mapfile and getopts give the names they are given what they read.
            if (!HasMark(literal) && !literal.starts_with('-') && cmd.name != "unset" && cmd.name != "wait")
                m_inputNames.insert(literal);
            break;
        case CommandKind::For:
            if (cmd.arguments == 1 && !HasMark(literal))
                cmd.assignedName = literal;
            break;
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
            if (literal.starts_with('-') && cmd.name != "export" && literal.find_first_of("in") != std::string::npos)
                cmd.declaresIntegers = true;
            if (!literal.starts_with('-') && cmd.declaresIntegers)
                m_integerNames.insert(AssignedName(literal));
            break;
        case CommandKind::Printf: {
            // Its first word that stays, empty values or not, may be -v.
            const bool first = cmd.arguments - cmd.vanishing == 1;
            if (first && literal.starts_with("-v") && literal.size() > 2)
                cmd.assignedName = literal.substr(2);
            if (cmd.printfName)
                cmd.assignedName = literal;
            cmd.printfName = first && literal == "-v";
            if (MayVanish(literal, quoted))
                ++cmd.vanishing;
            break;
        }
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
    void NameWord(Frame& f, const std::string& word, const std::string& literal, bool plain, bool quoted,
                  const std::string& macro)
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
            if (KeepsCommandStart(word)) {
                if (word == "{" && cmd.afterPipe)
                    f.pipedInput = true;  // each command of the group may read the pipe
                return;
            }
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
        // A program in a folder macro's folder: the word must never vanish or start otherwise.
        if (!macro.empty()) {
            const WordStart start = StartOf(literal, quoted);
            if (start.vanish || start.option || start.unknown)
                Refuse(macro, kInCommandName);
        }
        const std::string name = BaseName(literal);
        if (IsOneOf(name, {"exec", "command", "builtin", "nohup", "env"})) {
            cmd.prefixOptions = true;  // the next word names the command
            return;
        }
        cmd.prefixOptions = false;
        cmd.nameRead = true;
        cmd.name = name;
        if (literal.find('/') != std::string::npos && !HasMark(literal))
            RunsWrittenFile(literal);
        if (name == "alias")
            Lose(kUnfollowable);  // a later line may read a word as another command
        if (name.find(kExpansionPart) != std::string::npos) {
            // "$X", "${SHELL:-sh}", "$(which sh)": the command may be eval or a shell.
            cmd.kind = CommandKind::Eval;
            cmd.codeArguments = kInExpandedCommand;
        } else if (name == "eval") {
            cmd.kind = CommandKind::Eval;
            cmd.codeArguments = kInEval;
        } else if (name == "trap") {
            cmd.kind = CommandKind::Eval;
            cmd.codeArguments = kInTrap;
        } else if (name == "compgen" || name == "complete") {
            cmd.kind = CommandKind::Eval;
            cmd.codeArguments = kInCompletion;
        } else if (name == "let") {
            cmd.kind = CommandKind::Let;
        } else if (IsShell(name)) {
            cmd.kind = CommandKind::Shell;
        } else if (name == "[" || name == "test") {
            cmd.kind = CommandKind::Bracket;
        } else if (IsOneOf(name, {"read", "unset", "getopts", "mapfile", "readarray", "wait"})) {
            cmd.kind = CommandKind::Names;
        } else if (IsOneOf(name, {"declare", "typeset", "local", "export", "readonly"})) {
            cmd.kind = CommandKind::Declare;
            // A value for a variable that is an array, made earlier in the line or not, is read as
            // the array's assignment by all but export (which does so only with -a).
            cmd.declaresArrays = name != "export";
        } else if (name == "printf") {
            cmd.kind = CommandKind::Printf;
        } else if (name == "for" || name == "select") {
            cmd.kind = CommandKind::For;
        }
        cmd.viaXargs = name == "xargs";
        if (cmd.kind == CommandKind::Shell || name == "." || name == "source")
            m_readsCommands.insert(cmd.id);
    }

    // An argument of a command that is no shell: a word naming a shell makes the words after it
    // that shell's, whatever program starts it (timeout, nice, sudo, xargs ...).
    void PlainArgument(Command& cmd, const std::string& literal)
    {
        if ((cmd.name == "." || cmd.name == "source") && cmd.arguments == 1 && !HasMark(literal))
            RunsWrittenFile(literal);
        if (cmd.name == "tee" && !literal.starts_with('-') && !HasMark(literal))
            m_writtenFiles.insert(FileKey(literal));
        const std::string name = BaseName(literal);
        if (name == "xargs")
            cmd.viaXargs = true;
        // Built-in commands that never start another take a shell's name as a mere word.
        if (!IsShell(name) || IsOneOf(cmd.name, {"set", "echo", "cd", "pwd", "true", "false", ":", "shift", "exit",
                                                 "return", "umask", "break", "continue"}))
            return;
        Command shell;
        shell.id = cmd.id;
        shell.nameRead = true;
        shell.arguments = cmd.arguments;
        shell.kind = CommandKind::Shell;
        shell.name = name;
        shell.afterPipe = cmd.afterPipe;
        shell.viaXargs = cmd.viaXargs;
        shell.inputFiles = cmd.inputFiles;
        cmd = std::move(shell);
        m_readsCommands.insert(cmd.id);
    }

    // An argument of a shell: its options, then its first operand, which is the script when a "-c"
    // came before. Whatever starts the shell, a value may stand among its options only in a word
    // that can never become one.
    void ShellArgument(Command& cmd, const std::string& literal, const std::string& macro, bool quoted)
    {
        if (cmd.operandRead)
            return;
        if (cmd.optionArgument) {
            cmd.optionArgument = false;
            if (!macro.empty())
                Refuse(macro, kInShellOptions);
            return;
        }
        if (cmd.optionsEnded) {
            ShellOperand(cmd, literal, macro);
            return;
        }
        const WordStart start = StartOf(literal, quoted);
        if (start.unknown) {
            // An option, "-c" among them, or the script after one.
            if (!macro.empty())
                Refuse(macro, cmd.scriptFlag ? kInShellScript : kInShellOptions);
            cmd.scriptFlag = true;
            cmd.unknownWord = true;
            return;
        }
        if (start.option) {
            if (!macro.empty())
                Refuse(macro, kInShellOptions);
            if (literal == "--" || literal == "-") {
                cmd.optionsEnded = true;
            } else if (literal.starts_with("--")) {
                cmd.optionArgument = literal == "--rcfile" || literal == "--init-file";
            } else {
                if (literal.starts_with('-') && literal.find('c') != std::string::npos)
                    cmd.scriptFlag = true;
                if (literal.starts_with('-') && literal.find('s') != std::string::npos)
                    cmd.readsInput = true;
                cmd.optionArgument = literal.find_first_of("oO") != std::string::npos;
            }
            return;
        }
        if (start.vanish) {
            // Nothing when the values are empty: the options may go on after it.
            if (start.safe && cmd.scriptFlag && !macro.empty())
                Refuse(macro, kInShellScript);
            return;
        }
        ShellOperand(cmd, literal, macro);
    }

    // A shell's first operand: its script, or the file of its script.
    void ShellOperand(Command& cmd, const std::string& literal, const std::string& macro)
    {
        cmd.operandRead = true;
        if (cmd.scriptFlag) {
            if (!macro.empty())
                Refuse(macro, kInShellScript);
            return;
        }
        if (!cmd.readsInput && !HasMark(literal))
            RunsWrittenFile(literal);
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
                f.parameterName += c;
                return 1;
            }
            if (f.nameStarted && c == ':') {
                f.parameterPhase = ParameterPhase::Colon;
                return 1;
            }
            if (f.nameStarted && (c == '-' || c == '=' || c == '?' || c == '+')) {
                f.parameterPhase = ParameterPhase::Word;
                f.assigns = c == '=';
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
                f.assigns = c == '=';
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
    std::set<std::size_t> m_readsCommands;  // the commands that read their input as commands, by id
    std::set<std::string> m_writtenFiles;   // the files the line writes with ">" or tee
    std::vector<std::pair<std::string, std::string>> m_assigned;  // variables given a macro, and the macro
    std::set<std::string> m_integerNames;   // made integers or name references by declare -i or -n
    std::set<std::string> m_inputNames;     // given what read, mapfile or getopts reads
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
            const std::size_t end = at + std::string_view(ToolMacroNames[macro]).size();
            const char following = end < text.size() ? text[end] : '\0';
            if (shell.Insert(ToolMacroNames[macro], kToolMacroVariables[macro], values[macro].empty(), following,
                             reference))
                line += reference;
            at = end;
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
