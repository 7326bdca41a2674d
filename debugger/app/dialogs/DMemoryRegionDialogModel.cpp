#include "debugger/app/dialogs/DMemoryRegionDialogModel.h"

#include "debugger/app/dialogs/DDialogMemory.h"
#include "debugger/app/dialogs/DDialogContext.h"
#include "debugger/core/DParser.h"
#include "debugger/core/FrameUi.h"
#include "debugger/loaders/ProgramFiles.h"
#include "grlib/GrErrors.h"
#include "grlib/GrStringHistory.h"
#include "grlib/GrStrings.h"

namespace {

bool EndsWithBin(std::string name)
{
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
        name = name.substr(1, name.size() - 2);
    return IsBinaryFileName(name);
}

enum class Operand { Address, Size, Value };

// The field as the command will read it, so the dialog refuses what the command would. An address
// goes to `address`, a size to `size`.
int ParseOperand(const std::string& text, Operand operand, MappedAddress* address = nullptr, unsigned* size = nullptr)
{
    DParser parser(text.c_str());
    parser.EatWhite();
    if (parser.IsEmpty())
        return GrError::OperandMissing;
    MappedAddress readAddress;
    unsigned value = 0;
    switch (operand) {
    case Operand::Address:
        return parser.GetMappedAddress(address ? address : &readAddress);
    case Operand::Size:
        return parser.GetSize(size ? size : &value, 16);
    case Operand::Value:
        break;
    }
    return parser.GetExpr(&value, 16);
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
    auto fail = [&](int rc, Field which) {
        message = GrErrorMessage(rc, "");
        field = which;
        return rc;
    };
    MappedAddress start;
    unsigned size = 0;
    if (int rc = ParseOperand(m_address, Operand::Address, &start); rc < 0)
        return fail(rc, Field::Address);
    if (int rc = ParseOperand(m_size, Operand::Size, nullptr, &size); rc < 0)
        return fail(rc, Field::Size);
    // Only a dump goes on from the bottom of memory; every other region must end below the top.
    if (m_kind != Kind::Dump) {
        if (int rc = CheckAddressRange(start, size); rc < 0)
            return fail(rc, Field::Size);
    }
    switch (m_kind) {
    case Kind::Copy: {
        MappedAddress destination;
        if (int rc = ParseOperand(m_third, Operand::Address, &destination); rc < 0)
            return fail(rc, Field::Third);
        if (int rc = CheckAddressRange(destination, size); rc < 0)
            return fail(rc, Field::Third);
        break;
    }
    case Kind::Fill:
        if (int rc = ParseOperand(m_third, Operand::Value); rc < 0)
            return fail(rc, Field::Third);
        break;
    case Kind::Save:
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
    Memory().Expressions().Add(m_address);
    Memory().SecondValues().Add(m_size);
    if (HasThirdField())
        ThirdHistoryStore().Add(m_third);
    return m_context.InterpretCommand(CommandId(), CommandArguments().c_str());
}

int RunMemoryRegionDialog(DDialogContext& context, DMemoryRegionDialogModel::Kind kind)
{
    DMemoryRegionDialogModel model(context, kind);
    if (context.Ui().RunDialog(model))
        model.Accept();
    return 0;
}
