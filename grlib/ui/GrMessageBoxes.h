#pragma once
#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>

#include "grlib/GrMessageUi.h"

namespace platform {
class Clock;
}

// Real message boxes over a parent window: the error box with its icon and OK, the question with
// Yes and No. Titles are the program's name. Windows ask through GrMessageUi, so tests hand in a
// recording one instead.
class GrMessageBoxes : public GrMessageUi {
public:
    explicit GrMessageBoxes(QWidget* parent = nullptr) : m_parent(parent) {}
    void SetParent(QWidget* parent) { m_parent = parent; }
    // Error boxes keep typing that was under way out of them (GrShieldFromTyping): answered by Enter,
    // Esc or a click only, and only after `settleMs` on screen by `clock`. Null: no shield.
    void SetTypingShield(platform::Clock* clock, uint32_t settleMs)
    {
        m_shieldClock = clock;
        m_settleMs = settleMs;
    }

    void ErrorMessage(const std::string& text) override;
    bool AskYesNo(const std::string& question) override;

private:
    QPointer<QWidget> m_parent;
    platform::Clock* m_shieldClock = nullptr;
    uint32_t m_settleMs = 0;
};

class QMessageBox;
// The boxes GrMessageBoxes runs, unshown: the error box and the Yes/No question.
QMessageBox* GrMakeErrorBox(QWidget* parent, const std::string& text);
QMessageBox* GrMakeQuestionBox(QWidget* parent, const std::string& question);

// Engine texts are bytes: UTF-8 when valid, else Latin-1.
QString GrTextToQt(const std::string& text);
std::string GrTextFromQt(const QString& text);
