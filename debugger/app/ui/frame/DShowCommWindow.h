#pragma once
#include <QDialog>

#include "debugger/target/DShowCommDialogModel.h"

class QPlainTextEdit;
class QPushButton;

// "Show Target Communications": the modeless window of an interface's traffic display. It shows the
// log's text and follows it to its end; "Clear" empties the log, "Cancel" and the close box close
// the window and tell the log (the interface then switches the display off). It deletes itself when
// closed or when the log goes.
class DShowCommWindow : public QDialog, private DShowCommDialogModel::Observer {
    Q_OBJECT
public:
    DShowCommWindow(DShowCommDialogModel& log, QWidget* parent);
    ~DShowCommWindow() override;

    QPlainTextEdit* TextBox() const { return m_text; }
    QPushButton* ClearButton() const { return m_clear; }
    // The window that shows the traffic now; null when there is none.
    static DShowCommWindow* Current();

    void reject() override;

private:
    void TrafficChanged() override;
    void TrafficGone() override;
    void Refresh();

    DShowCommDialogModel* m_log;
    QPlainTextEdit* m_text = nullptr;
    QPushButton* m_clear = nullptr;
    bool m_refreshQueued = false;
};
