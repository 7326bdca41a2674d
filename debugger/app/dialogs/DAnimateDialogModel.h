#pragma once
#include <string>

#include "debugger/app/dialogs/DEntryDialogModel.h"

struct AnimateMemory;

// "Animate": repeats STEP, NEXT or ISTEP with a delay between the steps, for a number of steps
// (0: until stopped). OK issues the chosen command with "%u %u" (delay, steps). A delay that differs
// from the remembered one is stored at once as "Animation delay" in "Settings".
class DAnimateDialogModel : public DEntryDialogModel {
public:
    enum Field { kDelayField, kStepsField };
    enum class Step { Into, Over, Instructions };
    static constexpr unsigned kMaxDelayMs = 59999;
    static constexpr unsigned kMaxSteps = 2147483647;
    static constexpr const char* kStopText =
        "To stop animation, press the green Go/Halt button on the toolbar, or press and hold the Esc key.";

    // Presets the fields from `memory` (the run's, in the dialogs' memory, when not given); its
    // unset delay becomes 1000, or the profile's value.
    explicit DAnimateDialogModel(DDialogContext& context);
    DAnimateDialogModel(DDialogContext& context, AnimateMemory& memory);

    std::string TemplateTitle() const override { return "Animate"; }
    std::string delayText;
    std::string stepsText;
    // The picture button pressed: its command (STEP for OK).
    void Choose(Step step);
    Step Chosen() const { return m_step; }
    int CommandId() const override;
    std::string Line() const override;

protected:
    int CheckFields() override;
    void RememberEntries() override;

private:
    AnimateMemory& m_memory;
    Step m_step = Step::Into;
    unsigned m_delay = 0;
    unsigned m_steps = 0;
};
