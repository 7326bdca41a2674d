#pragma once

class DMainWindow;
class GrScreenshotTour;

// The screenshot tour of Debrix51: the main window as the start-up command file left it, then the
// steps every pane and dialog family registered (debugger_windows::RegisterTourSteps), and the checks
// that every pane's and every dialog's text reads on its background, in the light and the dark run.
void AddDebrix51Tour(GrScreenshotTour& tour, DMainWindow& window);
