/*
 * Walks through a list of windows from the event loop, saving a picture of each, and ends the
 * program with a result code. Steps and checks are added first, then Start schedules step 0.
 * RunStep opens a window and leaves the grab, the window checks and the closing to a timer, whose
 * callback moves on to the next index. Past the last step Finish runs the remaining checks and
 * exits. Failures add up in m_failed and don't stop the tour.
 */
#include "grlib/ui/GrScreenshotTour.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QTextStream>
#include <QTimer>
#include <QWidget>

#include <cstdio>

QString GrScreenshotTour::RequestedFolder()
{
    return qEnvironmentVariable(kFolderVariable);
}

bool GrScreenshotTour::DarkRequested()
{
    // A variable set to an empty text counts as not set.
    return !qEnvironmentVariableIsEmpty(kDarkVariable);
}

GrScreenshotTour::GrScreenshotTour(const QString& program, const QString& folder, QObject* parent)
    : QObject(parent), m_program(program), m_folder(folder)
{
}

void GrScreenshotTour::AddStep(Step step)
{
    m_steps.push_back(std::move(step));
}

void GrScreenshotTour::AddCheck(const QString& name, std::function<QStringList()> check)
{
    m_checks.emplace_back(name, std::move(check));
}

void GrScreenshotTour::AddWindowCheck(const QString& name, std::function<QStringList(QWidget& window)> check)
{
    m_windowChecks.emplace_back(name, std::move(check));
}

void GrScreenshotTour::Start()
{
    QDir().mkpath(m_folder);
    // The first step waits for the event loop, since QCoreApplication::exit has no effect before
    // the loop runs; a tour without steps would otherwise not end.
    QTimer::singleShot(m_settleMs, this, [this] { RunStep(0); });
}

void GrScreenshotTour::RunStep(std::size_t index)
{
    if (index >= m_steps.size()) {
        Finish();
        return;
    }
    Step& step = m_steps[index];
    // The QPointer turns null if the window is deleted during the wait; the step then counts as
    // failed, just as when `open` returns nothing.
    QPointer<QWidget> widget = step.open ? step.open() : nullptr;
    // Let layouts, deferred resizes and queued paints happen before the grab.
    QTimer::singleShot(m_settleMs, this, [this, index, widget] {
        // Looked up again by index, because a reference kept over the wait would dangle if a step
        // were added meanwhile.
        Step& current = m_steps[index];
        const QString fileName = m_program + QLatin1Char('-') + current.name + QStringLiteral(".png");
        const QString path = QDir(m_folder).filePath(fileName);
        bool written = false;
        if (widget) {
            QCoreApplication::processEvents();
            written = widget->grab().save(path, "PNG");
        }
        if (written) {
            // Opened anew for each picture, so it must append to keep the earlier lines. Inside
            // this block `index` is the file; the step number is meant again further down.
            QFile index(QDir(m_folder).filePath(QStringLiteral("index.txt")));
            if (index.open(QIODevice::Append | QIODevice::Text))
                QTextStream(&index) << fileName << QStringLiteral("  ") << current.description << '\n';
        } else {
            ++m_failed;
            std::fprintf(stderr, "screenshot %s was not written\n", qPrintable(fileName));
        }
        // A check adds one to the count however many lines it returns. A step with no picture and
        // two failing checks therefore adds three in total.
        for (const auto& [name, check] : m_windowChecks) {
            const QStringList failures = widget ? check(*widget) : QStringList();
            for (const QString& failure : failures)
                std::fprintf(stderr, "%s check %s failed on %s: %s\n", qPrintable(m_program), qPrintable(name),
                             qPrintable(current.name), qPrintable(failure));
            if (!failures.isEmpty())
                ++m_failed;
        }
        // Runs even when the grab failed, so that this window doesn't stay open during the next
        // step.
        if (current.close)
            current.close();
        // The next step only sets a timer and returns, so the call depth doesn't grow with the
        // number of steps.
        RunStep(index + 1);
    });
}

void GrScreenshotTour::Finish()
{
    // These run once, after each step has had its close called, and need no window.
    for (const auto& [name, check] : m_checks) {
        const QStringList failures = check();
        for (const QString& failure : failures)
            std::fprintf(stderr, "%s check %s failed: %s\n", qPrintable(m_program), qPrintable(name), qPrintable(failure));
        if (!failures.isEmpty())
            ++m_failed;
    }
    QCoreApplication::exit(m_failed == 0 ? 0 : 1);
}
