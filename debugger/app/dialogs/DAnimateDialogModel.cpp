/*
 * Turns two text fields and a chosen kind of step into a repeating step command. The constructor
 * presets the texts from the remembered values, CheckFields parses them into m_delay and m_steps,
 * and Line and RememberEntries work from those numbers, not from the texts. CheckFields must
 * therefore succeed before either is used.
 */
#include "debugger/app/dialogs/DAnimateDialogModel.h"

#include <cctype>

#include "debugger/app/dialogs/DDialogMemory.h"
#include "debugger/app/dialogs/DDialogContext.h"
#include "grlib/GrErrors.h"
#include "grlib/GrRegistryManager.h"
#include "grlib/GrStrings.h"

namespace {

constexpr const char* kSection = "Settings";
constexpr const char* kDelayValue = "Animation delay";

int CommandOf(DAnimateDialogModel::Step step)
{
    switch (step) {
    case DAnimateDialogModel::Step::Into: return StrId::Step;
    case DAnimateDialogModel::Step::Over: return StrId::Next;
    case DAnimateDialogModel::Step::Instructions: return StrId::IStep;
    }
    // Reached only by a value outside the enumeration, which then counts as Into.
    return StrId::Step;
}

// A decimal number within 0..maximum, blanks around it allowed.
bool ParseInRange(const std::string& text, unsigned maximum, unsigned& value)
{
    size_t i = text.find_first_not_of(" \t");
    if (i == std::string::npos)
        return false;
    const size_t end = text.find_last_not_of(" \t");
    unsigned long long number = 0;
    // Only digits pass, so a sign or a blank between digits is refused. Testing the range after
    // each digit keeps the number from overflowing on long input: with maximum 59999, "60000"
    // fails at its fifth digit. On failure the caller's value stays untouched.
    for (; i <= end; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
            return false;
        number = number * 10 + static_cast<unsigned>(text[i] - '0');
        if (number > maximum)
            return false;
    }
    value = static_cast<unsigned>(number);
    return true;
}

std::string RangeMessage(unsigned maximum)
{
    return "Please enter an integer between 0 and " + std::to_string(maximum) + ".";
}

}  // namespace

DAnimateDialogModel::DAnimateDialogModel(DDialogContext& context)
    : DAnimateDialogModel(context, context.DialogMemory().Animate())
{
}

DAnimateDialogModel::DAnimateDialogModel(DDialogContext& context, AnimateMemory& memory)
    : DEntryDialogModel(DialogId::Animate, context, StrId::Step, 0), m_memory(memory)
{
    // A negative delay means none has been set in this run. The 1000 goes in first so that it
    // stands when the profile has no value.
    if (m_memory.delayMs < 0) {
        m_memory.delayMs = 1000;
        GrRegistryManager(kSection, false).Integer(kDelayValue, m_memory.delayMs);
    }
    delayText = std::to_string(m_memory.delayMs);
    stepsText = std::to_string(m_memory.steps);
}

void DAnimateDialogModel::Choose(Step step)
{
    m_step = step;
}

int DAnimateDialogModel::CommandId() const
{
    return CommandOf(m_step);
}

std::string DAnimateDialogModel::Line() const
{
    return std::to_string(m_delay) + " " + std::to_string(m_steps);
}

int DAnimateDialogModel::CheckFields()
{
    // The first bad field ends the check, so a refused delay leaves the steps unparsed. Text that
    // is no number gets the same error code as one too large.
    if (!ParseInRange(delayText, kMaxDelayMs, m_delay))
        return Refuse(kDelayField, GrError::ValueTooLarge, RangeMessage(kMaxDelayMs));
    if (!ParseInRange(stepsText, kMaxSteps, m_steps))
        return Refuse(kStepsField, GrError::ValueTooLarge, RangeMessage(kMaxSteps));
    return 0;
}

void DAnimateDialogModel::RememberEntries()
{
    // The profile is written only when the delay has changed. The cast loses nothing, as
    // CheckFields caps the delay at 59999. The step count goes to the memory alone.
    if (static_cast<int>(m_delay) != m_memory.delayMs) {
        m_memory.delayMs = static_cast<int>(m_delay);
        GrRegistryManager(kSection, true).Integer(kDelayValue, m_memory.delayMs);
    }
    m_memory.steps = m_steps;
}
