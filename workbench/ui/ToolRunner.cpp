#include "workbench/ui/ToolRunner.h"

#include <QEventLoop>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <chrono>
#include <filesystem>
#include <system_error>
#include <string_view>
#include <vector>

#include "platform/ChildProcess.h"
#include "platform/ProcessGroup.h"
#include "workbench/ui/OutputWindow.h"
#include "workbench/ui/QuorbelText.h"

namespace {

// How long a tool may take to end after SIGTERM before it is killed: make removes its half-made
// targets in that time.
constexpr std::chrono::milliseconds kEndGrace(500);

// The runs going on, the innermost last. Only the innermost reads its tool's output.
std::vector<ToolRunner*>& ActiveRuns()
{
    static std::vector<ToolRunner*> runs;
    return runs;
}

}  // namespace

ToolRunner::ExecImage ToolRunner::MakeExecImage(const ToolLaunch& launch)
{
    ExecImage image;
    image.strings = {"/bin/sh", "-c", launch.commandLine};
    const std::size_t argumentCount = image.strings.size();
    // The program's own environment, less the variables the launch sets.
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        const std::string_view text(*entry);
        const std::string_view name = text.substr(0, text.find('='));
        const bool replaced = std::any_of(launch.environment.begin(), launch.environment.end(),
                                          [name](const auto& variable) { return variable.first == name; });
        if (!replaced)
            image.strings.emplace_back(text);
    }
    for (const auto& [name, value] : launch.environment)
        image.strings.push_back(name + "=" + value);
    for (std::size_t i = 0; i < image.strings.size(); ++i) {
        (i < argumentCount ? image.argv : image.envp).push_back(image.strings[i].data());
        if (i + 1 == argumentCount)
            image.argv.push_back(nullptr);
    }
    image.envp.push_back(nullptr);
    return image;
}

ToolRunEvents& ToolRunEvents::Instance()
{
    static ToolRunEvents events;
    return events;
}

ToolRunner::ToolRunner(const ToolLaunch& launch, OutputWindow* output, QObject* parent)
    : QObject(parent), m_launch(launch), m_output(output)
{
    m_killTimer.setSingleShot(true);
    m_killTimer.setInterval(static_cast<int>(kEndGrace.count()));
    connect(&m_killTimer, &QTimer::timeout, this, [this] { platform::KillProcessGroup(static_cast<int>(m_groupId)); });
}

ToolRunner::~ToolRunner()
{
    EndToolGroup();
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(1000);
    }
}

bool ToolRunner::IsAnyRunning()
{
    return !ActiveRuns().empty();
}

bool ToolRunner::CancelInnermost()
{
    if (ActiveRuns().empty())
        return false;
    ActiveRuns().back()->Cancel();
    return true;
}

void ToolRunner::CancelAll()
{
    // A copy: a run that ends while the others are cancelled leaves the list.
    const std::vector<ToolRunner*> runs = ActiveRuns();
    for (ToolRunner* run : runs)
        run->Cancel();
}

const ToolLaunch* ToolRunner::InnermostLaunch()
{
    return ActiveRuns().empty() ? nullptr : &ActiveRuns().back()->m_launch;
}

bool ToolRunner::IsInnermost() const
{
    return !ActiveRuns().empty() && ActiveRuns().back() == this;
}

void ToolRunner::EndToolGroup()
{
    if (m_groupId <= 0)
        return;
    platform::EndProcessGroup(static_cast<int>(m_groupId), kEndGrace);
    platform::ForgetGroupAtProgramEnd(static_cast<int>(m_groupId));
}

void ToolRunner::Show(const OutputChange& change)
{
    if (m_output && (change.eraseCount > 0 || !change.text.empty()))
        m_output->ApplyChange(change);
}

void ToolRunner::ShowText(const std::string& text)
{
    ToolOutputDecoder decoder;
    Show(decoder.Feed(text));
}

void ToolRunner::ReadAvailable()
{
    const QByteArray bytes = m_process.readAll();
    if (!bytes.isEmpty())
        Show(m_decoder.Feed(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))));
}

void ToolRunner::Run()
{
    if (m_output) {
        m_output->SetText(m_launch.shownLine.empty() ? m_launch.commandLine : m_launch.shownLine);
        ShowText("\r\n");
    }
    m_decoder.Reset();
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.setStandardInputFile(QProcess::nullDevice());
    // The shell starts from bytes made here, not from Qt's texts: the line and the values of the
    // macros reach it unchanged, UTF-8 or not. Between fork and exec the child only points at them.
    m_exec = MakeExecImage(m_launch);
    // The working folder is changed to by its bytes too: Qt's own change reads the name as UTF-8,
    // and a folder whose name is not would never be found.
    const char* folder = m_launch.workingDirectory.empty() ? nullptr : m_launch.workingDirectory.c_str();
    if (folder != nullptr) {
        std::error_code error;
        if (!std::filesystem::is_directory(m_launch.workingDirectory, error)) {
            const std::string reason = error ? error.message() : std::strerror(ENOTDIR);
            ShowText(ToolErrorText(kCreateProcessFailedText, "chdir: " + reason));
            return;
        }
    }
    m_process.setChildProcessModifier([argv = m_exec.argv.data(), envp = m_exec.envp.data(), folder] {
        if (folder != nullptr && ::chdir(folder) != 0) {
            // The folder went between the test above and here.
            static constexpr char kFailure[] = "chdir: the working folder is gone\n";
            [[maybe_unused]] const auto written = ::write(STDOUT_FILENO, kFailure, sizeof kFailure - 1);
            ::_exit(127);
        }
        platform::ResetSignalsForProgram();
        platform::BecomeProcessGroupLeader();
        ::execve(argv[0], argv, envp);
        // The shell could not start with the values: never let QProcess's own start run the line
        // without them. The tool ends with the shell's status for a program that cannot run.
        ::_exit(127);
    });
    m_process.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), TextToQt(m_launch.commandLine)});
    if (!m_process.waitForStarted(-1)) {
        ShowText(ToolErrorText(kCreateProcessFailedText, TextFromQt(m_process.errorString())));
        return;
    }
    // The shell has passed exec, so it leads its group by now.
    m_groupId = m_process.processId();
    platform::EndGroupWithProgram(static_cast<int>(m_groupId));

    ActiveRuns().push_back(this);
    emit ToolRunEvents::Instance().RunsChanged();
    QEventLoop loop;
    connect(&m_process, &QProcess::readyRead, this, [this] {
        if (IsInnermost())
            ReadAvailable();
    });
    connect(&m_process, &QProcess::finished, &loop, &QEventLoop::quit);
    connect(&m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::ReadError)
            ShowText(ToolErrorText(kReadFailedText, TextFromQt(m_process.errorString())));
    });
    QMetaObject::Connection stop;
    if (m_output)
        stop = connect(m_output, &OutputWindow::StopRequested, this, [this] {
            if (IsInnermost())
                Cancel();
        });
    // An inner run may have ended the loop's wait early: keep going until this tool has ended.
    // A loop that returns at once (-1) means the application is quitting: the tool ends now.
    while (m_process.state() != QProcess::NotRunning) {
        if (loop.exec() == -1) {
            m_cancel = true;
            EndToolGroup();
            m_process.waitForFinished(1000);
            break;
        }
    }
    m_killTimer.stop();
    // Whatever the shell left running belongs to the tool and ends with it.
    EndToolGroup();
    ReadAvailable();
    Show(m_decoder.Flush());
    const bool bySignal = m_process.exitStatus() != QProcess::NormalExit;
    // A tool that was stopped did not succeed, whatever status it ended with.
    ShowText(m_cancel ? std::string(kCancelledText) : ToolExitText(bySignal, m_process.exitCode()));
    m_exitCode = bySignal ? -1 : m_process.exitCode();
    m_process.disconnect(this);
    m_process.disconnect(&loop);
    disconnect(stop);

    ActiveRuns().erase(std::remove(ActiveRuns().begin(), ActiveRuns().end(), this), ActiveRuns().end());
    emit ToolRunEvents::Instance().RunsChanged();
    if (!ActiveRuns().empty())
        ActiveRuns().back()->ReadAvailable();
    else
        emit ToolRunEvents::Instance().AllRunsEnded();
}

void ToolRunner::Cancel()
{
    if (m_process.state() == QProcess::NotRunning || m_cancel)
        return;
    if (!platform::RequestProcessGroupEnd(static_cast<int>(m_groupId))) {
        const int error = errno;
        ShowText(ToolErrorText(kTerminateFailedText, std::strerror(error)));
        m_process.kill();
        return;
    }
    m_cancel = true;
    m_killTimer.start();
}
