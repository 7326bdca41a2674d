// The foundation gallery: every foundation widget with sample content. Run with
// DEBRIX_SCREENSHOTS=<folder> it tours its windows into PNG files and quits.
#include <QApplication>
#include <QTemporaryDir>

#include <memory>

#include "GalleryTour.h"
#include "GalleryWindow.h"
#include "grlib/GrProfileStore.h"
#include "grlib/ui/GrProgressDisplay.h"
#include "grlib/ui/GrQSettingsStore.h"
#include "grlib/ui/GrScreenshotTour.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("grlib_gallery"));
    QApplication::setApplicationDisplayName(QStringLiteral("Foundation gallery"));

    const QString screenshots = GrScreenshotTour::RequestedFolder();
    // A tour starts from an empty profile of its own, so every run shows the same first start.
    QTemporaryDir tourProfile;
    std::unique_ptr<GrQSettingsStore> store = screenshots.isEmpty()
                                                  ? std::make_unique<GrQSettingsStore>()
                                                  : std::make_unique<GrQSettingsStore>(tourProfile.path().toStdString());
    store->SetRegistryKey("Debrix");
    store->SetApplicationName("grlib_gallery");
    GrProfileStore::SetCurrent(store.get());

    GalleryWindow window;
    // A tour grabs the progress display at once; a user sees it only when a wait lasts.
    GrProgressDisplay progress(&window, screenshots.isEmpty() ? GrProgressDisplay::kDefaultShowDelayMs : 0);
    window.ActivateFrame();

    std::unique_ptr<GrScreenshotTour> tour;
    if (!screenshots.isEmpty()) {
        tour = std::make_unique<GrScreenshotTour>(QStringLiteral("grlib_gallery"), screenshots);
        AddGalleryTour(*tour, window);
        tour->Start();
    }
    const int result = QApplication::exec();
    GrProfileStore::SetCurrent(nullptr);
    return result;
}
