/*
 * Turns target memory into a saved file, as raw bytes or as Intel or Motorola hex text.
 * SaveMemoryRegion reads small pieces, formats each and writes it before reading the next, so an
 * error or abort leaves the earlier pieces in the output. MappedToS2Value and S2ValueToMapped
 * convert in opposite directions and both ask LinearWindow for the numbering, so a value converts
 * back correctly only under the same target settings.
 */
#include "debugger/loaders/HexWriters.h"

#include <algorithm>

#include "debugger/target/DComm.h"
#include "debugger/target/DModel.h"
#include "grlib/CLongOperation.h"
#include "grlib/GrErrors.h"

namespace {

constexpr int kSavePiece = 32;

// The banked window of the target: linear S2 addresses need one of non-zero size.
bool LinearWindow(uint32_t& low, uint32_t& size)
{
    if (!DModel::GoodModel() || !DModel::DataInfo().MotorolaS2Format())
        return false;
    const DTargetInfo& info = DModel::TargetInfo();
    if (info.MappedHigh() <= info.MappedLow())
        return false;
    low = info.MappedLow();
    size = info.MappedHigh() - info.MappedLow() + 1;
    return true;
}

void AppendHex(std::string& out, uint32_t value, int digits)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
        out.push_back(kDigits[(value >> shift) & 0xF]);
}

}  // namespace

MappedAddress S2ValueToMapped(uint32_t value)
{
    uint32_t low = 0;
    uint32_t size = 0;
    // With a window of 0x8000 to 0xBFFF the size is 0x4000, and 0x14123 gives page 5 and address
    // 0x8000 + 0x123 = 0x8123.
    if (LinearWindow(low, size))
        return MappedAddress(value / size, low + value % size);
    return MappedAddress(value >> 16, value & 0xFFFF);
}

uint32_t MappedToS2Value(const MappedAddress& address)
{
    uint32_t low = 0;
    uint32_t size = 0;
    // The address must not lie below the window, or the subtraction wraps; SaveMemoryRegion calls
    // this for mapped addresses only. The mask keeps the three address bytes of an S2 record.
    if (LinearWindow(low, size))
        return (address.Page() * size + (address.Address() - low)) & 0xFFFFFF;
    return ((address.Page() << 16) | (address.Address() & 0xFFFF)) & 0xFFFFFF;
}

std::string IntelDataRecord(uint32_t address, const uint8_t* data, int count)
{
    std::string out = ":";
    AppendHex(out, static_cast<uint32_t>(count), 2);
    AppendHex(out, address & 0xFFFF, 4);
    out += "00";
    uint32_t sum = static_cast<uint32_t>(count) + (address & 0xFF) + ((address >> 8) & 0xFF);
    for (int i = 0; i < count; ++i) {
        AppendHex(out, data[i], 2);
        sum += data[i];
    }
    // The checksum brings the byte sum to 0 modulo 256: byte FF at 0010 sums to 0x110 and gives
    // F0. The outer mask turns 0x100 into 00 when the sum's low byte is 0.
    AppendHex(out, (0x100 - (sum & 0xFF)) & 0xFF, 2);
    out += "\r\n";
    return out;
}

std::string MotorolaRecord(int type, uint32_t address, const uint8_t* data, int count)
{
    const int addressBytes = type == 2 ? 3 : 2;
    // The count includes the address and the checksum byte, so 32 data bytes give 0x24 in an S2
    // record and 0x23 in an S1 record.
    const uint32_t countByte = static_cast<uint32_t>(count + addressBytes + 1);
    std::string out = type == 2 ? "S2" : "S1";
    AppendHex(out, countByte, 2);
    AppendHex(out, address, addressBytes * 2);
    uint32_t sum = countByte;
    for (int i = 0; i < addressBytes; ++i)
        sum += (address >> (8 * i)) & 0xFF;
    for (int i = 0; i < count; ++i) {
        AppendHex(out, data[i], 2);
        sum += data[i];
    }
    AppendHex(out, ~sum & 0xFF, 2);
    out += "\r\n";
    return out;
}

int SaveMemoryRegion(std::FILE* out, const MappedAddress& start, uint32_t size, SaveFormat format, DComm& comm,
                     CLongOperation& progress)
{
    MappedAddress at = start;
    uint32_t done = 0;
    uint8_t piece[kSavePiece];
    while (done < size) {
        const bool mapped = at.IsMapped();
        // A piece ends where the address wraps or leaves (or enters) the window, so each record's
        // bytes lie in one page and one kind of record.
        uint64_t room = static_cast<uint64_t>(MappedAddress::Mask()) - at.Address() + 1;
        if (mapped)
            room = std::min<uint64_t>(room, MappedAddress::MappedHigh() - at.Address() + 1);
        else if (MappedAddress::UsingMapping() && at.Address() < MappedAddress::MappedLow())
            room = std::min<uint64_t>(room, MappedAddress::MappedLow() - at.Address());
        // With the window starting at 0x8000, a region from 0x7FF0 first yields 16 bytes, and the
        // next piece starts as mapped.
        const int count = static_cast<int>(std::min<uint64_t>({static_cast<uint64_t>(kSavePiece), size - done, room}));
        if (int rc = comm.ReadMemory(at, piece, count); rc != 0)
            return rc;
        std::string record;
        switch (format) {
        case SaveFormat::Binary: record.assign(reinterpret_cast<const char*>(piece), static_cast<size_t>(count)); break;
        case SaveFormat::Intel: record = IntelDataRecord(at.Address(), piece, count); break;
        case SaveFormat::Motorola:
            record = mapped ? MotorolaRecord(2, MappedToS2Value(at), piece, count)
                            : MotorolaRecord(1, at.Address() & 0xFFFF, piece, count);
            break;
        }
        if (std::fwrite(record.data(), 1, record.size(), out) != record.size())
            return GrError::WriteFailed;
        done += static_cast<uint32_t>(count);
        at += count;
        if (!progress.SetPos(static_cast<int>(std::min<uint32_t>(done, INT32_MAX))))
            return GrError::Aborted;
    }
    return 0;
}
