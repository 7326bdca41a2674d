// The version stamp of a binary: linked as an object into every binary of the suite (debrix_stamp_binary),
// so the linker cannot drop it the way it drops an unreferenced member of a static library.
// The build passes DEBRIX_VERSION_MAJOR, DEBRIX_VERSION_MINOR and DEBRIX_VERSION_PATCH.

// Stringizing needs the preprocessor: the stamp must be one literal in the file.
#define DEBRIX_STAMP_TEXT_OF(x) #x
#define DEBRIX_STAMP_TEXT(x) DEBRIX_STAMP_TEXT_OF(x)

namespace {

// Internal linkage: every binary has its own copy and none clashes with another's. 'used' keeps it
// although nothing refers to it.
[[gnu::used]] const char kVersionStamp[] =
    "\0DEBRIX-VERSION-STAMP:" DEBRIX_STAMP_TEXT(DEBRIX_VERSION_MAJOR) "." DEBRIX_STAMP_TEXT(
        DEBRIX_VERSION_MINOR) "." DEBRIX_STAMP_TEXT(DEBRIX_VERSION_PATCH);

}  // namespace
