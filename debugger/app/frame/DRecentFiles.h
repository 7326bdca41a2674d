#pragma once
#include "grlib/GrRecentFileList.h"

// The debugger's recent-file list: its length is the setting "MRU Count" (read once at start-up,
// 6 by default, 0 to 16).
class DRecentFiles : public GrRecentFileList {
public:
    static constexpr int kDefaultCount = 6;

    explicit DRecentFiles(int capacity = kDefaultCount) : GrRecentFileList(capacity) {}

    // Reads "MRU Count" from "Settings" and the list from the current profile.
    void Load();
};
