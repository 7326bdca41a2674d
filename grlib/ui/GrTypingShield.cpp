#include "grlib/ui/GrTypingShield.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>

#include "platform/Clock.h"

namespace {

bool IsAnsweringKey(const QKeyEvent& key)
{
    switch (key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        return (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    default:
        return false;
    }
}

// A key that types something, or a button's mnemonic: what typing meant for another window sends.
bool IsTyping(const QKeyEvent& key)
{
    if (key.modifiers() & Qt::AltModifier)
        return true;
    for (const QChar c : key.text()) {
        if (c.isPrint())
            return true;
    }
    return false;
}

class TypingShield : public QObject {
public:
    TypingShield(QMessageBox& box, platform::Clock& clock, uint32_t settleMs)
        : QObject(&box), m_box(box), m_clock(clock), m_settleMs(settleMs)
    {
        // The keys go to the box's focused button, the clicks to any of its buttons: the whole
        // application is watched while the box lives.
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &m_box && event->type() == QEvent::Show) {
            m_shownAtMs = m_clock.TickMs();
            m_shown = true;
            return false;
        }
        if (!watched->isWidgetType() || static_cast<QWidget*>(watched)->window() != &m_box)
            return false;
        switch (event->type()) {
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            const auto& key = static_cast<const QKeyEvent&>(*event);
            bool blocked = false;
            if (IsAnsweringKey(key))
                blocked = key.isAutoRepeat() || !Settled();
            else
                blocked = IsTyping(key) || key.isAutoRepeat();
            if (blocked && event->type() == QEvent::ShortcutOverride) {
                // Claimed here so that no shortcut (a button's mnemonic) takes it; the key press
                // that follows is dropped.
                event->accept();
            }
            return blocked;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            return !Settled();
        default:
            return false;
        }
    }

private:
    bool Settled() const { return m_shown && m_clock.TickMs() - m_shownAtMs >= m_settleMs; }

    QMessageBox& m_box;
    platform::Clock& m_clock;
    const uint32_t m_settleMs;
    bool m_shown = false;
    uint64_t m_shownAtMs = 0;
};

}  // namespace

void GrShieldFromTyping(QMessageBox& box, platform::Clock& clock, uint32_t settleMs)
{
    new TypingShield(box, clock, settleMs);
}
