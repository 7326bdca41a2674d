#pragma once
#include <string>

#include "debugger/core/MappedAddress.h"

class CLongOperation;
class CommandContext;
class DProgramFile;

// The load dispatcher: tells the interface a load is under way, then hands the file to the loader
// its content calls for (raw binary, ImageCraft DBG, or the hex loader, which passes IEEE-695 on).
// 0 or an error; -11 without an interface.
int LoadTargetFile(DProgramFile& file, const MappedAddress& offset, bool binary, CommandContext& frame);

// The loader of a file that is not a debug file itself: the hex loader. An ImageCraft companion
// file goes here, so a companion that is a DBG file cannot start another DBG load.
int LoadImageFile(DProgramFile& file, const MappedAddress& offset, bool binary, CommandContext& frame);

// The raw image at `offset`, in blocks of 100 bytes.
int LoadBinaryImage(DProgramFile& file, const MappedAddress& offset, CommandContext& frame);

// True when the first line begins an ImageCraft debug file.
bool IsImageCraftHeader(const std::string& line);

// True when the name ends in ".BIN" (case ignored): binary for LOAD and SAVE.
bool IsBinaryFileName(const std::string& name);

// "Line %i%c in %s" for the frame's error context.
void SetLineErrorContext(CommandContext& frame, int lineNumber, const std::string& path);
