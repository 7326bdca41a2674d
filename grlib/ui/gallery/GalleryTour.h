#pragma once

class GalleryWindow;
class GrScreenshotTour;

// The gallery's windows and dialogs, one screenshot each.
void AddGalleryTour(GrScreenshotTour& tour, GalleryWindow& window);
