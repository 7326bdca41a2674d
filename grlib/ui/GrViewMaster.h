#pragma once
#include <QPointer>
#include <QWidget>

#include <vector>

#include "grlib/GrViewMasterModel.h"

class GrFloatingFrame;
class QAction;
class QMenu;
class QScrollBar;

// A container that shows one of several views as tabs. A strip along the bottom edge holds the
// painted tabs on the left and, to their right, the current tab's horizontal scroll bar (a
// GrScrollView scrolls with it directly; any other scroll area is mirrored). A tab floats out into
// its own GrFloatingFrame (double click on the tab) and docks back when that window closes; which
// tabs float is saved as the application quits (before it closes the floating windows), or else
// when the container goes ("DockFloatStates"), and restored by RestoreDockFloatStates. Each tab
// has a Window-menu entry "&n title" with Alt+n.
class GrViewMaster : public QWidget {
    Q_OBJECT
public:
    explicit GrViewMaster(QWidget* parent = nullptr);
    ~GrViewMaster() override;

    // The menu that lists the tabs and the command id of its first entry; call it before adding.
    void SetWindowMenu(QMenu* menu, int firstCommandId);
    // Adds `view` (the container takes it) as a hidden tab; returns its index.
    int AddView(QWidget* view, const QString& title);

    int TabCount() const { return m_model.TabCount(); }
    const GrViewMasterModel& Model() const { return m_model; }
    // The docked view of the current tab; null when none is current.
    QWidget* CurrentView() const;
    // The docked view of tab `index`; null while it floats or for an index out of range.
    QWidget* ViewAt(int index) const;
    // The view of a tab, docked or floating.
    QWidget* TabView(int index) const;
    GrFloatingFrame* FloatingFrame(int index) const;
    QScrollBar* TabScrollBar(int index) const;
    QAction* MenuAction(int index) const;

    // Shows a docked tab (with `activate`, gives its view the focus); a floating tab's window is
    // activated instead.
    void SelectView(int index, bool activate);
    void SelectView(QWidget* view, bool activate);
    // Floats a tab (-1: the current one); nothing when it floats already or is the only docked one.
    void FloatView(int index);
    // Docks a floating view back into its tab and selects it; null docks every floating tab.
    void DockView(QWidget* view);
    // Floats the tabs stored as floating; the main frame calls it on its first activation.
    void RestoreDockFloatStates();

    int StripHeight() const;
    // The colour of the bar that marks the current tab (GrCurrentTabMark of the palette).
    QColor CurrentTabMark() const;
    // The strip's rectangle in the container and a tab's slot in it (for tests and painting).
    QRect StripRect() const;
    QRect TabRect(int index) const;

signals:
    // A Window-menu entry was chosen: its command id.
    void windowCommand(int commandId);
    // Another tab came to the front (-1: none).
    void currentChanged(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Tab {
        QPointer<QWidget> view;
        QScrollBar* bar = nullptr;
        QPointer<GrFloatingFrame> floating;
        QAction* menuAction = nullptr;
    };
    void ShowCurrent(bool activate);
    void Relayout();
    void AttachBar(int index);
    void DetachBar(int index);
    int TabOf(QWidget* view) const;
    int TitleWidth(const QString& title) const;

    GrViewMasterModel m_model;
    std::vector<Tab> m_tabs;
    QPointer<QMenu> m_menu;
    int m_firstCommandId = 0;
    // The tab last brought to the front, for currentChanged.
    int m_shownCurrent = -1;
    // The application stored the states as it began to quit; its closing windows dock their tabs
    // afterwards, which is not stored.
    bool m_statesStoredAtQuit = false;
};
