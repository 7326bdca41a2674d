#pragma once
#include <memory>

class GrScreenshotTour;
class QuorbelMainWindow;
class QuorbelPrompts;

// Prompts that never wait: messages go to standard error, questions are answered No, dialogs
// and file dialogs are cancelled. A tour shows its dialogs itself.
std::unique_ptr<QuorbelPrompts> MakeTourPrompts();

// Quorbel's windows and dialogs, one screenshot each. The tour expects to start in a folder whose
// start project builds an sdcc program (scripts/screenshots.d/quorbel.sh makes one).
void AddQuorbelTour(GrScreenshotTour& tour, QuorbelMainWindow& window);
