#pragma once
#include <string>

#include "debugger/core/DialogModel.h"

class GrFileDialogSpec;

// The VIEW file dialog: the file chooser on the view-file memory with an options page of two check
// boxes, both off whenever the dialog opens. On OK the window has set `path`; VIEW is then issued
// with CommandArguments.
class DViewFileDialogModel : public DialogModel {
public:
    explicit DViewFileDialogModel(GrFileDialogSpec& spec) : DialogModel(DialogId::ViewFile), m_spec(spec) {}

    GrFileDialogSpec& Spec() { return m_spec; }
    // The dialog's title: the command word.
    std::string Title() const;

    // "View as &Hexadecimal bytes"
    bool hexadecimal = false;
    // "Show in &View pane"
    bool viewPane = false;
    // The chosen file.
    std::string path;

    // The path in double quotes, then " V" for the View pane and " X" for hexadecimal, in that order.
    std::string CommandArguments() const;

private:
    GrFileDialogSpec& m_spec;
};
