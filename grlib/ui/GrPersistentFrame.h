#pragma once
#include <QMainWindow>

#include <string>
#include <vector>

#include "grlib/GrFramePlacement.h"

class QSplitter;
class QStatusBar;

// The main window that remembers its placement: on its first activation it comes back where it
// was closed (normal rectangle, minimised or maximised) with its tool-bar layout, on a screen that
// still exists; closing it saves both. It also keeps splitter row heights and knows which frame
// is active when a pane floats in its own window.
class GrPersistentFrame : public QMainWindow {
    Q_OBJECT
public:
    explicit GrPersistentFrame(QWidget* parent = nullptr);

    // Shows the frame. The first call restores the placement ("Windows"/"Frame"; the first start
    // takes two thirds of the screen, centred), the whole window, frame included, inside the
    // screen's work area (GrPlaceInsideWorkArea), the bar layout ("Windows"/"BAR") and whether the
    // status bar is shown ("Windows"/"StatusBar").
    void ActivateFrame();
    bool IsFirstActivation() const { return m_firstActivation; }
    // Writes "Windows"/"Frame", "BAR" and "StatusBar"; closing the frame does it.
    void SavePlacement();

    // Row heights and minimum heights of a splitter under "Windows"/`valueName` ("VSPLIT" when
    // empty). Loading changes nothing unless every row is stored.
    void SaveSplitterState(const QSplitter& splitter, const std::string& valueName = {});
    bool LoadSplitterState(QSplitter& splitter, const std::string& valueName = {});

    // The active floating window when one of this frame's panes floats and is active, else this
    // frame.
    QWidget* GetActiveFrame();
    // The pane the user works in: a floating window's pane, else this frame's focus pane.
    QWidget* GetActiveFrameView();

    // The available areas of the screens, the primary first.
    static std::vector<GrRect> ScreenAreas();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // The frame's status bar, or null when it has none.
    QStatusBar* OwnStatusBar() const;

    bool m_firstActivation = true;
};

QRect GrToQRect(const GrRect& rect);
GrRect GrFromQRect(const QRect& rect);
