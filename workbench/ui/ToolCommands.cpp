/*
 * Connects the tool actions to runs of the project's tools, and double clicks in the output window
 * to the editor. RunTool turns a tool of theProject into a ToolLaunch and stays in ToolRunner::Run
 * until the tool ends; the event loop goes on meanwhile, so the other methods, and RunTool itself,
 * can be entered during a run. ToolRunEvents reports starts and ends, which keep the Stop action
 * and the status text in step.
 */
#include "workbench/ui/ToolCommands.h"

#include <QAction>

#include <filesystem>
#include <string>
#include <system_error>

#include "workbench/ui/DocumentArea.h"
#include "workbench/ui/OutputWindow.h"
#include "workbench/ui/QuorbelCommands.h"
#include "workbench/ui/QuorbelDocument.h"
#include "workbench/ui/QuorbelText.h"
#include "workbench/ui/QuorbelView.h"
#include "workbench/ui/ToolRunner.h"
#include "workbench/ProjectInfo.h"
#include "workbench/ToolRun.h"
#include "workbench/WorkbenchUi.h"

namespace {

constexpr std::size_t kToolTipLimit = 79;

}  // namespace

ToolCommands::ToolCommands(QWidget* window, DocumentArea& documents, const QuorbelActions& actions)
    : m_documents(documents), m_actions(actions), m_output(new OutputWindow(window))
{
    connect(m_output, &OutputWindow::LineDoubleClicked, this, &ToolCommands::OpenFileAtLine);
    for (int tool = 0; tool < kToolCount; ++tool) {
        // The tool number is captured by value because the loop variable is gone when the action
        // fires. The document is looked up at the click, so the tool gets the one active then.
        connect(actions(kToolCommands[tool]), &QAction::triggered, this, [this, tool] {
            QuorbelDocument* document = m_documents.ActiveDocument();
            RunTool(tool, document ? PathFromQt(document->Path()) : std::string());
        });
    }
    QAction* stop = actions(QuorbelCommand::StopTool);
    stop->setEnabled(false);
    // As Esc in the output window: the run whose output is shown ends.
    connect(stop, &QAction::triggered, this, [] { ToolRunner::CancelInnermost(); });
    connect(&ToolRunEvents::Instance(), &ToolRunEvents::RunsChanged, this, [this] {
        m_actions(QuorbelCommand::StopTool)->setEnabled(ToolRunner::IsAnyRunning());
        emit RunStateChanged(RunStateText());
    });
}

QString ToolCommands::RunStateText()
{
    // The launch belongs to the run, so the pointer is used at once and not kept. With tool 2
    // started during tool 1, the text names tool 2 until it ends, then tool 1 again.
    const ToolLaunch* launch = ToolRunner::InnermostLaunch();
    if (launch == nullptr)
        return QStringLiteral("Ready");
    return QStringLiteral("Running %1 ...").arg(TextToQt(launch->name));
}

ToolCommands::~ToolCommands() = default;

void ToolCommands::RunTool(int tool, const std::string& docPath)
{
    ToolLaunch launch;
    if (PrepareToolRun(theProject, tool, docPath, launch) != ToolRunCheck::Ready)
        return;
    // Offered before the start so that the tool can read the saved text. The run goes on whatever
    // the answer was.
    if (launch.updateDocs)
        m_documents.OfferToSaveModified();
    const std::string& name = theProject.Tool(tool).name;
    // Tools count from 0 here but from 1 for the user: tool 0 without a name is shown as "Tool 1".
    launch.name = name.empty() ? "Tool " + std::to_string(tool + 1) : name;
    // The runner can live on the stack because Run returns only after the tool has ended or failed
    // to start.
    ToolRunner runner(launch, m_output);
    runner.Run();
}

void ToolCommands::StopAll()
{
    ToolRunner::CancelAll();
}

void ToolCommands::OpenFileAtLine(const QString& line)
{
    int lineNumber = 0;
    std::string name;
    if (!ParseToolMessageLine(TextFromQt(line), lineNumber, name))
        return;
    const std::string file = ResolveToolMessageFile(name, theProject.Files(), theProject.GetProjDir());
    // Tested by the name's bytes: Qt's file classes read a name that is not UTF-8 as another.
    std::error_code error;
    // The overload with an error code does not throw; a path that cannot be examined is reported
    // as not found too.
    if (!std::filesystem::exists(file, error)) {
        ShowWorkbenchMessage(TextFromQt(QStringLiteral("File (%1) not found").arg(NameToShow(file))));
        return;
    }
    QuorbelView* view = m_documents.OpenDocumentFile(PathToQt(file));
    if (view == nullptr)
        return;
    // A document may have several views; the line is selected in its first one, whichever view the
    // opening returned.
    QuorbelView* first = view->Document()->Views().front();
    m_documents.Activate(first);
    first->SelectLine(lineNumber);
}

void ToolCommands::ClearOutput()
{
    m_output->Clear();
}

void ToolCommands::UpdateToolActions(bool hasView)
{
    for (int tool = 0; tool < kToolCount; ++tool) {
        QAction* action = m_actions(kToolCommands[tool]);
        // A copy, so that shortening it for the tooltip leaves the project's name whole: 100 bytes
        // become 79.
        std::string name = theProject.Tool(tool).name;
        if (name.size() > kToolTipLimit)
            name.resize(kToolTipLimit);
        action->setToolTip(TextToQt(name));
        // A view runs a tool only when the project defines it; without a view the frame's own
        // command runs and reports a missing command.
        action->setEnabled(!hasView || theProject.HasToolCommand(tool));
    }
    m_actions(QuorbelCommand::StopTool)->setEnabled(ToolRunner::IsAnyRunning());
}
