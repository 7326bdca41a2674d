#pragma once
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

class QWidget;

// A program's tour of its own windows for the screenshot script: started with the environment
// variable DEBRIX_SCREENSHOTS naming an output folder, the program runs its steps one after the
// other, each opening a window or dialog (never with a blocking exec), waiting until the event
// loop has settled, grabbing the widget into "<folder>/<program>-<name>.png" and adding a line
// "<file name>  <what it shows>" to "<folder>/index.txt". After the last step the program quits.
// A program's tour lives beside its main.
class GrScreenshotTour : public QObject {
    Q_OBJECT
public:
    struct Step {
        QString name;         // the file name part: "scroll-view"
        QString description;  // what the picture shows, for the index
        // Opens the window and returns the widget to grab (null: the step is reported as failed).
        std::function<QWidget*()> open;
        // Closes what `open` opened; optional.
        std::function<void()> close;
    };

    static constexpr const char* kFolderVariable = "DEBRIX_SCREENSHOTS";
    // The output folder named by DEBRIX_SCREENSHOTS; empty when the program runs normally.
    static QString RequestedFolder();
    // Set (to anything) for the tour's run under a dark palette; the program names its pictures
    // apart and may tour fewer windows.
    static constexpr const char* kDarkVariable = "DEBRIX_SCREENSHOTS_DARK";
    static bool DarkRequested();

    GrScreenshotTour(const QString& program, const QString& folder, QObject* parent = nullptr);

    void AddStep(Step step);
    // A check run after the last step: it returns what it found wrong, one line each (empty: all
    // well). Every line goes to standard error and the tour fails.
    void AddCheck(const QString& name, std::function<QStringList()> check);
    // A check of every window a step opened, run on it after its grab (before the step closes
    // it); it returns what it found wrong, one line each, reported and counted as a check above.
    void AddWindowCheck(const QString& name, std::function<QStringList(QWidget& window)> check);
    // Runs the steps from the event loop; quits the application with exit code 0, or 1 when a
    // step failed.
    void Start();
    // How long the event loop runs after a step opened its window, before the grab.
    void SetSettleMs(int ms) { m_settleMs = ms; }

    int FailedSteps() const { return m_failed; }

private:
    void RunStep(std::size_t index);
    void Finish();

    QString m_program;
    QString m_folder;
    std::vector<Step> m_steps;
    std::vector<std::pair<QString, std::function<QStringList()>>> m_checks;
    std::vector<std::pair<QString, std::function<QStringList(QWidget&)>>> m_windowChecks;
    int m_settleMs = 150;
    int m_failed = 0;
};
