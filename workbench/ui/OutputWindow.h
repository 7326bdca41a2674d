#pragma once
#include <QPlainTextEdit>

#include "workbench/ToolOutput.h"

// The output window of the tool runs: a read-only text, bright green on black, in the fixed-pitch
// font. A run replaces its text with the command line and then appends the tool's output as it
// comes. Esc never closes it: it asks to stop the running tool. Ctrl+C and Ctrl+A copy and select
// the output, whatever the main window's Copy and Select All do elsewhere. A double click hands the
// line under the pointer (at most 2000 characters) to whoever opens the file a message names, the
// folder that make reported entering put before a relative name.
class OutputWindow : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit OutputWindow(QWidget* parent = nullptr);

    // Replaces the whole text.
    void SetText(const std::string& text);
    // Applies a change from the tool's output: characters erased from the end, then text added;
    // the end stays in view.
    void ApplyChange(const OutputChange& change);
    void Clear();
    // The line at `pos` (viewport coordinates), cut to kMessageLineLimit characters.
    QString LineAt(const QPoint& pos) const;

signals:
    void LineDoubleClicked(const QString& line);
    // Esc was pressed: the running tool, if any, should stop.
    void StopRequested();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};
