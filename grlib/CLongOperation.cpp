#include "grlib/CLongOperation.h"

#include "grlib/GrStrings.h"

#include <algorithm>

namespace {

// All user-interface thread state: one progress display for the whole program, and the chain of
// running operations (innermost first). Cancel and close requests live in the outermost operation:
// they last as long as it runs.
CLongOperation* s_pCurrentLongOp = nullptr;
GrProgressUi* s_ui = nullptr;

}  // namespace

CLongOperation* CLongOperation::Outermost()
{
    CLongOperation* op = s_pCurrentLongOp;
    while (op && op->m_outer)
        op = op->m_outer;
    return op;
}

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
                // The outermost operation ended first: the one now outermost keeps its requests.
                if (!m_outer) {
                    op->m_cancelRequested = m_cancelRequested;
                    op->m_closeRequested = m_closeRequested;
                }
                break;
            }
        }
        return;  // the current operation stays; nothing to show
    }

    if (s_pCurrentLongOp) {
        s_pCurrentLongOp->ShowState();
        return;
    }
    // The last operation ended: its requests end with it.
    const bool closeRequested = m_closeRequested;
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
        m_cancelRequested = false;
        m_closeRequested = false;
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
    return !CancelRequested();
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
    const CLongOperation* outermost = Outermost();
    return outermost && outermost->m_cancelRequested;
}

void CLongOperation::RequestCancel()
{
    if (CLongOperation* outermost = Outermost())
        outermost->m_cancelRequested = true;
}

bool CLongOperation::RequestClose()
{
    CLongOperation* outermost = Outermost();
    if (!outermost)
        return false;
    outermost->m_cancelRequested = true;
    outermost->m_closeRequested = true;
    return true;
}

bool CLongOperation::ClosePending()
{
    const CLongOperation* outermost = Outermost();
    return outermost && outermost->m_closeRequested;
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
