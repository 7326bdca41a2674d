/*
 * Brings a main window back where it was closed and stores its state again on an accepted close.
 * ActivateFrame reads the placement, fits it to the present screens, restores the bars and only
 * then shows the window; SavePlacement writes the same values. Splitter rows are saved and loaded
 * separately, when a caller asks. The last two methods tell whether the user works in this frame
 * or in a floating frame it owns.
 */
#include "grlib/ui/GrPersistentFrame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>

#include "grlib/GrProfileStore.h"
#include "grlib/ui/GrFloatingFrame.h"
#include "grlib/ui/GrWindowFit.h"

QRect GrToQRect(const GrRect& rect)
{
    return QRect(rect.left, rect.top, rect.Width(), rect.Height());
}

GrRect GrFromQRect(const QRect& rect)
{
    // The right and bottom edges lie one past the last pixel: left 10 and width 100 give 110,
    // where QRect::right() would say 109.
    return {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

GrPersistentFrame::GrPersistentFrame(QWidget* parent) : QMainWindow(parent) {}

std::vector<GrRect> GrPersistentFrame::ScreenAreas()
{
    std::vector<GrRect> areas;
    if (QScreen* primary = QGuiApplication::primaryScreen())
        areas.push_back(GrFromQRect(primary->availableGeometry()));
    // The primary screen is already in the list, so it is skipped here and no area appears twice.
    for (QScreen* screen : QGuiApplication::screens())
        if (screen != QGuiApplication::primaryScreen())
            areas.push_back(GrFromQRect(screen->availableGeometry()));
    return areas;
}

void GrPersistentFrame::ActivateFrame()
{
    if (!m_firstActivation) {
        show();
        raise();
        activateWindow();
        return;
    }
    // Cleared before the early return below, so that a start without a stored placement also
    // counts as the first activation.
    m_firstActivation = false;
    const std::vector<GrRect> screens = ScreenAreas();
    // Without any screen a 1024 by 768 area stands in, so the fallback rectangle can still be
    // worked out.
    const GrRect fallback = GrDefaultFrameRect(screens.empty() ? GrRect{0, 0, 1024, 768} : screens.front());
    GrFramePlacement placement;
    // Wherever it comes back, all of it, its frame included, lies inside the screen's work area.
    if (!GrLoadFramePlacement(placement)) {
        GrPlaceInsideWorkArea(*this, GrToQRect(fallback));
        show();
        return;
    }
    // The stored rectangle may belong to a screen that has since gone or changed its size, so it
    // is fitted to the present ones before use.
    const QRect normal = GrToQRect(GrFitOnScreens(placement.normal, fallback, screens));
    // A maximised window fills the work area; its normal rectangle stays as stored, on a screen,
    // for the desktop to restore it to.
    if (placement.maximized)
        setGeometry(normal);
    else
        GrPlaceInsideWorkArea(*this, normal);
    // Bars and status bar are restored before the window shows, so it first appears in its final
    // layout. restoreState matches tool bars by object name, so they must exist by the first
    // activation.
    if (GrProfileStore* store = GrProfileStore::Current()) {
        std::vector<std::uint8_t> bars;
        if (store->ReadBinary(GrFrameProfile::kWindowsSection, GrFrameProfile::kBarValue, bars))
            restoreState(QByteArray(reinterpret_cast<const char*>(bars.data()), static_cast<qsizetype>(bars.size())));
        int statusShown = 1;
        if (QStatusBar* status = OwnStatusBar();
            status && store->ReadInteger(GrFrameProfile::kWindowsSection, GrFrameProfile::kStatusBarValue, statusShown))
            status->setVisible(statusShown != 0);
    }
    switch (GrFrameShowOf(placement)) {
    case GrFrameShow::Normal:
        show();
        break;
    case GrFrameShow::Maximized:
        showMaximized();
        break;
    case GrFrameShow::Minimized:
        showMinimized();
        break;
    case GrFrameShow::MinimizedRestoreMaximized:
        // Both flags are set together so that the frame starts minimised and becomes maximised,
        // not normal, when the user restores it.
        setWindowState(Qt::WindowMinimized | Qt::WindowMaximized);
        show();
        break;
    }
}

void GrPersistentFrame::SavePlacement()
{
    GrFramePlacement placement;
    // For a maximised or minimised frame geometry() is not the rectangle to come back to; it
    // serves only when Qt has no valid normal geometry.
    const QRect normal = normalGeometry().isValid() ? normalGeometry() : geometry();
    placement.normal = GrFromQRect(normal);
    placement.minimized = isMinimized();
    // A frame minimised out of the maximised state is stored with both flags, so the next start
    // can tell it from one minimised out of its normal size.
    placement.maximized = isMaximized() || (isMinimized() && (windowState() & Qt::WindowMaximized));
    GrSaveFramePlacement(placement);
    if (GrProfileStore* store = GrProfileStore::Current()) {
        const QByteArray bars = saveState();
        store->WriteBinary(GrFrameProfile::kWindowsSection, GrFrameProfile::kBarValue,
                           std::vector<std::uint8_t>(bars.begin(), bars.end()));
        // isHidden() tells whether the bar itself was hidden; isVisible() would also be false when
        // merely the frame around it is not shown.
        if (const QStatusBar* status = OwnStatusBar())
            store->WriteInteger(GrFrameProfile::kWindowsSection, GrFrameProfile::kStatusBarValue, status->isHidden() ? 0 : 1);
    }
}

QStatusBar* GrPersistentFrame::OwnStatusBar() const
{
    // Found, not asked for: statusBar() would make one for a frame that has none.
    return findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly);
}

void GrPersistentFrame::closeEvent(QCloseEvent* event)
{
    // The base class decides first: a refused close leaves the frame open and stores nothing.
    QMainWindow::closeEvent(event);
    if (event->isAccepted())
        SavePlacement();
}

void GrPersistentFrame::SaveSplitterState(const QSplitter& splitter, const std::string& valueName)
{
    std::vector<GrSplitterRow> rows;
    const QList<int> sizes = splitter.sizes();
    for (int i = 0; i < splitter.count(); ++i) {
        const QWidget* pane = splitter.widget(i);
        const int minimum = splitter.orientation() == Qt::Vertical ? pane->minimumHeight() : pane->minimumWidth();
        // The sizes run along the splitter's direction, so for a horizontal splitter the row's
        // height field carries a width. value(i) gives 0 should the list be shorter than the pane
        // count.
        rows.push_back({sizes.value(i), minimum});
    }
    GrSaveSplitterState(rows, valueName);
}

bool GrPersistentFrame::LoadSplitterState(QSplitter& splitter, const std::string& valueName)
{
    std::vector<GrSplitterRow> rows;
    // The panes are touched only after loading has succeeded; from there on the loop expects one
    // row for each pane.
    if (!GrLoadSplitterState(splitter.count(), rows, valueName))
        return false;
    QList<int> sizes;
    for (int i = 0; i < splitter.count(); ++i) {
        QWidget* pane = splitter.widget(i);
        const GrSplitterRow& row = rows[static_cast<std::size_t>(i)];
        if (splitter.orientation() == Qt::Vertical)
            pane->setMinimumHeight(row.minimum);
        else
            pane->setMinimumWidth(row.minimum);
        sizes << row.height;
    }
    // Sizes go in last, because the splitter takes the panes' minimums into account when it
    // distributes the space.
    splitter.setSizes(sizes);
    return true;
}

QWidget* GrPersistentFrame::GetActiveFrame()
{
    QWidget* active = QApplication::activeWindow();
    // A floating frame that belongs to another main window does not count, hence the test of its
    // owner.
    if (auto* floating = qobject_cast<GrFloatingFrame*>(active); floating && floating->Owner() == this)
        return floating;
    return this;
}

QWidget* GrPersistentFrame::GetActiveFrameView()
{
    if (auto* floating = qobject_cast<GrFloatingFrame*>(GetActiveFrame()))
        return floating->View();
    QWidget* focus = QApplication::focusWidget();
    // The focus may sit in a dialog or another top-level window; then this frame has no active
    // view and the result is null.
    return focus && focus->window() == this ? focus : nullptr;
}
