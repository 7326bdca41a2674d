/*
 * Holds one program image of up to 32 KB and moves it between files, the board's RAM and the
 * caller. ReadFile or ReadRam fills the buffer and sets the image size that WriteRam, WriteFile
 * and Checksum then work from, so one of those two has to run first. Each transfer gets its port
 * from ReadyPort, hands it to the protocol, and then asks PortFailed, because the protocol's
 * methods return no result. Failures leave a text in one shared buffer, which the next failure
 * overwrites.
 */
#include "board/Ferrule.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "platform/ParallelPortPpdev.h"
#include "board/SimulatedBoard.h"

namespace board {

namespace {
// unique_ptr skips its deleter for a null pointer, so a failed fopen never reaches fclose.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePointer = std::unique_ptr<std::FILE, FileCloser>;

// The file's length in bytes, or -1 when the stream cannot tell (a pipe, a terminal).
long FileLength(std::FILE* file)
{
    if (std::fseek(file, 0, SEEK_END) != 0)
        return -1;
    const long length = std::ftell(file);
    if (std::fseek(file, 0, SEEK_SET) != 0)
        return -1;
    return length;
}

// Port indexes of set_Port.
constexpr uint16_t kPortBases[] = {0x278, 0x378, 0x3BC};
}  // namespace

// A port passed in stays the caller's and has to outlive this object; only a port made by
// ReadyPort is owned here.
Ferrule::Ferrule(platform::ParallelPort* port) : m_port(port) {}

std::unique_ptr<platform::ParallelPort> Ferrule::MakeDefaultPort()
{
    const char* device = std::getenv("FERRULE_PORT_DEVICE");
    if (device != nullptr && std::strcmp(device, "sim") == 0)
        return std::make_unique<board::SimulatedBoard>();
    return std::make_unique<platform::PpdevParallelPort>(device != nullptr ? device : "");
}

// Takes printf arguments; the text replaces the previous one.
void Ferrule::SetError(const char* format, ...)
{
    // vsnprintf cuts a text that does not fit (a long file name) and always ends it.
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(m_lastError.data(), m_lastError.size(), format, arguments);
    va_end(arguments);
}

// The port is made on first use and then kept, so a later change of the environment variable has
// no effect on this instance. A base changed by SetPort, or a port closed by PortFailed, leads to
// a new Open here before the next transfer.
platform::ParallelPort* Ferrule::ReadyPort(const char* purpose)
{
    if (m_port == nullptr) {
        m_ownedPort = MakeDefaultPort();
        m_port = m_ownedPort.get();
    }
    if (m_port->IsOpen() && m_port->Base() == m_base)
        return m_port;
    if (m_port->Open(m_base) < 0) {
        SetError("error: can't open the parallel port at %hXh %s: %s", m_base, purpose, m_port->ErrorText().c_str());
        return nullptr;
    }
    return m_port;
}

// Called after a transfer has run to its end: the failure is looked up once, not after each byte.
bool Ferrule::PortFailed(platform::ParallelPort& port, const char* purpose)
{
    // The error text has to be taken before Close below.
    if (!port.HasFailed())
        return false;
    SetError("error: the parallel port at %hXh failed %s: %s", m_base, purpose, port.ErrorText().c_str());
    // Open again before the next transfer.
    port.Close();
    return true;
}

// The function is handed to the protocol when a transfer starts, so a change applies from the next
// transfer on.
FerruleProgress Ferrule::SetCallback(FerruleProgress progress)
{
    m_progress = progress;
    return progress;
}

int Ferrule::SetDelay(uint8_t factor)
{
    // A factor of 0 would make every protocol wait zero reads long, leaving no time between line
    // changes.
    if (factor == 0)
        return 0;
    m_protocol.SetDelayFactor(factor);
    return 1;
}

void Ferrule::Reset()
{
    constexpr const char* kPurpose = "to reset the board";
    platform::ParallelPort* port = ReadyPort(kPurpose);
    if (port == nullptr)
        return;
    m_protocol.Reset(*port);
    // With no return value, the last-error text is the sole sign of a failed reset.
    PortFailed(*port, kPurpose);
}

uint16_t Ferrule::ReadRam(uint16_t count)
{
    constexpr const char* kPurpose = "to read the board's RAM";
    // 32768 still passes and fits in 16 bits; the check keeps the protocol from writing past the
    // buffer.
    if (count == 0 || count > kRamSize) {
        SetError("please give a valid read-size");
        return 0;
    }
    platform::ParallelPort* port = ReadyPort(kPurpose);
    if (port == nullptr)
        return 0;
    m_imageSize = count;
    m_protocol.ReadRam(*port, m_buffer.data(), count, m_progress);
    return PortFailed(*port, kPurpose) ? 0 : count;
}

uint16_t Ferrule::WriteRam()
{
    constexpr const char* kPurpose = "to write the board's RAM";
    if (m_imageSize == 0 || m_imageSize > kRamSize) {
        SetError("please load into buffer at first");
        return 0;
    }
    platform::ParallelPort* port = ReadyPort(kPurpose);
    if (port == nullptr)
        return 0;
    m_protocol.WriteRam(*port, m_buffer.data(), m_imageSize, m_progress);
    return PortFailed(*port, kPurpose) ? 0 : m_imageSize;
}

uint16_t Ferrule::ReadFile(const char* name)
{
    if (name == nullptr || name[0] == '\0') {
        SetError("invalid file-name");
        return 0;
    }
    FilePointer file(std::fopen(name, "rb"));
    if (!file) {
        SetError("error: can't open %s", name);
        return 0;
    }
    const long length = FileLength(file.get());
    // An oversized file is turned away before the buffer is touched, so the earlier image stays
    // usable. An unknown length is -1 and passes on to the check after the read.
    if (length > static_cast<long>(kRamSize)) {
        SetError("file (%ld Bytes) > 32KB", length);
        return 0;
    }
    // From here fread overwrites the buffer, so a failed read must leave an empty image, not the
    // old size over mixed bytes.
    m_imageSize = 0;
    const std::size_t got = std::fread(m_buffer.data(), 1, kRamSize, file.get());
    if (std::ferror(file.get())) {
        SetError("error: can't read %s", name);
        return 0;
    }
    // A stream of unknown length is checked for more than fits by reading one byte further.
    if (length < 0 && got == kRamSize && std::fgetc(file.get()) != EOF) {
        SetError("file (more than %ld Bytes) > 32KB", static_cast<long>(kRamSize));
        return 0;
    }
    m_imageSize = static_cast<uint16_t>(got);
    if (m_imageSize == 0)
        SetError("file has no content");
    return m_imageSize;
}

uint16_t Ferrule::WriteFile(const char* name)
{
    if (m_imageSize == 0) {
        SetError("empty buffer --> break save!");
        return 0;
    }
    // A plain pointer instead of FilePointer, because the result of fclose is needed below.
    // Opening with "wb" already empties an existing file.
    std::FILE* file = name != nullptr ? std::fopen(name, "wb") : nullptr;
    if (file == nullptr) {
        SetError("file-error (create) : can not save!");
        return 0;
    }
    for (uint16_t i = 0; i < m_imageSize; ++i) {
        if (std::fputc(m_buffer[i], file) == EOF) {
            SetError("data-error by saving!");
            std::fclose(file);
            return 0;
        }
    }
    // Buffered bytes reach the file only here: a full disk shows at the close.
    if (std::fclose(file) != 0) {
        SetError("data-error by saving!");
        return 0;
    }
    return m_imageSize;
}

uint16_t Ferrule::Checksum()
{
    if (m_imageSize == 0) {
        SetError("empty buffer");
        return 0;
    }
    // The sum wraps modulo 65536. For example, 0x0ABC is below 0x1000 and becomes 0xA0BC, while
    // 0x1ABC is returned as it is.
    uint16_t sum = 0;
    for (uint16_t i = 0; i < m_imageSize; ++i)
        sum = static_cast<uint16_t>(sum + m_buffer[i]);
    if (sum >= 0x1000)
        return sum;
    // Below 0x1000 the high byte's two nibbles are swapped; its high nibble is 0.
    return static_cast<uint16_t>((sum >> 8) << 12 | (sum & 0xFF));
}

uint16_t Ferrule::SetPort(uint8_t index)
{
    // Just records the base; the port is opened there by the next transfer. An index of 3 or more
    // changes nothing, which lets callers query the base.
    if (index < std::size(kPortBases))
        m_base = kPortBases[index];
    return m_base;
}

}  // namespace board
