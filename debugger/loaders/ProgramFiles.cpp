/*
 * Picks the loader for an opened program file and brackets the load between the interface's
 * Loading(true) and Loading(false) calls. For a text file LoadTargetFile reads the first line,
 * rewinds and lets that line decide between the loaders; a raw image skips this look and is copied
 * to target memory block by block. The file's read position is shared by these steps, so the
 * chosen loader depends on the rewind. Results pass up as 0 or an error code.
 */
#include "debugger/loaders/ProgramFiles.h"

#include <algorithm>

#include "debugger/core/CommandContext.h"
#include "debugger/core/DParser.h"
#include "debugger/loaders/DImageCraftLoader.h"
#include "debugger/loaders/DHexLoader.h"
#include "debugger/loaders/DProgramFile.h"
#include "debugger/target/DComm.h"
#include "debugger/target/DMemoryRegion.h"
#include "debugger/target/DModel.h"
#include "grlib/CLongOperation.h"
#include "grlib/GrAscii.h"
#include "grlib/GrErrors.h"
#include "grlib/GrStrings.h"

namespace {

constexpr int kBinaryBlock = 100;

bool StartsWith(const std::string& text, const char* prefix)
{
    return text.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

}  // namespace

bool IsImageCraftHeader(const std::string& line)
{
    return StartsWith(line, "IMAGECRAFT DEBUG FORMAT") || StartsWith(line, "VERSION 1.");
}

bool IsBinaryFileName(const std::string& name)
{
    return GrEndsWithNoCase(name, ".bin");
}

void SetLineErrorContext(CommandContext& frame, int lineNumber, const std::string& path)
{
    frame.ErrorContext() = GrFormat(GrLoadString(StrId::LineInFile), {lineNumber, ' ', path});
}

int LoadImageFile(DProgramFile& file, const MappedAddress& offset, bool binary, CommandContext& frame)
{
    if (binary)
        return LoadBinaryImage(file, offset, frame);
    DHexLoader loader(file, offset);
    return loader.Load(frame);
}

int LoadTargetFile(DProgramFile& file, const MappedAddress& offset, bool binary, CommandContext& frame)
{
    if (!DModel::HasCommInterface())
        return GrError::CannotInitComms;
    DComm& comm = DModel::TargetComm();
    // When the start is refused the function returns here, without the closing Loading(false).
    if (int rc = comm.Loading(true, file.Path(), frame); rc != 0)
        return rc;
    int result = 0;
    if (binary) {
        result = LoadBinaryImage(file, offset, frame);
    } else {
        std::string firstLine;
        bool tooLong = false;
        file.ReadLine(firstLine, tooLong);
        // The loader has to see the first line again. If the rewind fails, both loaders are
        // skipped but the closing call below still runs.
        result = file.Rewind();
        if (result == 0 && IsImageCraftHeader(firstLine)) {
            DImageCraftLoader loader(file, offset);
            result = loader.Load(frame);
        } else if (result == 0) {
            result = LoadImageFile(file, offset, false, frame);
        }
    }
    const int rc = comm.Loading(false, file.Path(), frame);
    // The load's own error wins; the closing call's code counts just when the load succeeded.
    return result == 0 ? rc : result;
}

int LoadBinaryImage(DProgramFile& file, const MappedAddress& offset, CommandContext&)
{
    if (!DModel::HasCommInterface())
        return GrError::CannotInitComms;
    // An image that would run past the top of the address space into its bottom is refused before
    // a byte of it is written.
    if (int rc = CheckMemoryRegion(offset, file.Length()); rc != 0)
        return rc;
    DComm& comm = DModel::TargetComm();
    CLongOperation progress(StrId::Load, file.ProgressUnits(file.Length()));
    MappedAddress at = offset;
    uint8_t block[kBinaryBlock];
    for (;;) {
        // A file of 250 bytes gives 100, 100 and 50, then 0 ends the loop.
        const size_t got = file.Read(block, sizeof block);
        if (got == 0)
            return 0;
        if (int rc = comm.WriteMemory(at, block, static_cast<int>(got)); rc != 0)
            return rc;
        at += static_cast<int>(got);
        // Cancel is looked at after the write, so the blocks sent so far stay in target memory.
        if (!progress.SetPos(file.ProgressUnits(file.Position())))
            return GrError::Aborted;
    }
}
