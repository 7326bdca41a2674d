/*
 * Runs program loads against a dummy target and keeps what they did, so a test can check events,
 * writes and messages afterwards. SetUp builds the model, connects the recording target and source
 * sink, and makes a temporary folder. Load then reads the options, opens the file and passes it to
 * LoadTargetFile, which reaches the recorders through the model and the context. Much of this is
 * process-wide state, so TearDown has to undo it before the next test.
 */
#include "LoaderTestSupport.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "debugger/core/DParser.h"
#include "debugger/core/NativePath.h"
#include "debugger/loaders/DProgramFile.h"
#include "debugger/loaders/ProgramFiles.h"
#include "grlib/CLongOperation.h"
#include "grlib/GrErrors.h"
#include "grlib/GrStrings.h"

namespace {

std::string At(bool hasAddress, const MappedAddress& address)
{
    if (!hasAddress)
        return "";
    return GrFormat(" at %X:%X", {address.Page(), address.Address()});
}

}  // namespace

void LoaderFrameUi::PumpMessages()
{
    // The pump is counted before the test, so a cancelAtPump of 1 cancels at the first pump. Later
    // pumps ask for the cancel again.
    ++pumps;
    if (cancelAtPump != 0 && pumps >= cancelAtPump)
        CLongOperation::RequestCancel();
}

// Paths are compared exactly here, unlike in FindFile. A path seen before gets its old index back,
// though the event is recorded again.
int RecordingSourceInfo::BeginFile(const std::string& path, bool hasAddress, const MappedAddress& address)
{
    events.push_back("FILE " + path + At(hasAddress, address));
    int index = -1;
    for (size_t i = 0; i < files.size(); ++i) {
        if (files[i] == path)
            index = static_cast<int>(i);
    }
    if (index < 0) {
        files.push_back(path);
        index = static_cast<int>(files.size()) - 1;
    }
    SetCurrentFile(index);
    return 0;
}

int RecordingSourceInfo::EndFile(bool hasAddress, const MappedAddress& address)
{
    // The check comes before the recording, so a refused call leaves no event.
    if (current < 0)
        return GrError::NoFileSpecified;
    events.push_back("ENDFILE" + At(hasAddress, address));
    SetCurrentFile(-1);
    return 0;
}

int RecordingSourceInfo::FindFile(const std::string& path)
{
    // As the source manager compares: a part (folder, extension) counts only when both names have it.
    const auto split = [](const std::string& name, std::string& folder, std::string& base, std::string& extension) {
        // The slash stays with the folder, so its length is also where the file name starts:
        // "src/main.c" splits into "src/", "main" and ".c".
        const size_t slash = name.find_last_of("/\\");
        folder = slash == std::string::npos ? "" : name.substr(0, slash + 1);
        const std::string file = name.substr(folder.size());
        const size_t dot = file.rfind('.');
        base = file.substr(0, dot);
        extension = dot == std::string::npos ? "" : file.substr(dot);
    };
    std::string folder, base, extension;
    split(path, folder, base, extension);
    for (size_t i = 0; i < files.size(); ++i) {
        std::string f, b, e;
        split(files[i], f, b, e);
        // With "/src/main.c" listed, "main" and "main.c" both find it, but "main.s" does not. The
        // first match wins.
        if (b == base && (folder.empty() || f.empty() || f == folder) && (extension.empty() || e.empty() || e == extension))
            return static_cast<int>(i);
    }
    return -1;
}

int RecordingSourceInfo::SetCurrentFile(int index)
{
    // An index outside the list counts as no file. Only a real change of file drops the current
    // function.
    const int next = index >= 0 && index < static_cast<int>(files.size()) ? index : -1;
    if (next != current)
        currentFunction = -1;
    current = next;
    return current;
}

int RecordingSourceInfo::BeginFunction(const std::string& name, bool global, bool hasAddress,
                                       const MappedAddress& address)
{
    if (current < 0)
        return GrError::NoFileSpecified;
    events.push_back((global ? "FUNCTION " : "STATICFUNCTION ") + name + At(hasAddress, address));
    // Numbers run on and are not looked up by name, so beginning the same function twice gives two
    // numbers.
    currentFunction = functionCount++;
    return 0;
}

int RecordingSourceInfo::EndFunction(bool hasAddress, const MappedAddress& address)
{
    if (current < 0)
        return GrError::NoFileSpecified;
    if (currentFunction < 0)
        return GrError::NoFunctionSpecified;
    events.push_back("ENDFUNCTION" + At(hasAddress, address));
    currentFunction = -1;
    return 0;
}

int RecordingSourceInfo::AddLine(int lineNumber, const MappedAddress& address)
{
    events.push_back(GrFormat("LINE %d", {lineNumber}) + At(true, address));
    return 0;
}

int RecordingComm::WriteMemory(const MappedAddress& address, const uint8_t* source, int count)
{
    // Refused writes are not recorded, so the count stops growing and later writes fail too. With
    // failAtWrite at 2, two writes go through and the third returns failCode.
    if (failAtWrite >= 0 && static_cast<int>(writes.size()) >= failAtWrite)
        return failCode;
    writes.push_back({address.Page(), address.Address(), std::vector<uint8_t>(source, source + count)});
    return DFakeComm::WriteMemory(address, source, count);
}

// The registers lie end to end: PC at 0 and 1, SP at 2, R0 to R7 at 3 to 10, X at 11 and 12. That
// fills the 13 bytes the constructor asks for, so a new register needs a larger block.
int LoaderRegs::Initialize()
{
    if (int rc = DTargetRegs::Initialize(); rc != 0)
        return rc;
    m_pcIndex = Add(std::make_unique<DTargetRegister>("PC", 0, 0xFFFF, true, true));
    Add(std::make_unique<DTargetRegister>("SP", 2, 0xFF, true, true));
    for (int i = 0; i < 8; ++i) {
        const std::string name = "R" + std::to_string(i);
        Add(std::make_unique<DTargetRegister>(name.c_str(), 3 + i, 0xFF, true, true));
    }
    Add(std::make_unique<DTargetRegister>("X", 11, 0xFFFF, true, true));
    return 0;
}

void LoaderFixture::SetUp()
{
    GrProfileStore::SetCurrent(&profile);
    auto regs = std::make_unique<LoaderRegs>();
    ASSERT_EQ(regs->Initialize(), 0);
    auto info = std::make_unique<DTargetInfo>();
    info->SetProcessorType(4);
    DModel::Build(std::move(info), std::make_unique<DDataInfo>(false, "SP", false), std::move(regs));
    comm = std::make_unique<RecordingComm>(4);
    ASSERT_EQ(comm->Open(ui), 0);
    DTargetInfo status;
    ASSERT_EQ(comm->GetTargetStatus(status), 0);
    // The model gets a bare pointer while the fixture keeps ownership, so the connection must
    // outlive the model.
    DModel::SetCommInterface(comm.get());
    context = std::make_unique<LoaderTestContext>(ui, clock);
    // Both tables belong to the model, and these pointers are good only until DModel::Kill.
    types = &DModel::TypeTable();
    symbols = &DModel::SymbolTable();
    symbols->SetSymbolStyle(1);
    SetCurrentSourceInfo(&sources);
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id and the test's name keep test processes that run side by side out of each
    // other's files.
    folder = (std::filesystem::temp_directory_path() /
              ("loaders-" + std::to_string(::getpid()) + "-" +
               test->test_suite_name() + "-" + test->name()))
                 .string();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // LOAD makes the program's folder current; the next test must not start in a removed folder.
    workingFolder = std::filesystem::current_path().string();
}

// The order matters: the model is killed while the connection it points to still exists, and the
// current folder is left before it is removed.
void LoaderFixture::TearDown()
{
    SetCurrentSourceInfo(nullptr);
    context.reset();
    DModel::Kill();
    comm.reset();
    // The mapped range is static, so a window set by one test would otherwise reach the next.
    MappedAddress::SetMappedRange(0, 0);
    GrProfileStore::SetCurrent(nullptr);
    std::error_code error;
    std::filesystem::current_path(workingFolder, error);
    std::filesystem::remove_all(folder, error);
}

LoaderTestContext::LoaderTestContext(FrameUi& ui, platform::Clock& clock) : m_ui(ui), m_clock(clock)
{
    CLongOperation::SetUi(&m_ui);
}

LoaderTestContext::~LoaderTestContext()
{
    // Only this context's own UI is withdrawn; one installed since then stays.
    if (CLongOperation::Ui() == &m_ui)
        CLongOperation::SetUi(nullptr);
}

void LoaderTestContext::ErrorBox(int code, const char* command)
{
    std::string message = GrErrorMessage(code, m_messageArgument);
    if (!m_errorContext.empty())
        message += "\r\n\r\n" + m_errorContext;
    // The error context belongs to one box. Left in place, it would show up again under the next
    // error.
    m_errorContext.clear();
    if (command != nullptr)
        message += GrLoadString(StrId::CommandWas) + command;
    m_ui.ErrorMessage(message);
}

int LoaderFixture::Load(const std::string& path, const std::string& options)
{
    DParser parser(options.c_str());
    bool binary = IsBinaryFileName(path);
    MappedAddress offset(MappedAddress::DumbPage(), 0);
    int rc = 0;
    parser.EatWhite();
    // A binary file carries no load address, so one is read even from empty options. Other formats
    // read an offset only when there is text.
    if (!parser.IsEmpty() || binary) {
        rc = parser.GetRawMappedAddress(&offset);
        parser.EatWhite();
        if (parser.GetChar('B'))
            binary = true;
    }
    FileHandle file;
    if (rc == 0) {
        file.reset(std::fopen(NativePath(path).c_str(), "rb"));
        if (!file) {
            // The path must be set before ErrorBox runs, which puts it into the message.
            context->MessageArgument() = path;
            rc = GrError::CannotOpenFile;
        }
    }
    if (rc == 0) {
        // Companion files are looked for beside the program file.
        std::error_code error;
        // The file is already open by now. Changing the folder earlier would make a relative path
        // resolve from the wrong place.
        std::filesystem::current_path(std::filesystem::absolute(path).parent_path(), error);
        DProgramFile programFile(file.get(), path);
        rc = LoadTargetFile(programFile, offset, binary, *context);
    }
    if (rc != 0)
        context->ErrorBox(rc, ("LOAD " + path + " " + options).c_str());
    return rc;
}

std::string LoaderFixture::WriteFile(const std::string& name, const std::string& bytes) const
{
    const std::string path = Path(name);
    // Binary mode keeps the bytes as given, and the stream closes on return, so a load that
    // follows sees the whole file.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

std::vector<uint8_t> LoaderFixture::Memory(uint32_t address, size_t count)
{
    std::vector<uint8_t> bytes(count);
    // A failed read marks the test as failed but does not stop it; the buffer starts as zeros.
    EXPECT_EQ(comm->ReadMemory(MappedAddress(0, address), bytes.data(), static_cast<int>(count)), 0);
    return bytes;
}

uint32_t LoaderFixture::ProgramCounter() const
{
    MappedAddress pc;
    DModel::Registers().GetExeAddress(pc);
    return pc.Address();
}

int LoaderFixture::FindSymbol(const std::string& name, TypedValue& value) const
{
    value = TypedValue();
    value.scopeKind = TypedValue::kGlobal;
    // A result of zero or more is the symbol's index, which is exchanged for its value here;
    // callers see only 0 or the error.
    const int rc = symbols->Find(name, value);
    if (rc < 0)
        return rc;
    SymbolRecord record;
    symbols->GetSymbol(rc, record);
    value = record.value;
    return 0;
}

void LoaderFixture::SetWindow(uint32_t low, uint32_t high)
{
    // The target's description and the address class each hold the window, and the two must agree.
    DModel::TargetInfo().SetMappedWindow(low, high);
    MappedAddress::SetMappedRange(low, high);
}

std::string DataPath(const std::string& name)
{
    return std::string(DEBRIX_TEST_DATA_DIR) + "/" + name;
}

std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty vector, not an error.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool HaveTool(const char* name)
{
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

int RunTool(const std::string& command)
{
    const int status = std::system(command.c_str());
    // A command that did not exit normally gives -1, which no exit status can be.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
