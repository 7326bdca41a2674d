#pragma once
#include <QWidget>

#include "debugger/app/panes/DMemViewModel.h"
#include "debugger/core/ViewNotice.h"

class DebuggerWindow;
class GrFontAndColor;
class QCheckBox;
class QKeyEvent;
class QComboBox;
class QPushButton;
class QScrollBar;
class QTimer;
class QToolButton;
class DMemDataArea;

// The memory window: a control bar (address box with history, symbol button, Read, "Update after
// run") over a data area that draws the model's rows. Reads happen on resize, on request, after a
// run and on the timer tick; painting only draws.
class DMemView : public QWidget {
    Q_OBJECT
public:
    DMemView(DebuggerWindow& window, QWidget* parent = nullptr);
    ~DMemView() override;

    DMemViewModel& Model() { return m_model; }
    QComboBox* AddressBox() const { return m_addressBox; }
    QWidget* DataArea() const;
    QCheckBox* UpdateAfterRunBox() const { return m_updateBox; }
    QPushButton* ReadButton() const { return m_readButton; }
    QScrollBar* ScrollBar() const { return m_scrollBar; }

    // A document update: MEM or a scroll of the model's own (brings the pane to the front), or a
    // reread the end of a run asked for.
    void UpdatePane(const ViewNotice& notice);
    void TimerTick();
    // Reads when the model wants to, then repaints the data area.
    void RefreshNow();
    void GoToTypedAddress();
    // The symbol button's choice: into the address box, read on Read or Enter.
    void TakePickedSymbol(const QString& name);
    QToolButton* SymbolButton() const { return m_symbolButton; }
    // The memory window's font and colours.
    const GrFontAndColor& Look() const;
    // The address box, the symbol button, Read, the data area and the scroll bar take input only
    // while the interface works; the window checks whenever it may have changed.
    void FollowInterfaceState();
    // A key the window leaves unused: typing goes on to the command box, anything else stops here.
    void ForwardKey(QKeyEvent* event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void SyncAddressBox();
    void ScrollBarAction(int action);

    DebuggerWindow& m_window;
    // The document's: it lives as long as the frame.
    DMemViewModel& m_model;
    QComboBox* m_addressBox;
    QToolButton* m_symbolButton;
    QPushButton* m_readButton;
    QCheckBox* m_updateBox;
    DMemDataArea* m_area;
    QScrollBar* m_scrollBar;
    // An interface may stop or start working without a document update (a run starts, the
    // settings page closes it): the window looks again on this timer.
    QTimer* m_stateTimer;
};
