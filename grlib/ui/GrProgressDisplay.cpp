/*
 * Shows the progress of operations that run on the interface thread. The constructor registers the
 * display with CLongOperation, whose calls then drive it: ShowProgress starts the delay, and the
 * percent and pump calls check whether it has passed. No timer runs, so the window can appear only
 * during one of these calls. While an operation is active, Cancel, Esc and closing just request a
 * cancel; the window goes when HideProgress is called.
 */
#include "grlib/ui/GrProgressDisplay.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>

#include "platform/Clock.h"

// The clock is kept by reference, so one passed in must outlive the display. The owner is held in
// a QPointer, which turns null if the owner is destroyed first.
GrProgressDisplay::GrProgressDisplay(QWidget* owner, int showDelayMs, platform::Clock* clock)
    : QDialog(owner), m_owner(owner), m_clock(clock ? *clock : platform::TheSystemClock()),
      m_showDelayMs(showDelayMs)
{
    setModal(false);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    m_text = new QLabel(this);
    m_text->setTextFormat(Qt::PlainText);
    m_text->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('0')) * 40);
    m_bar = new QProgressBar(this);
    m_bar->setRange(0, 100);
    m_cancel = new QPushButton(tr("Cancel"), this);
    m_cancel->setDefault(true);
    m_cancel->setAutoDefault(true);
    connect(m_cancel, &QPushButton::clicked, this, [] { CLongOperation::RequestCancel(); });

    auto* layout = new QGridLayout(this);
    layout->addWidget(m_text, 0, 0, 1, 2);
    layout->addWidget(m_bar, 1, 0);
    layout->addWidget(m_cancel, 1, 1);
    layout->setColumnStretch(0, 1);
    // The window follows its contents: a longer caption widens it, and the user can't resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    CLongOperation::SetUi(this);
}

GrProgressDisplay::~GrProgressDisplay()
{
    // Another display may have been registered since; that one must stay in place.
    if (CLongOperation::Ui() == this)
        CLongOperation::SetUi(nullptr);
    // Override cursors form a stack in Qt, so the one pushed here has to be popped or the whole
    // program keeps the wait cursor.
    if (m_waitCursor)
        QApplication::restoreOverrideCursor();
}

void GrProgressDisplay::ShowProgress()
{
    // Set before MaybeShow, which does nothing while inactive. With a delay of 0 the window
    // appears right here.
    m_active = true;
    m_startMs = m_clock.TickMs();
    m_bar->setValue(0);
    MaybeShow();
    emit progressStarted();
}

void GrProgressDisplay::HideProgress()
{
    m_active = false;
    hide();
}

void GrProgressDisplay::SetProgressCaption(std::string_view text)
{
    const QString caption = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    setWindowTitle(caption);
    m_text->setText(caption);
}

void GrProgressDisplay::SetProgressPercent(int percent)
{
    // QProgressBar ignores a value outside its range, so 130 would leave the bar where it was;
    // clamped, it shows 100.
    m_bar->setValue(std::clamp(percent, 0, 100));
    MaybeShow();
}

void GrProgressDisplay::PumpMessages()
{
    MaybeShow();
    // User input is handled here too, which is how a click on Cancel gets through during an
    // operation. Other handlers of the program can run inside this call as well.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void GrProgressDisplay::SetWaitCursor(bool on)
{
    // Once the window shows, the pointer stays a pointer: the user may want to press Cancel.
    const bool wanted = on && !isVisible();
    // Acting on changes alone keeps one push to one pop, however often the same state is set.
    if (wanted == m_waitCursor)
        return;
    m_waitCursor = wanted;
    if (wanted)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void GrProgressDisplay::PostCloseRequest()
{
    // Queued: the close happens after the command that ran the operations has returned.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The owner is tested after the signal because a receiver may already have deleted it.
            // If the display is destroyed before the queued call runs, Qt drops the call.
            emit closeRequested();
            if (m_owner)
                m_owner->close();
        },
        Qt::QueuedConnection);
}

QString GrProgressDisplay::Caption() const
{
    return m_text->text();
}

int GrProgressDisplay::Percent() const
{
    return m_bar->value();
}

void GrProgressDisplay::MaybeShow()
{
    if (!m_active || isVisible())
        return;
    // With a start at 1000 and a delay of 400, a call at 1399 shows nothing and one at 1400 shows
    // the window. A negative delay counts as 0; converted to unsigned it would be a huge wait.
    if (m_clock.TickMs() - m_startMs < static_cast<std::uint64_t>(std::max(0, m_showDelayMs)))
        return;
    PlaceAtOwner();
    show();
    raise();
    SetWaitCursor(false);
}

void GrProgressDisplay::PlaceAtOwner()
{
    if (m_owner)
        move(m_owner->mapToGlobal(QPoint(0, 0)));
}

void GrProgressDisplay::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // The key stops here, since QDialog would answer Esc by rejecting the dialog.
        CLongOperation::RequestCancel();
        return;
    }
    QDialog::keyPressEvent(event);
}

void GrProgressDisplay::closeEvent(QCloseEvent* event)
{
    // The window goes with the last operation, not before.
    if (m_active) {
        CLongOperation::RequestCancel();
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void GrProgressDisplay::reject()
{
    // A dialog can be rejected without a close event, so this path needs the same guard as
    // closeEvent.
    if (m_active) {
        CLongOperation::RequestCancel();
        return;
    }
    QDialog::reject();
}
