// Every prefix of every fixture loads with 0 or a negative code: a file cut anywhere is never read
// past its end (run under the address sanitizer to see it).
#include <gtest/gtest.h>

#include <stdio.h>

#include <filesystem>

#include "Ieee695Writer.h"
#include "LoaderTestSupport.h"
#include "debugger/loaders/DIeee695Loader.h"
#include "debugger/loaders/DProgramFile.h"
#include "debugger/loaders/ProgramFiles.h"

namespace {

class PrefixRobustnessTest : public LoaderFixture {
protected:
    // Loads each prefix of `bytes` from a file named `name`; the count of prefixes that failed.
    int LoadPrefixes(const std::string& name, const std::string& bytes, bool binary)
    {
        int failures = 0;
        // Files in memory: thousands of truncated files on disk would take the test's time.
        const std::string empty = WriteFile("empty" + name, "");
        for (size_t length = 0; length <= bytes.size(); ++length) {
            const std::string path = Path(name);
            FileHandle file(length == 0 ? std::fopen(empty.c_str(), "rb")
                                        : ::fmemopen(const_cast<char*>(bytes.data()), length, "rb"));
            EXPECT_TRUE(file);
            if (!file)
                return failures;
            DProgramFile programFile(file.get(), path);
            const int rc = LoadTargetFile(programFile, MappedAddress(MappedAddress::DumbPage(), 0), binary, *context);
            EXPECT_LE(rc, 0) << name << " cut at " << length;
            if (rc < 0)
                ++failures;
            // What a failed load leaves open is closed again, as the next command would find it.
            while (types->OpenStructureCount() > 0)
                types->EndStruct("", 0);
            if (types->IsEnumOpen())
                types->EndEnum("");
        }
        return failures;
    }
};

TEST_F(PrefixRobustnessTest, FixtureFiles)
{
    DIeee695Loader::ResetUnsupportedQuestion();
    for (const auto& entry : std::filesystem::directory_iterator(DEBRIX_TEST_DATA_DIR)) {
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        const std::vector<uint8_t> bytes = ReadBytes(entry.path().string());
        LoadPrefixes("cut" + entry.path().extension().string(), std::string(bytes.begin(), bytes.end()),
                     IsBinaryFileName(name));
    }
}

TEST_F(PrefixRobustnessTest, Ieee695Files)
{
    DIeee695Loader::ResetUnsupportedQuestion();
    Ieee695Writer w;
    w.MB("68HC11").AD(8, 2, 'M').AS('P', 1, 0x100).RE(2).LD({1, 2, 3, 4}).Bytes({0xF5, 0x01});
    w.NN(1, "node").TY(256, 1, 'S').Number(2).Name("next").Number(257).Number(0);
    w.NN(2, "").TY(257, 2, 'P').Number(256);
    w.NN(3, "colour").TY(258, 3, 'N').LongNumber(4).Name("red").Number(0);
    w.BB(3, "main.c").BB(4, "main", {4, 0, 0x100}).NN(4, "i").AT(4, 16, 1, {2}).NN(5, "n").AT(5, 256, 8);
    w.AS('N', 5, 0x40).AT(0, 0, 7, {12}).AS('N', 0, 0x104).BE({0x110}).BE();
    w.Bytes({0xE2, 0xD0, 0x01, 0xBA, 0x05, 0x02, 0xA5, 0xBB}).LD({9}).ASG(0x100).ME();
    const int failures = LoadPrefixes("cut.x", w.Text(), false);
    EXPECT_LT(failures, static_cast<int>(w.bytes.size()));
    LoadPrefixes("cut.asc", "MBZ80.\r\nASP,100.\r\nLD0102AABB.\r\nASG,200.\r\nME.\r\n", false);
}

TEST_F(PrefixRobustnessTest, DebugFilesWithTheirCompanion)
{
    WriteFile("cut.hex", ":0100100001EE\n:00000001FF\n");
    const std::string dbg =
        "IMAGECRAFT DEBUG FORMAT\nVERSION 1.1\nCPU 8051\nDIR /src/\nSTRUCT 4 point\nFIELD 0 x I\nFIELD 2 y pA[4:2]c\n"
        "STRUCTEND\nFILE main.c\nFUNC main 1000\nLINE 10 1004\nDEFLOCAL i -2 I\nDEFREG r 3 c\nDEFSTATIC s 20 S[point]\n"
        "FUNCEND 1010\nDEFGLOBAL g 12345 F[3:2]\nFILE main.s\nLINE 4 1030\nSTART 1000\n";
    LoadPrefixes("cut.dbg", dbg, false);
}

}  // namespace
