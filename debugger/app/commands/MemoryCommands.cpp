// Memory commands: DUMP (D), COPY, FILL, CHECKSUM (CHECK). COPY, FILL and CHECKSUM given without
// arguments open their region dialog, which issues the completed command.
// Each reads all of its arguments before it touches the target, so a command that fails to parse
// changed nothing. A region of COPY, FILL or CHECKSUM must end inside its memory (a page's own
// size, or the address range): one that would run past the top is refused with a message naming
// it; DUMP alone goes on from the bottom of the same memory. They reach memory only through the
// model's interface, COPY, FILL and CHECKSUM in pieces the target takes in one request, with
// progress and cancel after every piece.
#include "debugger/app/commands/MemoryCommands.h"

#include <algorithm>
#include <climits>
#include <string>

#include "debugger/app/commands/DCommandContext.h"
#include "debugger/app/dialogs/DMemoryRegionDialogModel.h"
#include "debugger/core/FrameUi.h"
#include "debugger/target/DComm.h"
#include "debugger/target/DMemoryRegion.h"
#include "debugger/target/DModel.h"
#include "grlib/CLongOperation.h"
#include "grlib/GrErrors.h"
#include "grlib/GrHelpers.h"
#include "grlib/GrStrings.h"

namespace {

constexpr int kDumpBytesPerLine = 16;
constexpr int kWorkBufferSize = 256;

// The interface the commands talk to; null (the caller answers -11) while none is installed.
DComm* TargetCommOrNull()
{
    return DModel::HasCommInterface() ? &DModel::TargetComm() : nullptr;
}

// The long operation's total is an int; larger regions show their progress coarsely.
int ProgressTotal(uint32_t size)
{
    return static_cast<int>(std::min<uint32_t>(size, INT_MAX));
}

int ProgressStep(uint32_t done)
{
    return static_cast<int>(std::min<uint32_t>(done, INT_MAX));
}

// The piece-by-piece loop of COPY, FILL and CHECKSUM: `size` bytes, low end upwards, in pieces the
// target takes in one request, under a long operation titled with string `textId`. Each piece runs
// `beforeProgress(piece)`, then shows the progress (where cancel is seen: -5), then
// `afterProgress(piece)`; either returns 0 or the interface's error, which ends the command.
template <class BeforeProgress, class AfterProgress>
int ForEachPiece(int textId, uint32_t size, BeforeProgress beforeProgress, AfterProgress afterProgress)
{
    const uint32_t pieceSize = static_cast<uint32_t>(MemoryPieceSize());
    CLongOperation progress(textId, ProgressTotal(size));
    for (uint32_t done = 0; done < size;) {
        const int piece = static_cast<int>(std::min(pieceSize, size - done));
        if (int rc = beforeProgress(piece); rc != 0)
            return rc;
        if (!progress.SetPos(ProgressStep(done)))
            return GrError::Aborted;
        if (int rc = afterProgress(piece); rc != 0)
            return rc;
        done += static_cast<uint32_t>(piece);
    }
    return 0;
}

int NothingMore(int)
{
    return 0;
}

// The text of the command line from `from` up to `to`, without the blanks after it: an argument
// as the user wrote it.
std::string WrittenText(const char* from, const char* to)
{
    std::string text(from, to);
    const size_t end = text.find_last_not_of(" \t\r\n");
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}


}  // namespace

std::string WrittenRegion(int commandId, const char* address, const char* size, const char* end)
{
    return GrLoadString(commandId) + " " + WrittenText(address, size) + " " + WrittenText(size, end);
}

int MemoryPieceSize()
{
    const int bufferSize = DModel::GoodModel() ? DModel::TargetInfo().TargetBufferSize() : 0;
    return std::clamp(bufferSize - 8, 1, kWorkBufferSize);
}

std::string FormatDumpLine(const uint8_t* bytes, int count)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string line(65, ' ');
    count = std::clamp(count, 0, kDumpBytesPerLine);
    for (int i = 0; i < count; ++i) {
        line[static_cast<size_t>(3 * i)] = kHex[bytes[i] >> 4];
        line[static_cast<size_t>(3 * i + 1)] = kHex[bytes[i] & 0x0F];
        line[static_cast<size_t>(49 + i)] = GrIsPrintable(bytes[i]) ? static_cast<char>(bytes[i]) : '.';
    }
    return line;
}

int CmdDump(DCommandContext& frame)
{
    DParser& parser = frame.CommandParser();
    const bool hasArguments = !parser.IsEmpty();
    if (hasArguments) {
        MappedAddress address;
        if (int rc = parser.GetMappedAddress(&address); rc < 0)
            return rc;
        uint32_t length = frame.DumpLength();
        if (!parser.IsEmpty()) {
            unsigned value = 0;
            if (int rc = parser.GetSize(&value, 16); rc < 0)
                return rc;
            length = value;
        }
        frame.DumpAddress() = address;
        frame.DumpLength() = length;
    }
    DComm* comm = TargetCommOrNull();
    if (!comm)
        return GrError::CannotInitComms;

    GrTextLines& data = frame.DataText();
    if (hasArguments) {
        // A new dump is set off by an empty line.
        data.NewLine(-1);
        frame.Capture("\n");
    }
    MappedAddress& address = frame.DumpAddress();
    uint32_t remaining = frame.DumpLength();
    // A long dump shows its progress, and its Cancel button and Esc stop it before the next line.
    CLongOperation progress(StrId::Dump, ProgressTotal(remaining));
    for (uint32_t done = 0; remaining != 0; done += kDumpBytesPerLine) {
        if (!progress.SetPos(ProgressStep(done)))
            return GrError::Aborted;
        const int count = static_cast<int>(std::min<uint32_t>(remaining, kDumpBytesPerLine));
        uint8_t bytes[kDumpBytesPerLine];
        // A line that reaches the top of its memory goes on from its bottom: two reads, so that no
        // cell past the top is asked for.
        const uint32_t top = MemoryTop(address);
        const uint32_t toTop = top - std::min(address.Address(), top) + 1;
        const int first = static_cast<int>(std::min<uint32_t>(static_cast<uint32_t>(count), toTop));
        if (int rc = comm->ReadMemory(address, bytes, first); rc != 0)
            return rc;
        if (first < count) {
            if (int rc = comm->ReadMemory(AdvanceInMemory(address, static_cast<uint32_t>(first)), bytes + first,
                                          count - first);
                rc != 0)
                return rc;
        }
        const std::string line = address.String(false) + "  " + FormatDumpLine(bytes, count);
        data.NewLine(-1);
        frame.Capture("\n");
        data.Append(line);
        frame.Capture(line);
        frame.UpdateViews(ViewNotice::Text(data, true));
        address = AdvanceInMemory(address, static_cast<uint32_t>(count));
        remaining -= static_cast<uint32_t>(count);
    }
    return 0;
}

int CmdCopy(DCommandContext& frame)
{
    DParser& parser = frame.CommandParser();
    if (parser.IsEmpty())
        return RunMemoryRegionDialog(frame, DMemoryRegionDialogModel::Kind::Copy);
    MappedAddress source;
    MappedAddress destination;
    unsigned size = 0;
    const char* sourceText = parser.String();
    if (int rc = parser.GetMappedAddress(&source); rc < 0)
        return rc;
    const char* sizeText = parser.String();
    if (int rc = parser.GetSize(&size, 16); rc < 0)
        return rc;
    const char* destinationText = parser.String();
    if (int rc = parser.GetMappedAddress(&destination); rc < 0)
        return rc;
    if (int rc = CheckNamedRegion(WrittenRegion(StrId::Copy, sourceText, sizeText, destinationText), source, size,
                                  frame.MessageArgument());
        rc < 0)
        return rc;
    // The destination's refusal says which of the two regions it is: "COPY to FFFF 2".
    const std::string destinationRegion = GrLoadString(StrId::Copy) + " to " +
                                          WrittenText(destinationText, parser.String()) + " " +
                                          WrittenText(sizeText, destinationText);
    if (int rc = CheckNamedRegion(destinationRegion, destination, size, frame.MessageArgument()); rc < 0)
        return rc;
    DComm* comm = TargetCommOrNull();
    if (!comm)
        return GrError::CannotInitComms;

    uint8_t buffer[kWorkBufferSize];
    // Low end upwards: a destination inside the source region above its start repeats the first
    // pieces, as the command has always done.
    return ForEachPiece(
        StrId::Copy, size,
        [&](int piece) {
            const int rc = comm->ReadMemory(source, buffer, piece);
            source += piece;
            return rc;
        },
        [&](int piece) {
            const int rc = comm->WriteMemory(destination, buffer, piece);
            destination += piece;
            return rc;
        });
}

int CmdFill(DCommandContext& frame)
{
    DParser& parser = frame.CommandParser();
    if (parser.IsEmpty())
        return RunMemoryRegionDialog(frame, DMemoryRegionDialogModel::Kind::Fill);
    MappedAddress address;
    unsigned size = 0;
    unsigned value = 0;
    const char* addressText = parser.String();
    if (int rc = parser.GetMappedAddress(&address); rc < 0)
        return rc;
    const char* sizeText = parser.String();
    if (int rc = parser.GetSize(&size, 16); rc < 0)
        return rc;
    const char* valueText = parser.String();
    if (int rc = parser.GetExpr(&value, 16); rc < 0)
        return rc;
    if (int rc = CheckNamedRegion(WrittenRegion(StrId::Fill, addressText, sizeText, valueText), address, size,
                                  frame.MessageArgument());
        rc < 0)
        return rc;
    DComm* comm = TargetCommOrNull();
    if (!comm)
        return GrError::CannotInitComms;

    uint8_t buffer[kWorkBufferSize];
    std::fill(std::begin(buffer), std::end(buffer), static_cast<uint8_t>(value));
    return ForEachPiece(
        StrId::Fill, size,
        [&](int piece) {
            const int rc = comm->WriteMemory(address, buffer, piece);
            address += piece;
            return rc;
        },
        NothingMore);
}

int CmdChecksum(DCommandContext& frame)
{
    DParser& parser = frame.CommandParser();
    if (parser.IsEmpty())
        return RunMemoryRegionDialog(frame, DMemoryRegionDialogModel::Kind::Checksum);
    const std::string argumentText = parser.String();
    MappedAddress address;
    unsigned size = 0;
    const char* addressText = parser.String();
    if (int rc = parser.GetMappedAddress(&address); rc < 0)
        return rc;
    const char* sizeText = parser.String();
    if (int rc = parser.GetSize(&size, 16); rc < 0)
        return rc;
    if (int rc = CheckNamedRegion(WrittenRegion(StrId::Checksum, addressText, sizeText, parser.String()), address,
                                  size, frame.MessageArgument());
        rc < 0)
        return rc;
    DComm* comm = TargetCommOrNull();
    if (!comm)
        return GrError::CannotInitComms;

    uint8_t buffer[kWorkBufferSize];
    uint32_t sum = 0;
    const int rc = ForEachPiece(
        StrId::Checksum, size,
        [&](int piece) {
            if (int read = comm->ReadMemory(address, buffer, piece); read != 0)
                return read;
            for (int i = 0; i < piece; ++i)
                sum += buffer[i];
            address += piece;
            return 0;
        },
        NothingMore);
    if (rc != 0)
        return rc;
    GrTextLines& data = frame.DataText();
    data.NewLine(-1);
    data.Append(GrFormat(GrLoadString(StrId::ChecksumOn), {argumentText, sum}));
    frame.UpdateViews(ViewNotice::Text(data, true));
    return 0;
}
