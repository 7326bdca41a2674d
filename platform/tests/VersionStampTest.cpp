/*
 * Checks the reader that finds a version number embedded in a file, and the rule that decides
 * whether two versions fit together. The parsing cases build their bytes in memory, write them to
 * a temporary file and read that back, so the reader's real file access is exercised. They compare
 * a result code and three numbers, which stay at -1 when no stamp is found.
 */
#include "platform/VersionStamp.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace platform {
namespace {

namespace fs = std::filesystem;

// A stamp as the build writes it. Made from the reader's own key so this test program holds no stamp.
std::string Stamp(const std::string& numbers)
{
    // The zeros are built with a count because the literal "\0" would convert to an empty string.
    // Stamp("1.2.3") is seven bytes longer than the key.
    return std::string(1, '\0') + VersionStampKey() + numbers + std::string(1, '\0');
}

// The name varies only with the process id, so two of these alive at once would share one file;
// ReadFrom holds one at a time.
class StampFile {
public:
    explicit StampFile(const std::string& bytes)
        : m_path(fs::temp_directory_path() / ("VersionStampTest-" + std::to_string(getpid()) + ".bin"))
    {
        // The temporary stream closes at the end of this statement, so the bytes are written out
        // before the reader opens the path.
        std::ofstream(m_path, std::ios::binary) << bytes;
    }
    ~StampFile() { fs::remove(m_path); }
    std::string Path() const { return m_path.string(); }

private:
    fs::path m_path;
};

struct Found {
    int result;
    VersionNumber version;
};

Found ReadFrom(const std::string& bytes)
{
    StampFile file(bytes);
    // The -1 values are markers that a read without a find must leave alone.
    Found found{0, {-1, -1, -1}};
    found.result = ReadVersionStamp(file.Path(), found.version.major, found.version.minor, found.version.patch);
    return found;
}

TEST(VersionStamp, FindsTheFirstWellFormedStamp)
{
    const std::string key = VersionStampKey();
    const std::string zero(1, '\0');
    struct StampCase {
        const char* name;
        std::string bytes;
        int result;
        VersionNumber version;
    };
    // Five digits per number are accepted and six refused: 99999 passes, 123456 does not. In the
    // repeated-key row the zero after the first key is also the start of the real stamp, so the
    // search must not skip past it. "\x7f" stands apart from "ELF" because E is a hex digit and
    // would join the escape.
    const StampCase cases[] = {
        {"stamp alone", Stamp("1.2.3"), kVersionStampFound, {1, 2, 3}},
        {"stamp among other bytes", std::string("\x7f" "ELF\x01\x02", 6) + Stamp("10.0.99") + "tail",
         kVersionStampFound, {10, 0, 99}},
        {"largest numbers", Stamp("99999.88888.77777"), kVersionStampFound, {99999, 88888, 77777}},
        {"first of two stamps", Stamp("1.0.0") + Stamp("2.0.0"), kVersionStampFound, {1, 0, 0}},
        {"broken stamp before a good one", Stamp("1.x.3") + Stamp("4.5.6"), kVersionStampFound, {4, 5, 6}},
        {"key repeated inside a stamp's place", zero + key + zero + key + "3.4.5" + zero, kVersionStampFound,
         {3, 4, 5}},
        {"empty file", "", kNoVersionStamp, {-1, -1, -1}},
        {"plain text", "version 1.2.3\r\n", kNoVersionStamp, {-1, -1, -1}},
        {"key without the zero before it", "x" + key + "1.2.3" + zero, kNoVersionStamp, {-1, -1, -1}},
        {"no zero after the patch number", zero + key + "1.2.3", kNoVersionStamp, {-1, -1, -1}},
        {"patch number missing", Stamp("1.2."), kNoVersionStamp, {-1, -1, -1}},
        {"two numbers only", Stamp("1.2"), kNoVersionStamp, {-1, -1, -1}},
        {"number too long", Stamp("123456.0.0"), kNoVersionStamp, {-1, -1, -1}},
        {"key at the very end", zero + key, kNoVersionStamp, {-1, -1, -1}},
    };
    for (const StampCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Found found = ReadFrom(c.bytes);
        EXPECT_EQ(found.result, c.result);
        EXPECT_EQ(found.version, c.version);
    }
}

TEST(VersionStamp, FindsAStampWhereverItFallsAgainstTheReadPieces)
{
    // At the first offset the stamp ends two bytes before the boundary; at kVersionStampChunkBytes
    // - 1 only its leading zero is in the first piece. A piece must hold at least the stamp's
    // length plus two, or the unsigned start wraps and no case runs.
    const std::string stamp = Stamp("12.34.56");
    // Start offsets from well before the end of the first piece to past its end, so every split of the
    // stamp between two pieces occurs, with a second piece long enough and one that ends with the stamp.
    for (std::size_t start = kVersionStampChunkBytes - stamp.size() - 2; start <= kVersionStampChunkBytes + 1;
         ++start) {
        for (std::size_t after : {std::size_t{0}, std::size_t{100}}) {
            SCOPED_TRACE(::testing::Message() << "stamp at " << start << ", " << after << " bytes after it");
            const Found found = ReadFrom(std::string(start, 'p') + stamp + std::string(after, 'q'));
            EXPECT_EQ(found.result, kVersionStampFound);
            EXPECT_EQ(found.version, (VersionNumber{12, 34, 56}));
        }
    }
}

TEST(VersionStamp, ReportsAFileThatCannotBeRead)
{
    int major = -1;
    int minor = -1;
    int patch = -1;
    EXPECT_EQ(ReadVersionStamp("/nonexistent/folder/DComNone.so", major, minor, patch), kVersionFileUnreadable);
    EXPECT_EQ(major, -1);
}

TEST(VersionStamp, ComparesMajorAndMinorOnly)
{
    struct CompatibleCase {
        const char* name;
        VersionNumber a;
        VersionNumber b;
        bool isCompatible;
    };
    // 1.3.0 and 1.3.7 fit; 1.2.5 and 1.3.5 do not, despite equal patch numbers.
    const CompatibleCase cases[] = {
        {"same", {1, 3, 0}, {1, 3, 0}, true},
        {"patch differs", {1, 3, 0}, {1, 3, 7}, true},
        {"minor differs", {1, 2, 5}, {1, 3, 5}, false},
        {"major differs", {2, 3, 0}, {1, 3, 0}, false},
    };
    for (const CompatibleCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsCompatibleVersion(c.a, c.b), c.isCompatible);
    }
}

}  // namespace
}  // namespace platform
