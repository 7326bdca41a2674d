// The About listing and the Welcome text, read from real files.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "debugger/app/dialogs/DAboutText.h"
#include "platform/SystemInfo.h"
#include "platform/VersionStamp.h"

namespace {

namespace fs = std::filesystem;

// The folder name depends only on the process id, so two objects alive at once would share one
// folder, and the first to go would delete it for both. The tests hold one at a time.
class TempFolder {
public:
    TempFolder() : m_path(fs::temp_directory_path() / ("about-" + std::to_string(::getpid())))
    {
        fs::create_directories(m_path);
    }
    ~TempFolder() { fs::remove_all(m_path); }
    // Ends in a slash because callers append file names directly.
    std::string Slash() const { return m_path.string() + "/"; }
    void Write(const std::string& name, const std::string& bytes) const
    {
        // Binary mode keeps the line ends exactly as given. The unnamed stream closes at the end
        // of the statement, so the file is complete before it is read.
        std::ofstream(m_path / name, std::ios::binary) << bytes;
    }

private:
    fs::path m_path;
};

TEST(AboutText, VersionListingOfAStampedBinaryAndOfOneWithout)
{
    TempFolder folder;
    // The literal is split after \x7f because the E of ELF would otherwise be read as another hex
    // digit. The zero bytes are added as one-character strings, since a plain literal would end at
    // them.
    folder.Write("libDComSerial.so", std::string("\x7f" "ELF", 4) + std::string(1, '\0') + platform::VersionStampKey() +
                                      "7.42.3" + std::string(1, '\0') + "rest");
    folder.Write("plain.so", "no stamp in here");
    // The three-part stamp 7.42.3 is listed with four parts, the last being 0.
    EXPECT_EQ(about_text::ModuleVersionText(folder.Slash() + "libDComSerial.so"),
              "libDComSerial.so version 7.42.3.0 product version 7.42.3.0\r\n"
              "libDComSerial.so - Serial communications interface\r\n"
              "Copyright (C) 2026 the Debrix developers\r\n\r\n");
    EXPECT_EQ(about_text::ModuleVersionText(folder.Slash() + "plain.so"),
              "plain.so not found, or no version information available.\r\n\r\n");
    // A missing file gives the same message as one without a stamp.
    EXPECT_EQ(about_text::ModuleVersionText(folder.Slash() + "missing.so"),
              "missing.so not found, or no version information available.\r\n\r\n");
}

TEST(AboutText, ListingNamesTheLoadedEngineWithItsOwnVersionAndGoesOnPastAMissingFile)
{
    // The address of a function inside the engine leads to the file it was loaded from.
    const std::string engine = platform::ModuleFileOf(reinterpret_cast<const void*>(&about_text::AboutListing));
    ASSERT_NE(engine.find("libdebrix_engine"), std::string::npos) << engine;
    about_text::Facts facts;
    facts.programPath = "/nonexistent/Debrix51";
    facts.libraries = {engine, "/nonexistent/libgone.so"};
    facts.pluginPath = "/nonexistent/libDComSerial.so";
    facts.toolkitVersion = "6.4.2";
    const std::string text = about_text::AboutListing(facts);
    const platform::VersionNumber own = platform::SuiteVersion();
    const std::string version = std::to_string(own.major) + "." + std::to_string(own.minor) + "." +
                                std::to_string(own.patch) + ".0";
    const std::string name = engine.substr(engine.rfind('/') + 1);
    const size_t program = text.find("Debrix51 not found");
    const size_t system = text.find("Running on " + platform::RunningSystem().name + " version ");
    const size_t library = text.find(name + " version " + version + " product version " + version);
    const size_t gone = text.find("libgone.so not found");
    const size_t plugin = text.find("libDComSerial.so not found");
    // The positions must be known to exist before they are compared: npos is the largest size_t,
    // so a missing last part would pass the order checks below.
    ASSERT_NE(program, std::string::npos) << text;
    ASSERT_NE(system, std::string::npos) << text;
    ASSERT_NE(library, std::string::npos) << text;
    ASSERT_NE(gone, std::string::npos) << text;
    ASSERT_NE(plugin, std::string::npos) << text;
    EXPECT_NE(text.find("Qt 6.4.2."), std::string::npos);
    // The order is program, system, libraries as given, then plugin; the missing program and
    // library do not end the listing.
    EXPECT_LT(program, system);
    EXPECT_LT(system, library);
    EXPECT_LT(library, gone);
    EXPECT_LT(gone, plugin);
}

TEST(AboutText, WelcomeTextFlowsLinesAndKeepsParagraphsWhateverTheLineEnds)
{
    const struct {
        const char* name;
        const char* file;
        const char* text;
    } cases[] = {
        {"LF", "First line\nsecond line\n\nNext paragraph\n", "First line second line \r\n\r\nNext paragraph "},
        {"CR LF", "First line\r\nsecond line\r\n\r\nNext paragraph\r\n", "First line second line \r\n\r\nNext paragraph "},
        {"no last line end", "One\n\nTwo", "One \r\n\r\nTwo "},
        {"empty file", "", ""},
    };
    for (const auto& c : cases) {
        // A new folder for each case, so no file is left over from the one before.
        TempFolder folder;
        folder.Write("debrix_setup.txt", c.file);
        EXPECT_EQ(about_text::WelcomeText(folder.Slash()), c.text) << c.name;
    }
}

TEST(AboutText, WelcomeWithoutItsFileNamesTheFullPath)
{
    TempFolder folder;
    // Nothing was written to the folder, so opening the text fails.
    EXPECT_EQ(about_text::WelcomeText(folder.Slash()),
              "Cannot open file " + folder.Slash() +
                  "debrix_setup.txt. This may indicate that the file does not exist, or that it is locked or "
                  "open by another application.");
}

TEST(AboutText, DisplayFormHasPlainLineEnds)
{
    // Only the pair CR LF is turned into LF; the lone CR between c and d stays.
    EXPECT_EQ(about_text::ForDisplay("a\r\n\r\nb\r\nc\rd"), "a\n\nb\nc\rd");
}

}  // namespace
