// portload run as a program, on the simulated board (FERRULE_PORT_DEVICE=sim) or on a port that is missing.
#include "FerruleTestSupport.h"

namespace board::testing {
namespace {

// Defined ahead of kUsage, whose initialiser reads a file from this folder; globals of one file
// are initialised in the order they are written.
const std::string kDataDir = DEBRIX_TEST_DATA_DIR;

// The environment stands in front of the command as a shell assignment, so it holds for that run
// only. The arguments are pasted in unquoted to let one string carry several words; rows with a
// file name therefore bring their own quotes.
std::string Portload(const std::string& environment, const std::string& arguments)
{
    return environment + " '" + std::string(DEBRIX_BIN_DIR) + "/portload' " + arguments;
}

std::string Golden(const std::string& name)
{
    const Bytes bytes = ReadBytes(kDataDir + "/" + name);
    return std::string(bytes.begin(), bytes.end());
}

const std::string kUsage = Golden("portload-usage.txt");
const std::string kMissingDevice = "/nonexistent/parport9";

struct PortloadCase {
    const char* name;
    std::string environment;
    std::string arguments;
    std::string expectedOutput;
    // 1 for each row that attempts an upload or a reset, even when the port or the file is
    // missing; 0 for the rows that print the usage.
    int expectedExitStatus;
};

TEST(Portload, PrintsItsTextsAndExitsWithItsCodes)
{
    ScratchFolder scratch;
    const std::string missingFile = scratch.Path("nosuch.bin");
    const std::string upload = "'" + kDataDir + "/upload.bin'";
    // Built inside the test because one row needs the scratch path, which exists only now. The
    // usage rows set no device, since they end before a port is needed.
    const PortloadCase cases[] = {
        {"upload on port 1 at speed 1", "FERRULE_PORT_DEVICE=sim", upload + " 1 1", Golden("portload-upload.txt"), 1},
        {"reset only on port 2", "FERRULE_PORT_DEVICE=sim", "r 2", Golden("portload-reset.txt"), 1},
        {"any word beginning with r resets", "FERRULE_PORT_DEVICE=sim", "restart 0", "reset on 278h ready\n\n", 1},
        {"missing file: its text, then still a reset", "FERRULE_PORT_DEVICE=sim", "'" + missingFile + "' 1 1",
         "use port 378\nerror: can't open " + missingFile + "\n\nreset on 378h ready\n\n", 1},
        {"port index 5 keeps 378", "FERRULE_PORT_DEVICE=sim", upload + " 5 1",
         "use port 378\n" + Golden("portload-upload.txt").substr(std::string("use port 378\n").size()), 1},
        {"no port device: the library's texts",
         "FERRULE_PORT_DEVICE=" + kMissingDevice, upload + " 0 1",
         "use port 278\nread 50 bytes [1933]\n"
         "error: can't open the parallel port at 278h to write the board's RAM: " + kMissingDevice +
             ": No such file or directory\n"
         "\nreset on 278h\n"
         "error: can't open the parallel port at 278h to reset the board: " + kMissingDevice +
             ": No such file or directory\n\n",
         1},
        {"no arguments", "", "", kUsage, 0},
        {"one argument", "", "r", kUsage, 0},
        {"two words not beginning with r", "", "x 1", kUsage, 0},
        {"an upper-case R is no reset", "", "R 1", kUsage, 0},
        {"four words", "", upload + " 1 1 1", kUsage, 0},
    };
    for (const PortloadCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CommandResult result = RunCommand(Portload(c.environment, c.arguments));
        EXPECT_EQ(result.output, c.expectedOutput);
        EXPECT_EQ(result.exitStatus, c.expectedExitStatus);
    }
}

TEST(Portload, UsageNamesTheProgramAfterTheLastSeparator)
{
    // exec -a sets the first command-line word as a Windows shell would pass it.
    const std::string program = std::string(DEBRIX_BIN_DIR) + "/portload";
    // The backslashes pass two layers: four in the C++ text become two for the outer shell, whose
    // double quotes leave one for bash. bash is called by name because exec -a is not part of
    // every sh. No arguments follow, so the program prints its usage.
    const CommandResult result = RunCommand("bash -c \"exec -a 'C:\\\\tools\\\\upload.exe' '" + program + "'\"");
    // Only "upload.exe" may follow "use: ", so the folder part before the last backslash has to be
    // gone.
    EXPECT_NE(result.output.find("\n use: upload.exe binary_file 0/1/2 1..255\n"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("\n  or: upload.exe r 0/1/2\n"), std::string::npos);
    EXPECT_EQ(result.exitStatus, 0);
}

TEST(Portload, PercentageEndsAtOneHundred)
{
    // Looks at the stored text, which the upload row of the first test compares with the program's
    // real output.
    const std::string output = Golden("portload-upload.txt");
    // The backspaces move the cursor back over the percentage shown before, so the final value
    // takes its place on the same line.
    const std::string last = "\b\b\b\b\b 100 %\n";
    ASSERT_GE(output.size(), last.size());
    EXPECT_NE(output.find(last), std::string::npos);
}

}  // namespace
}  // namespace board::testing
