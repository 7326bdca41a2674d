/*
 * Holds the texts of one memory-region dialog and turns them into a debugger command. The fields
 * start from the histories in the context's dialog memory. Validate parses them with the command
 * parser and checks that the region fits; Accept then puts the texts into those histories and
 * hands the command id and argument line to the context. Accept does no checking of its own, so
 * Validate has to return 0 first. The kind given at construction decides whether the third field
 * takes part and which history feeds it.
 */
#include "debugger/app/dialogs/DMemoryRegionDialogModel.h"

#include "debugger/app/dialogs/DDialogMemory.h"
#include "debugger/app/dialogs/DDialogContext.h"
#include "debugger/core/DParser.h"
#include "debugger/core/FrameUi.h"
#include "debugger/loaders/ProgramFiles.h"
#include "debugger/target/DMemoryRegion.h"
#include "grlib/GrErrors.h"
#include "grlib/GrStringHistory.h"
#include "grlib/GrStrings.h"

namespace {

bool EndsWithBin(std::string name)
{
    // The quotes come off first, since with them the name would end in a quote and not in its
    // extension. The size test leaves a lone quote alone, where front and back are the same
    // character.
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
        name = name.substr(1, name.size() - 2);
    return IsBinaryFileName(name);
}

// A field's text without the blanks around it, as it stands in a message.
std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    // Text of blanks only has nothing to cut out; past this test find_last_not_of is certain to
    // find a character too.
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

enum class Operand { Address, Size, Value };

// The field as the command will read it, so the dialog refuses what the command would. An address
// goes to `address`, a size to `size`. When a name is no symbol, `hint` gets what the parser says
// about it (a hex number written without its leading digit).
int ParseOperand(const std::string& text, Operand operand, std::string& hint, MappedAddress* address = nullptr,
                 unsigned* size = nullptr)
{
    DParser parser(text.c_str());
    // Blanks are skipped before the test so that a field holding only spaces counts as missing.
    parser.EatWhite();
    if (parser.IsEmpty())
        return GrError::OperandMissing;
    // These locals take results the caller did not ask for: with a null `address` or `size` the
    // text is parsed for its errors alone.
    MappedAddress readAddress;
    unsigned value = 0;
    int rc = 0;
    switch (operand) {
    case Operand::Address:
        rc = parser.GetMappedAddress(address ? address : &readAddress);
        break;
    case Operand::Size:
        rc = parser.GetSize(size ? size : &value, 16);
        break;
    case Operand::Value:
        rc = parser.GetExpr(&value, 16);
        break;
    }
    // Other errors leave `hint` as it was, so Validate adds a second paragraph to the message only
    // when there is something to say about a name.
    if (rc == GrError::NoSuchSymbol)
        hint = parser.UnknownNameHint();
    return rc;
}

}  // namespace

DDialogMemory& DMemoryRegionDialogModel::Memory() const
{
    return m_context.DialogMemory();
}

DMemoryRegionDialogModel::DMemoryRegionDialogModel(DDialogContext& context, Kind kind)
    : DialogModel(DialogId::MemoryRegion), m_context(context), m_kind(kind)
{
    m_address = Memory().Expressions().MostRecent(true);
    m_size = Memory().SecondValues().MostRecent(true);
    if (HasThirdField())
        m_third = ThirdHistoryStore().MostRecent(true);
    // A remembered name has to select the format just as a typed one does. The argument is m_third
    // itself, and assigning a string to itself leaves it unchanged.
    if (kind == Kind::Save)
        FileNameChanged(m_third);
}

std::string DMemoryRegionDialogModel::Caption() const
{
    switch (m_kind) {
    case Kind::Copy:
        return "Copy Memory Region";
    case Kind::Fill:
        return "Fill Memory Region";
    case Kind::Checksum:
        return GrLoadString(StrId::ChecksumCaption);
    case Kind::Dump:
        return GrLoadString(StrId::DumpMemoryCaption);
    case Kind::Save:
        return "Save Memory Region";
    }
    return "";
}

int DMemoryRegionDialogModel::CommandId() const
{
    switch (m_kind) {
    case Kind::Copy:
        return StrId::Copy;
    case Kind::Fill:
        return StrId::Fill;
    case Kind::Checksum:
        return StrId::Checksum;
    case Kind::Dump:
        return StrId::Dump;
    case Kind::Save:
        return StrId::Save;
    }
    return 0;
}

std::string DMemoryRegionDialogModel::ThirdLabel() const
{
    switch (m_kind) {
    case Kind::Copy:
        return "&Destination:";
    case Kind::Fill:
        return "&Value:";
    case Kind::Save:
        return "&File name:";
    default:
        return "";
    }
}

// The default branch also catches Checksum and Dump, which have no third field, so callers test
// HasThirdField() before they read or add to this history.
GrStringHistory& DMemoryRegionDialogModel::ThirdHistoryStore() const
{
    DDialogMemory& memory = Memory();
    switch (m_kind) {
    case Kind::Copy:
        return memory.Destinations();
    case Kind::Fill:
        return memory.FillValues();
    default:
        return memory.FileNames();
    }
}

void DMemoryRegionDialogModel::FileNameChanged(const std::string& text)
{
    m_third = text;
    // The format only ever moves to Binary here: changing "a.bin" to "a.s" keeps Binary until
    // Format() is used to set another.
    if (EndsWithBin(text))
        m_format = SaveFormat::Binary;
}

std::vector<std::string> DMemoryRegionDialogModel::AddressHistory() const
{
    return Memory().Expressions().Items();
}

std::vector<std::string> DMemoryRegionDialogModel::SizeHistory() const
{
    return Memory().SecondValues().Items();
}

std::vector<std::string> DMemoryRegionDialogModel::ThirdHistory() const
{
    return HasThirdField() ? ThirdHistoryStore().Items() : std::vector<std::string>{};
}

int DMemoryRegionDialogModel::Validate(std::string& message, Field& field) const
{
    std::string argument;
    std::string hint;
    // Shared exit for parse and region errors. It captures `hint` and `argument` by reference, so
    // it sees what the failing call put there, and it returns the error code so that a check can
    // fail in one statement.
    auto fail = [&](int rc, Field which) {
        message = GrErrorMessage(rc, argument);
        if (!hint.empty())
            message += "\r\n\r\n" + hint;
        field = which;
        return rc;
    };
    MappedAddress start;
    unsigned size = 0;
    // Fields are checked in the order address, size, third, and the first bad one ends the check.
    // The order also matters for the region tests below, which need `start` and `size` already
    // parsed.
    if (int rc = ParseOperand(m_address, Operand::Address, hint, &start); rc < 0)
        return fail(rc, Field::Address);
    if (int rc = ParseOperand(m_size, Operand::Size, hint, nullptr, &size); rc < 0)
        return fail(rc, Field::Size);
    // Only a dump goes on from the bottom of its memory; every other region must end at its top. The
    // refusal names the region as the command would: "FILL D:FFF8 9 runs past the top of ...".
    const std::string command = GrLoadString(CommandId());
    if (m_kind != Kind::Dump) {
        if (int rc = CheckNamedRegion(command + " " + Trimmed(m_address) + " " + Trimmed(m_size), start, size, argument);
            rc < 0)
            return fail(rc, Field::Size);
    }
    switch (m_kind) {
    case Kind::Copy: {
        MappedAddress destination;
        if (int rc = ParseOperand(m_third, Operand::Address, hint, &destination); rc < 0)
            return fail(rc, Field::Third);
        // The destination must have room for the whole copy, so the source's size is checked again
        // from its start. With "D:100" and "20" the region is named as the command followed by "
        // to D:100 20".
        if (int rc = CheckNamedRegion(command + " to " + Trimmed(m_third) + " " + Trimmed(m_size), destination, size,
                                      argument);
            rc < 0)
            return fail(rc, Field::Third);
        break;
    }
    case Kind::Fill:
        // The parsed value is dropped; the command gets the text and reads it again.
        if (int rc = ParseOperand(m_third, Operand::Value, hint); rc < 0)
            return fail(rc, Field::Third);
        break;
    case Kind::Save:
        // The name is not parsed, only required to be more than blanks. The message is a fixed
        // string, so this case sets its results without going through `fail`.
        if (m_third.find_first_not_of(" \t") == std::string::npos) {
            message = GrLoadString(StrId::EnterFileName);
            field = Field::Third;
            return GrError::NoFileSpecified;
        }
        break;
    default:
        break;
    }
    return 0;
}

std::string DMemoryRegionDialogModel::CommandArguments() const
{
    switch (m_kind) {
    case Kind::Copy:
    case Kind::Fill:
        return m_address + " " + m_size + " " + m_third;
    case Kind::Save: {
        // SAVE takes the file name first, unlike the other kinds. Name "out.bin", address "P:0",
        // size "100" and Binary give "out.bin P:0 100 B"; Motorola adds no letter.
        std::string line = m_third + " " + m_address + " " + m_size;
        if (m_format == SaveFormat::Intel)
            line += " I";
        else if (m_format == SaveFormat::Binary)
            line += " B";
        return line;
    }
    default:
        return m_address + " " + m_size;
    }
}

int DMemoryRegionDialogModel::Accept()
{
    // The texts are remembered before the command runs, so they are offered again even when it
    // fails.
    Memory().Expressions().Add(m_address);
    Memory().SecondValues().Add(m_size);
    if (HasThirdField())
        ThirdHistoryStore().Add(m_third);
    return m_context.InterpretCommand(CommandId(), CommandArguments().c_str());
}

int RunMemoryRegionDialog(DDialogContext& context, DMemoryRegionDialogModel::Kind kind)
{
    DMemoryRegionDialogModel model(context, kind);
    // The command's result is dropped here, since a failing command has already reported its
    // error.
    if (context.Ui().RunDialog(model))
        model.Accept();
    return 0;
}
