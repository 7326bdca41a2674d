/*
 * Backs text panes with a repeatable search and with the watch and source entries of a context
 * menu. A search keeps its text, direction and case flag between calls, and the case flag also
 * goes through the settings profile. The menu helpers take the selected text or the word under the
 * click, test it with the parser and build a label or command string from it.
 */
#include "debugger/app/panes/DTextViewActions.h"

#include "debugger/core/DParser.h"
#include "debugger/core/MappedAddress.h"
#include "debugger/core/TypedValue.h"
#include "grlib/GrErrors.h"
#include "grlib/GrRegistryManager.h"
#include "grlib/GrStrings.h"
#include "grlib/GrTextLines.h"

namespace {
constexpr const char* kSettingsSection = "Settings";
constexpr const char* kCaseKey = "Case Sensitive Search";
}  // namespace

void DTextSearch::Remember(const std::string& text, bool forward, bool matchCase)
{
    m_text = text;
    m_forward = forward;
    // The profile is opened for writing only when the flag differs from the one held, so repeating
    // a search with the same setting writes nothing.
    if (matchCase != m_matchCase) {
        m_matchCase = matchCase;
        GrRegistryManager profile(kSettingsSection, true);
        profile.Boolean(kCaseKey, m_matchCase);
    }
}

void DTextSearch::LoadCaseFlag()
{
    GrRegistryManager profile(kSettingsSection, false);
    profile.Boolean(kCaseKey, m_matchCase);
}

int DTextSearch::Find(GrScrollModel& pane, const std::string& text, int direction, bool& openDialog)
{
    // Direction 0 keeps the remembered direction, and an empty text below keeps the remembered
    // text.
    if (direction != 0)
        m_forward = direction > 0;
    if (!text.empty())
        m_text = text;
    return Again(pane, m_forward, openDialog);
}

int DTextSearch::Again(GrScrollModel& pane, bool forward, bool& openDialog)
{
    return Again([&pane](const std::string& text, bool down, bool matchCase) {
        return pane.FindString(text, down, matchCase);
    }, forward, openDialog);
}

int DTextSearch::Again(const Finder& find, bool forward, bool& openDialog)
{
    // With no text to look for the result is 0 as well, so callers must test openDialog before
    // taking 0 as a match.
    openDialog = m_text.empty();
    if (openDialog)
        return 0;
    if (find(m_text, forward, m_matchCase))
        return 0;
    return forward ? GrError::NotFoundForward : GrError::NotFoundBackward;
}

std::string TextViewSelectedText(const GrScrollModel& pane, const GrTextLines& store, const GrCell& rightClick)
{
    // A selection across several lines is passed over, and the word under the click is used
    // instead.
    if (pane.HasSelection() && pane.Anchor().line == pane.End().line)
        return pane.SelectedText();
    if (rightClick.line < 0 || rightClick.line >= store.GetLineCount() || rightClick.column < 0)
        return {};
    int first = rightClick.column;
    int end = first;
    store.GetWordAt(rightClick.line, first, end);
    std::string word;
    if (end > first)
        store.GetRangeText(word, rightClick.line, first, rightClick.line, end);
    return word;
}

bool TextIsExpression(const std::string& text, bool addressOnly)
{
    if (text.empty())
        return false;
    DParser parser(text.c_str());
    TypedValue value;
    // The parser must use up the whole text: a valid expression with something left after it is
    // refused.
    return parser.GetTypedValue(&value, addressOnly) == 0 && parser.IsEmpty();
}

std::string AddWatchLabel(const std::string& text)
{
    return "&Add Watch of " + text;
}

std::string ViewSourceLabel(const std::string& text)
{
    return "&View Source at " + text;
}

std::string AddWatchCommand(const std::string& text)
{
    if (!TextIsExpression(text, false))
        return {};
    return GrLoadString(StrId::Watch) + " " + text;
}

std::string ViewSourceCommand(const std::string& text)
{
    if (!TextIsExpression(text, true))
        return {};
    DParser parser(text.c_str());
    MappedAddress address;
    if (parser.GetMappedAddress(&address) != 0)
        return {};
    return GrLoadString(StrId::Source) + " " + text;
}

std::string FileViewStatusText(int firstVisibleLine, const std::string& fileName)
{
    if (fileName.empty())
        return {};
    return GrFormat(GrLoadString(StrId::LineInFile), {firstVisibleLine + 1, ' ', fileName});
}
