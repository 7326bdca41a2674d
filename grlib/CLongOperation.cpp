#include "grlib/CLongOperation.h"

#include "grlib/GrStrings.h"

#include <algorithm>

namespace {

// All user-interface thread state: one progress display for the whole program.
CLongOperation* s_pCurrentLongOp = nullptr;
GrProgressUi* s_ui = nullptr;
bool s_cancelRequested = false;
bool s_closeRequested = false;

}  // namespace

CLongOperation::CLongOperation(int textId, int total) : m_text(GrLoadString(textId))
{
    Start(total);
}

CLongOperation::CLongOperation(std::string_view text, int total) : m_text(text)
{
    Start(total);
}

CLongOperation::~CLongOperation()
{
    // Unlink this operation wherever it stands, so an operation ended out of order leaves no dangling
    // outer pointer behind.
    if (s_pCurrentLongOp == this) {
        s_pCurrentLongOp = m_outer;
    } else {
        for (CLongOperation* op = s_pCurrentLongOp; op; op = op->m_outer) {
            if (op->m_outer == this) {
                op->m_outer = m_outer;
                break;
            }
        }
        return;  // the current operation stays; nothing to show
    }

    if (s_pCurrentLongOp) {
        s_pCurrentLongOp->ShowState();
        return;
    }
    s_cancelRequested = false;
    bool closeRequested = s_closeRequested;
    s_closeRequested = false;
    if (s_ui) {
        s_ui->HideProgress();
        s_ui->SetWaitCursor(false);
        if (closeRequested)
            s_ui->PostCloseRequest();
    }
}

void CLongOperation::Start(int total)
{
    if (total > 99999) {
        m_scale = 1;
        m_divisor = total / 100;  // keeps step x scale within 32 bits
    } else {
        m_scale = 100;
        m_divisor = std::max(total, 0);
    }
    if (!s_pCurrentLongOp) {
        s_cancelRequested = false;
        if (s_ui) {
            s_ui->ShowProgress();
            s_ui->SetWaitCursor(true);
        }
    }
    if (s_pCurrentLongOp != this) {
        m_outer = s_pCurrentLongOp;
        s_pCurrentLongOp = this;
    }
    m_position = 0;
    ShowState();
}

void CLongOperation::SetText(std::string_view text)
{
    m_text = text;
    if (s_pCurrentLongOp)
        ShowState();
}

bool CLongOperation::SetPos(int step)
{
    if (s_ui)
        s_ui->SetWaitCursor(true);  // a message box or dialog may have changed it
    if (step >= 0) {
        long long percent = m_divisor > 0 ? static_cast<long long>(step) * m_scale / m_divisor : 0;
        m_position = static_cast<int>(std::min<long long>(percent, 1000000000));
        // The pump may run commands, even ones that end operations; this object must outlive it (its
        // owners keep it until SetPos has returned).
        if (s_ui) {
            s_ui->PumpMessages();
            s_ui->SetProgressPercent(std::min(m_position, 100));
        }
    }
    return !s_cancelRequested;
}

void CLongOperation::ShowState()
{
    if (!s_ui)
        return;
    s_ui->SetProgressCaption(m_text);
    s_ui->PumpMessages();
    s_ui->SetProgressPercent(std::clamp(m_position, 0, 100));
}

bool CLongOperation::CancelRequested()
{
    return s_cancelRequested;
}

void CLongOperation::RequestCancel()
{
    if (s_pCurrentLongOp)
        s_cancelRequested = true;
}

bool CLongOperation::RequestClose()
{
    if (!s_pCurrentLongOp)
        return false;
    s_cancelRequested = true;
    s_closeRequested = true;
    return true;
}

bool CLongOperation::ClosePending()
{
    return s_closeRequested;
}

CLongOperation* CLongOperation::Current()
{
    return s_pCurrentLongOp;
}

void CLongOperation::SetUi(GrProgressUi* ui)
{
    s_ui = ui;
}

GrProgressUi* CLongOperation::Ui()
{
    return s_ui;
}
