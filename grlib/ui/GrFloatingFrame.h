#pragma once
#include <QPointer>
#include <QWidget>

class QWindow;

class GrViewMaster;

// The small window a tab's view floats in. It comes back where it was last closed (per title,
// "FloatingWindows"), on a screen that still exists. The owner's (main window's) shortcuts work in
// it -- Ctrl+C, the Window menu's Alt+n, everything the owner's menus and actions hold -- and
// Alt+letter opens the owner's menu. Keys the view does not use go on to the owner. Closing it
// docks the view back into its container.
class GrFloatingFrame : public QWidget {
    Q_OBJECT
public:
    // `owner` is the main window; the frame stays above it.
    explicit GrFloatingFrame(QWidget* owner);
    ~GrFloatingFrame() override;

    // Takes `view` as its pane, titled `title`, at the stored rectangle of that title (`rect`, in
    // screen coordinates, is the default) and shows itself. `master` gets the view back on close.
    bool Create(GrViewMaster* master, QWidget* view, const QString& title, const QRect& rect);

    QWidget* View() const { return m_view; }
    QWidget* Owner() const { return m_owner; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void TakeOwnerShortcuts();
    void SaveRect();
    // Shows the frame as its owner's tool window.
    void ShowAboveOwner();

    QPointer<GrViewMaster> m_master;
    QPointer<QWidget> m_view;
    QPointer<QWidget> m_owner;
    // The owner's window while the frame waits for it to reach the screen.
    QPointer<QWindow> m_waitingFor;
    bool m_rectSaved = false;
};
