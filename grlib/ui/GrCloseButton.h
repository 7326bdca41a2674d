#pragma once

class QPushButton;

// Every Close button of the suite looks the same, whatever its role: the text "&Close" and, where
// the style puts pictures on dialog buttons, the style's Close picture.
void GrLookAsClose(QPushButton* button);
