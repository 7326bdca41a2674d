#pragma once
#include <QObject>
#include <QString>

#include <string>
#include <vector>

class DocumentArea;
class OutputWindow;
class QuorbelActions;
class ToolRunner;

// The project's tools and the output window: Tool 1..3 run into the output window, Stop Tool
// ends the run whose output is shown (as Esc in the output window does), and a double click on a
// message line opens the file it names at that line.
class ToolCommands : public QObject {
    Q_OBJECT
public:
    // The output window is a child of `window`; the window and `documents` outlive this object.
    ToolCommands(QWidget* window, DocumentArea& documents, const QuorbelActions& actions);
    ~ToolCommands() override;

    OutputWindow* Output() const { return m_output; }

    // Runs tool 0..2 of theProject for the document at `docPath` ("" for none); returns when the
    // tool has ended, the event loop running meanwhile.
    void RunTool(int tool, const std::string& docPath);
    // Ends every tool that runs.
    void StopAll();

    // The double click on a line of the output window: opens the file a message line names with
    // that line selected.
    void OpenFileAtLine(const QString& line);
    void ClearOutput();

    // The tool buttons' tooltips (the tools' names) and enabled states from theProject; Stop is
    // enabled while a tool runs.
    void UpdateToolActions(bool hasView);
    // What the status bar says of the runs: "Ready", or which tool runs.
    static QString RunStateText();

signals:
    // A run started or ended: the status bar's text is RunStateText().
    void RunStateChanged(const QString& text);

private:
    DocumentArea& m_documents;
    const QuorbelActions& m_actions;
    OutputWindow* m_output;
};

// Asked when the main window closes while a tool runs: Yes ends the tool, then the window closes
// (the documents offered for saving as always); No leaves window and tool running.
inline constexpr const char* kEndRunningToolQuestion = "A tool is still running.\n\nEnd it and close quorbel?";
