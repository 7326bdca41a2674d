#pragma once
#include <array>
#include <cstdint>

// One packet as it travels in either direction: command byte, length byte n, n data bytes, checksum
// (the 8-bit sum of all n + 3 bytes is 0).
struct DSerialPacket {
    static constexpr int kMaxBytes = 258;
    std::array<uint8_t, kMaxBytes> bytes{};

    uint8_t Command() const { return bytes[0]; }
    int DataLength() const { return bytes[1]; }
    const uint8_t* Data() const { return bytes.data() + 2; }
    uint8_t* Data() { return bytes.data() + 2; }
    // Command, length, data and checksum.
    int TotalLength() const { return DataLength() + 3; }
    // The same bytes, command to checksum.
    bool SameAs(const DSerialPacket& other) const
    {
        for (int i = 0; i < TotalLength(); ++i) {
            if (bytes[static_cast<size_t>(i)] != other.bytes[static_cast<size_t>(i)])
                return false;
        }
        return true;
    }
};

// A request as the requests frame it: the command and its data; Frame appends the checksum.
class DSerialRequest {
public:
    // Packet data never reaches these lengths: a monitor takes a length byte of 0xFE or 0xFF right
    // after a packet's first byte for the start of a new packet.
    static constexpr int kMaxData = 0xFD;

    explicit DSerialRequest(uint8_t command)
    {
        m_packet.bytes[0] = command;
        m_packet.bytes[1] = 0;
    }
    void Append(uint8_t byte)
    {
        m_packet.bytes[static_cast<size_t>(m_length++)] = byte;
        m_packet.bytes[1] = static_cast<uint8_t>(m_length - 2);
    }
    uint8_t Command() const { return m_packet.Command(); }
    // Appends the checksum; the whole frame is then Bytes() for FrameLength() bytes.
    void Frame()
    {
        uint8_t sum = 0;
        for (int i = 0; i < m_length; ++i)
            sum = static_cast<uint8_t>(sum + m_packet.bytes[static_cast<size_t>(i)]);
        m_packet.bytes[static_cast<size_t>(m_length)] = static_cast<uint8_t>(-sum);
    }
    const uint8_t* Bytes() const { return m_packet.bytes.data(); }
    int FrameLength() const { return m_length + 1; }

private:
    DSerialPacket m_packet;
    int m_length = 2;  // bytes so far, without the checksum
};

// Command bytes of the monitor protocol; a reply repeats its request's command.
namespace SerialCommand {
inline constexpr uint8_t Status = 0xFF;
inline constexpr uint8_t ReadMemory = 0xFE;
inline constexpr uint8_t WriteMemory = 0xFD;
inline constexpr uint8_t ReadRegisters = 0xFC;
inline constexpr uint8_t WriteRegisters = 0xFB;
inline constexpr uint8_t Run = 0xFA;  // also the stop packet that ends a run
inline constexpr uint8_t SetTargetBytes = 0xF9;
inline constexpr uint8_t ReadPort = 0xF8;
inline constexpr uint8_t WritePort = 0xF7;
inline constexpr uint8_t Reset = 0xF6;
inline constexpr uint8_t Step = 0xF5;  // also the stop packet that ends a step
inline constexpr uint8_t Stop = 0xF4;
inline constexpr uint8_t NotSupported = 0xF0;  // the reply to a request the target does not know
inline constexpr uint8_t First = 0xF0;         // bytes below start no packet: console output

// The commands of stop packets, which end a run or a step.
inline bool IsStop(uint8_t command)
{
    return command == Run || command == Step;
}
}  // namespace SerialCommand
