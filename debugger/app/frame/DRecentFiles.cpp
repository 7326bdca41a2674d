/*
 * Sets the list's capacity from the profile, when a length is stored there, before the base class
 * loads the entries.
 */
#include "debugger/app/frame/DRecentFiles.h"

#include "grlib/GrProfileStore.h"

void DRecentFiles::Load()
{
    int count = kDefaultCount;
    if (GrProfileStore* profile = GrProfileStore::Current(); profile && profile->ReadInteger("Settings", "MRU Count", count))
        SetCapacity(count);
    GrRecentFileList::Load();
}
