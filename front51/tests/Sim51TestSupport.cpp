/*
 * Turns a C test program into numbers that a test can compare with a run on s51. BuildSdccProgram
 * compiles the source and finds `finish` in the linker map; RunS51ToFinish then writes a command
 * script for that address, RunS51 executes it through the shell, and S51NumbersAfterMarker picks
 * the values out of the printed text. Failed builds and runs come back as an empty string, -1 or
 * an empty vector, which callers have to check. The recording client stands apart from this path:
 * it stores what a simulator sends it, under one mutex, until a test reads it.
 */
#include "Sim51TestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "grlib/GrHelpers.h"

namespace sim51test {

void RecordingClient::PostCommMessage(unsigned kind, long value)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_messages.emplace_back(kind, value);
}

bool RecordingClient::TrySaveTTYByte(char byte)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    // A full ring refuses the byte and leaves the stored ones alone; the caller learns from false
    // that this byte was not taken.
    if (m_ring.size() >= m_capacity)
        return false;
    m_ring.push_back(byte);
    return true;
}

void RecordingClient::ShowMessage(const std::string& text)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_shown.push_back(text);
}

std::string RecordingClient::DrainTTY()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    std::string bytes;
    // The swap empties the ring under the same lock that reads it, so no byte is lost or returned
    // twice and the full capacity is free again.
    bytes.swap(m_ring);
    return bytes;
}

std::vector<std::pair<unsigned, long>> RecordingClient::Messages()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    // The copy is made while the lock is held, and the record is kept, so later calls still see
    // these messages.
    return m_messages;
}

int RecordingClient::CountMessages(unsigned kind)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    int count = 0;
    for (const auto& message : m_messages)
        count += message.first == kind ? 1 : 0;
    return count;
}

std::vector<std::string> RecordingClient::ShownMessages()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_shown;
}

// Bytes are added to whatever the map already holds. After a failure the records read before the
// bad one remain in it, so a caller that reuses the map clears it first.
bool ReadIntelHex(const std::string& path, std::map<unsigned, std::uint8_t>& bytes)
{
    std::ifstream in(path);
    if (!in)
        return false;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();   // CR LF line ends
        if (line.empty())
            continue;
        // The shortest record is a colon and ten digits: count, two address bytes, type and
        // checksum. After the colon the digits must pair up.
        if (line[0] != ':' || line.size() < 11 || (line.size() - 1) % 2 != 0)
            return false;
        std::vector<unsigned> record;
        for (std::size_t i = 1; i < line.size(); i += 2) {
            const int high = GrHexDigitValue(line[i]);
            const int low = GrHexDigitValue(line[i + 1]);
            if (high < 0 || low < 0)
                return false;
            record.push_back(static_cast<unsigned>(high * 16 + low));
        }
        unsigned sum = 0;
        for (unsigned b : record)
            sum += b;
        // The sum includes the checksum byte and must be 0 modulo 256. The count byte covers the
        // data alone, so a record with 3 data bytes has 3 + 5 = 8 bytes.
        if ((sum & 0xFF) != 0 || record.size() != record[0] + 5u)
            return false;
        const unsigned type = record[3];
        // Reading ends here, and lines after the end record are not looked at.
        if (type == 1)
            return true;
        if (type != 0)
            continue;   // sdcc writes only data and end records; others carry nothing for a 64 KB space
        const unsigned address = (record[1] << 8) | record[2];
        // Addresses wrap at 64 KB: two data bytes at 0xFFFF land at 0xFFFF and 0x0000. A later
        // record replaces earlier bytes at the same address.
        for (unsigned i = 0; i < record[0]; ++i)
            bytes[(address + i) & 0xFFFF] = static_cast<std::uint8_t>(record[4 + i]);
    }
    return false;   // no end record
}

bool ToolExists(const char* tool)
{
    const std::string command = std::string("command -v ") + tool + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

std::string CompileWithSdcc(const std::string& source, const std::string& outputDir, const std::string& flags)
{
    const std::filesystem::path src(source);
    const std::filesystem::path out = std::filesystem::path(outputDir) / (src.stem().string() + ".ihx");
    // The flags stay unquoted so that the shell splits them into separate options, while the paths
    // are quoted to survive spaces.
    const std::string command = "sdcc -mmcs51 " + flags + " -o '" + out.string() + "' '" + source + "' >'" +
                                outputDir + "/sdcc.log' 2>&1";
    if (std::system(command.c_str()) != 0 || !std::filesystem::exists(out))
        return "";
    return out.string();
}

long MapSymbol(const std::string& ihxPath, const std::string& symbol)
{
    std::filesystem::path map(ihxPath);
    map.replace_extension(".map");
    std::ifstream in(map);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string space, address, name;
        // The first line with this name in code space wins. A line reading "C: 00000062 _finish"
        // gives 0x62, that is 98; lines with another first word are passed over.
        if (words >> space >> address >> name && name == symbol && space == "C:")
            return std::stol(address, nullptr, 16);
    }
    return -1;
}

// The folder stays until a caller removes it, as RunS51 does with its own.
std::string MakeTempFolder(const std::string& name)
{
    static std::random_device entropy;
    const auto folder = std::filesystem::temp_directory_path() /
                        ("sim51-" + name + "-" + std::to_string(entropy()) + std::to_string(entropy()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder.string();
}

std::string ReadFile(const std::string& path)
{
    // Binary mode keeps line ends as the program wrote them. A file that cannot be opened reads as
    // an empty string.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string RunS51(const std::string& script, const std::string& program, const std::string& uartOut)
{
    const std::string folder = MakeTempFolder("s51");
    const std::string scriptPath = folder + "/commands.txt";
    const std::string outputPath = folder + "/output.txt";
    // A program named on the command line would load only after the command file ran.
    std::ofstream(scriptPath) << (program.empty() ? "" : "file \"" + program + "\"\n") << script << "quit\n";
    std::string command = "s51 -b -t 8052";
    if (!uartOut.empty())
        command += " -S uart=0,out='" + uartOut + "'";
    // Commands from a file are echoed whole-line before their output, which keeps the output parseable.
    command += " -C '" + scriptPath + "' </dev/null >'" + outputPath + "' 2>/dev/null";
    // The exit status is not used: a run that failed shows itself by the values absent from its
    // output.
    std::system(command.c_str());
    std::string output = ReadFile(outputPath);
    std::filesystem::remove_all(folder);
    return output;
}

SdccProgram BuildSdccProgram(const std::string& name, const std::string& folderName, const std::string& flags)
{
    SdccProgram program;
    program.folder = MakeTempFolder(folderName);
    program.ihx = CompileWithSdcc(std::string(DEBRIX_TEST_DATA_DIR) + "/" + name + ".c", program.folder, flags);
    // After a failed compilation there is no map to search, and `finish` keeps its -1.
    if (!program.ihx.empty())
        program.finish = MapSymbol(program.ihx, "_finish");
    return program;
}

std::vector<unsigned> S51NumbersAfterMarker(const std::string& output)
{
    std::istringstream lines(output);
    std::vector<unsigned> values;
    bool afterMarker = false;
    for (std::string line; std::getline(lines, line);) {
        // Only lines made up entirely of decimal digits count, which drops echoed commands and
        // messages.
        if (line.empty() || line.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const unsigned value = static_cast<unsigned>(std::stoul(line));
        if (afterMarker)
            values.push_back(value);
        afterMarker = afterMarker || value == kS51Marker;
    }
    return values;
}

S51EndState RunS51ToFinish(const std::string& ihx, long finish, const S51Run& run)
{
    const std::vector<unsigned>& xdataAddresses = run.xdataAddresses;
    const std::string uartOut = MakeTempFolder("uart") + "/out.txt";
    std::ostringstream script;
    script << "fill iram 0 0xff 0\n" << (run.clearXram ? "fill xram 0 0xffff 0\n" : "") << "break " << finish << "\n";
    // Each step command runs until the breakpoint or the limit, so a `hit` of 2 stops at the first
    // arrival and then goes on to the second.
    for (int i = 0; i < run.hit; ++i)
        script << "step " << run.instructionLimit << "\n";
    script << "expr " << kS51Marker << "\n";
    // RunS51ToFinish's callers pick registers by index, so this order is part of the result's
    // layout.
    for (const char* name : {"PC", "ACC", "B", "PSW", "SP", "DPL", "DPH"})
        script << "expr " << name << "\n";
    for (unsigned address = 0; address < 256; ++address)
        script << "expr iram[" << address << "]\n";
    for (unsigned address : xdataAddresses)
        script << "expr xram[" << address << "]\n";
    S51EndState state;
    state.values = S51NumbersAfterMarker(RunS51(script.str(), ihx, uartOut));
    // One value short would shift those after it, so an incomplete report is dropped whole. With 3
    // external addresses the count must be 7 + 256 + 3 = 266.
    if (state.values.size() != 7 + 256 + xdataAddresses.size()) {
        state.values.clear();
    } else {
        // The external bytes are the tail of the list and must be copied before the resize cuts
        // them off.
        state.xdata.assign(state.values.end() - static_cast<long>(xdataAddresses.size()), state.values.end());
        state.values.resize(7 + 256);
    }
    state.uart = ReadFile(uartOut);
    return state;
}

}  // namespace sim51test
