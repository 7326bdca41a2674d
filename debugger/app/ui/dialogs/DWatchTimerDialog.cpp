/*
 * Shows the timed refresh settings as a spin box and four check boxes, and Chosen() reads them
 * back into a new Settings value. The settings passed in are only read, so a cancelled dialog
 * leaves them as they were.
 */
#include "debugger/app/ui/dialogs/DWatchTimerDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSpinBox>
#include <QVBoxLayout>

DWatchTimerDialog::DWatchTimerDialog(const DTimedRefresh::Settings& current, bool talksWhileRunning, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TimedUpdateDialog"));
    setWindowTitle(QStringLiteral("Timed Update"));
    m_interval = new QSpinBox(this);
    m_interval->setObjectName(QStringLiteral("Interval"));
    // The range must be set before the value: a spin box starts with 0 to 99 and clamps, so an
    // interval of 300 would otherwise become 99.
    m_interval->setRange(0, 1000);
    m_interval->setSuffix(QStringLiteral(" s"));
    m_interval->setValue(current.interval);
    auto make = [this](const char* name, const QString& text, bool on) {
        auto* box = new QCheckBox(text, this);
        box->setObjectName(QString::fromLatin1(name));
        box->setChecked(on);
        return box;
    };
    m_watch = make("Watch", QStringLiteral("Update &Watch window"), current.watch);
    m_memory = make("Memory", QStringLiteral("Update &Memory window"), current.memory);
    m_running = make("Running", QStringLiteral("Update while target is &Running"), current.running);
    m_stopped = make("Stopped", QStringLiteral("Update while target is &Stopped"), current.stopped);
    if (!talksWhileRunning) {
        // Disabling alone would not be enough, because Chosen() reads the check state of a
        // disabled box too. Clearing it makes running come back false even if it was on before.
        m_running->setChecked(false);
        m_running->setEnabled(false);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Interval:"), m_interval);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    for (QCheckBox* box : {m_watch, m_memory, m_running, m_stopped})
        layout->addWidget(box);
    layout->addWidget(buttons);
}

DTimedRefresh::Settings DWatchTimerDialog::Chosen() const
{
    // Members not assigned below keep the values of a default-constructed Settings, not those the
    // dialog was opened with.
    DTimedRefresh::Settings chosen;
    chosen.interval = m_interval->value();
    chosen.watch = m_watch->isChecked();
    chosen.memory = m_memory->isChecked();
    chosen.running = m_running->isChecked();
    chosen.stopped = m_stopped->isChecked();
    return chosen;
}
