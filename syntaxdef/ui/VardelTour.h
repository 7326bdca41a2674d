#pragma once

class CVardelDlg;
class GrScreenshotTour;

// Vardel's windows for the screenshot script: the fresh dialog, the dialog with the shipped
// lexer loaded and a word chosen, "View all sections", the help test, the unsaved-changes
// question and the About box.
void AddVardelTour(GrScreenshotTour& tour, CVardelDlg& dialog);
