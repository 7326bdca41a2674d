#pragma once

class DMainWindow;
class GrScreenshotTour;

// The screenshot tour of Debrix51: the main window as the start-up command file left it, then the
// steps every pane and dialog family registered (debugger_windows::RegisterTourSteps), and the check
// that every pane's text reads on its background. In the dark run only the panes are shown.
void AddDebrix51Tour(GrScreenshotTour& tour, DMainWindow& window);
