#pragma once
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QTimer>

#include <string>
#include <vector>

#include "workbench/ToolOutput.h"
#include "workbench/ToolRun.h"

class OutputWindow;

// One run of a tool: "/bin/sh -c <command line>" in the project folder, with the variables of the
// launch in its environment byte for byte, its standard input the null device (a tool that reads
// its input ends at once instead of waiting for the output it writes), its standard output and
// standard error merged into the output window. Run() returns
// when the tool has ended; meanwhile the event loop keeps running, so menus, editing and other
// commands work, another tool run included. A run started inside a run finishes before the outer
// run takes up its output again.
//
// The shell is the leader of a process group of its own, so the tool is the whole group: what the
// shell started (make, the compiler, a program sent to the background) ends with it. Cancel ends
// the group; when the shell has ended, whatever of its group still runs is ended too, and the
// runner's destructor ends a tool that still runs (the application quitting during a run), and a
// signal that ends the program ends the tool first.
class ToolRunner : public QObject {
    Q_OBJECT
public:
    ToolRunner(const ToolLaunch& launch, OutputWindow* output, QObject* parent = nullptr);
    ~ToolRunner() override;

    // Runs the tool to its end. The output window's text becomes the command line and a line end,
    // then the tool's output follows as it arrives.
    void Run();
    // Ends the tool, every process of it: SIGTERM to its group, SIGKILL after a short grace.
    // "Cancelled. ... Process stopped." follows its output. Nothing when it is not running.
    void Cancel();

    // The runs going on are known here, and only here (a run inside a run is the innermost).
    // True while any run is going on.
    static bool IsAnyRunning();
    // Cancels the innermost run going on, the one whose output the window shows; false when none.
    static bool CancelInnermost();
    // Cancels every run going on.
    static void CancelAll();
    // What the innermost run going on runs; null when none.
    static const ToolLaunch* InnermostLaunch();
    // The tool's exit code after Run(); -1 when it did not end normally.
    int ExitCode() const { return m_exitCode; }

private:
    // What the child hands to execve: the strings and the pointers to them.
    struct ExecImage {
        std::vector<std::string> strings;
        std::vector<char*> argv;
        std::vector<char*> envp;
    };
    static ExecImage MakeExecImage(const ToolLaunch& launch);

    void ReadAvailable();
    void Show(const OutputChange& change);
    void ShowText(const std::string& text);
    bool IsInnermost() const;
    void EndToolGroup();

    ToolLaunch m_launch;
    ExecImage m_exec;
    QPointer<OutputWindow> m_output;
    QProcess m_process;
    ToolOutputDecoder m_decoder;
    QTimer m_killTimer;  // after a Cancel: kills what the SIGTERM left
    qint64 m_groupId = 0;  // the shell's pid, the id of the tool's process group; 0 before the start
    bool m_cancel = false;
    int m_exitCode = -1;
};

// Emits the signals of every runner: the windows connect once, here.
class ToolRunEvents : public QObject {
    Q_OBJECT
public:
    static ToolRunEvents& Instance();
signals:
    // A run started or ended.
    void RunsChanged();
    void AllRunsEnded();
};
