#pragma once
#include <QBasicTimer>
#include <QWidget>

#include "debugger/app/panes/DRegisterPaneModel.h"
#include "debugger/core/ViewNotice.h"

class DebuggerWindow;
class GrFontAndColor;

// The register pane: draws the cells of the document's register row (CDebrixDoc::RegisterRow), lays
// them out for its width, opens Change Register on a click and passes keys on to the command bar.
class DRegView : public QWidget {
    Q_OBJECT
public:
    DRegView(DebuggerWindow& window, QWidget* parent = nullptr);

    DRegisterPaneModel& Model() { return m_model; }
    // A document update; a Look notice also takes the pane's font and colours again.
    void UpdatePane(const ViewNotice& notice);
    // Change Register starting at register `index`; true when the command was issued.
    bool ChangeRegister(int index);
    QSize sizeHint() const override;
    int heightForWidth(int width) const override;
    bool hasHeightForWidth() const override { return true; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    DRegisterPaneModel::Metrics Metrics() const;
    // The register pane's font and colours.
    const GrFontAndColor& Look() const;
    void Relayout();
    // The least height that shows every cell laid out `cellsHeight` high.
    void FitHeight(int cellsHeight);

    DebuggerWindow& m_window;
    DRegisterPaneModel& m_model;
    QBasicTimer m_hoverTimer;
};
