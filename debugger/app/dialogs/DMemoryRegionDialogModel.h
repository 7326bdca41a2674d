#pragma once
#include <string>
#include <vector>

#include "debugger/core/DialogModel.h"

class DDialogContext;
class DDialogMemory;
class GrStringHistory;

// The dialogs over a memory region that complete COPY, FILL, CHECKSUM, DUMP and SAVE: an address,
// a size and, by kind, a destination, a fill value or a file name with its format. On OK the
// completed command line is issued; the command reports its own errors.
class DMemoryRegionDialogModel : public DialogModel {
public:
    enum class Kind { Copy, Fill, Checksum, Dump, Save };
    enum class Field { Address, Size, Third };
    enum class SaveFormat { Motorola = 0, Intel = 1, Binary = 2 };

    DMemoryRegionDialogModel(DDialogContext& context, Kind kind);

    Kind GetKind() const { return m_kind; }
    // The window caption and the command issued (string ids).
    std::string Caption() const;
    int CommandId() const;
    // The third field's label ("" when the kind has none).
    std::string ThirdLabel() const;
    bool HasThirdField() const { return m_kind == Kind::Copy || m_kind == Kind::Fill || m_kind == Kind::Save; }

    std::string& AddressText() { return m_address; }
    std::string& SizeText() { return m_size; }
    std::string& ThirdText() { return m_third; }
    SaveFormat& Format() { return m_format; }
    // The file-name field was edited or browsed: a name ending in ".BIN" selects Binary.
    void FileNameChanged(const std::string& text);

    // Each field's history, most recent first.
    std::vector<std::string> AddressHistory() const;
    std::vector<std::string> SizeHistory() const;
    std::vector<std::string> ThirdHistory() const;

    // OK: 0 when every field is good; else the message to show and the field to focus.
    int Validate(std::string& message, Field& field) const;
    // The line after the command word.
    std::string CommandArguments() const;
    // Validated OK: the texts go to their histories and the command is issued; its result.
    int Accept();

private:
    DDialogMemory& Memory() const;
    GrStringHistory& ThirdHistoryStore() const;

    DDialogContext& m_context;
    Kind m_kind;
    std::string m_address;
    std::string m_size;
    std::string m_third;
    SaveFormat m_format = SaveFormat::Motorola;
};

// Opens the region dialog of `kind` (the command given without arguments, or the Memory menu's
// Dump...); 0 whatever the user chose, as the commands do.
int RunMemoryRegionDialog(DDialogContext& context, DMemoryRegionDialogModel::Kind kind);
