/*
 * Builds and maintains a tree of watched expressions, reading their values from the target's
 * memory or registers and writing edited values back. Create picks the item class from the
 * resolved type, and AddToTree reads the item and hands it to the tree, which owns it from then
 * on. A refresh starts at a top-level item with its base address and goes down through the opened
 * children; each adds its own full offset to that base, while a pointer passes on its target
 * instead. Reading has to come before writing or opening, because WriteBytes reuses the effective
 * address of the last read and a pointer's children start at the target that read decoded.
 * Children are created only when an item is opened; until then an aggregate holds a placeholder
 * entry without an item, which the refresh loops skip.
 */
#include "debugger/app/panes/DWatchItem.h"

#include <algorithm>
#include <cstring>

#include "debugger/core/CommandContext.h"
#include "debugger/core/DDataInfo.h"
#include "debugger/core/DParser.h"
#include "debugger/symbols/DSourceManager.h"
#include "debugger/symbols/DSymbolTable.h"
#include "debugger/symbols/DTypeTable.h"
#include "debugger/target/DMemoryRegion.h"
#include "debugger/target/DModel.h"
#include "grlib/GrErrors.h"
#include "grlib/GrStrings.h"

namespace {

bool InScope(const TypedValue& value)
{
    return DModel::SourceManager().IsInScope(value);
}

// Bits each register of a register variable contributes.
int RegisterBits(int index)
{
    // 0 stands for a register that does not exist. The loops in ReadBytes and WriteBytes stop with
    // an error on it; otherwise their bit count would not advance and they would not end.
    const DTargetRegister* reg = DModel::Registers().GetRegister(index);
    return reg ? reg->RegisterSize() : 0;
}

// 1 to 4 bytes in target byte order.
uint32_t TargetValue(const uint8_t* bytes, int count)
{
    // Only counts 2 to 4 go through the byte-order conversion; for any other count the result is
    // just the first byte, so callers must keep the count within 1 to 4.
    const DDataInfo& info = DModel::DataInfo();
    uint32_t value = bytes[0];
    switch (count) {
    case 2: info.GetTargetU16(&value, bytes); break;
    case 3: info.GetTargetU24(&value, bytes); break;
    case 4: info.GetTargetU32(&value, bytes); break;
    default: break;
    }
    return value;
}

// Where a generic pointer of sdcc's points, by its memory tag (the pointer's most significant byte),
// tested bit by bit as sdcc's own library does: bit 7 code, else bit 6 clear external data, else
// bit 5 paged external data, else internal RAM. Pages as CDB2DBR writes sdcc's memories.
constexpr int kPageInternalRam = 0x0;
constexpr int kPageCode = 0xC;
constexpr int kPageExternalData = 0xD;
int TaggedPage(uint32_t tag)
{
    // The order of the tests matters: tag 0x80 also has bit 6 clear and would come out as external
    // data if that were tested first. Tag 0x00 gives external data, 0x40 internal RAM and 0x60
    // external data again.
    if (tag & 0x80)
        return kPageCode;
    if (!(tag & 0x40))
        return kPageExternalData;
    return (tag & 0x20) ? kPageExternalData : kPageInternalRam;
}

}  // namespace

DWatchItem::DWatchItem(const std::string& expression, const TypedValue& value, int offset, bool isAutomatic)
    : m_isAutomatic(isAutomatic), m_expression(expression), m_value(value), m_offset(offset)
{
}

int DWatchItem::Create(const std::string& expression, const TypedValue& value, int offset, bool isAutomatic,
                       std::unique_ptr<DWatchItem>& out)
{
    // Cleared first, so that on every error return the caller holds no item.
    out.reset();
    const DTypeTable& types = DModel::TypeTable();
    const TypeRecord* record = types.GetType(value.typeIndex);
    // A named type is an alias that may carry an offset of its own.
    for (int depth = 0; record && record->typeClass == DTypeTable::Named && depth < types.Count(); ++depth) {
        offset += record->offset;
        record = types.GetType(record->index);
    }
    if (!record)
        return GrError::OutOfMemory;
    offset += record->offset;
    switch (record->typeClass) {
    case DTypeTable::Primitive:
    case DTypeTable::Enum:
    case DTypeTable::SignedBits:
    case DTypeTable::UnsignedBits:
        // m_bytes holds kValueBytes bytes and ReadBytes does not check the count for memory reads,
        // so this test is what keeps a scalar within the buffer. A size of exactly 32 still fits.
        if (record->size > kValueBytes)
            return GrError::WatchTooLong;
        out.reset(new DWatchItem(expression, value, offset, isAutomatic));
        return 0;
    case DTypeTable::Array:
        out.reset(new DWatchArray(expression, value, offset, isAutomatic));
        return 0;
    case DTypeTable::Struct:
        out.reset(new DWatchStruct(expression, value, offset, isAutomatic));
        return 0;
    case DTypeTable::Pointer: {
        // The pointer's value is decoded from 1 to 4 bytes.
        if (record->size > 4)
            return GrError::WatchTooLong;
        // The target is resolved through its aliases, so a pointer to a named structure type also
        // opens straight into the members.
        const TypeRecord* target = types.GetResolvedType(record->index);
        if (target && target->typeClass == DTypeTable::Struct)
            out.reset(new DWatchStructPointer(expression, value, offset, isAutomatic));
        else
            out.reset(new DWatchPointer(expression, value, offset, isAutomatic));
        return 0;
    }
    default:
        return GrError::OutOfMemory;
    }
}

int DWatchItem::AddToTree(std::unique_ptr<DWatchItem> item, DWatchTree& tree, WatchEntry parent)
{
    // The reference outlives the move of the unique_ptr. Arguments are evaluated in no fixed
    // order, so calling EntryText through `item` in the InsertEntry call could use a pointer that
    // is already empty.
    DWatchItem& added = *item;
    // Read before the entry is made, because the entry's text contains the value. The result is
    // dropped on purpose: an item that cannot be read still gets its entry.
    added.ReadValue(added.m_value.value);
    const WatchEntry entry = tree.InsertEntry(parent, added.EntryText(), std::move(item));
    if (!entry)
        return GrError::OutOfMemory;
    added.m_entry = entry;
    // A child without an item makes the entry expandable. ExpandChildren removes it through
    // DeleteChildren before it adds the real children.
    if (added.HasChildren())
        tree.InsertEntry(entry, "dummy", nullptr);
    return 0;
}

int DWatchItem::ValueSize() const
{
    // Aliases are followed to the type that has the size. An unknown type gives 0, for which
    // ReadBytes works out the address of a memory item but reads nothing.
    const TypeRecord* record = DModel::TypeTable().GetResolvedType(m_value.typeIndex);
    return record ? record->size : 0;
}

int DWatchItem::ReadBytes(const MappedAddress& base, int count)
{
    // The base is stored even if the read then fails. Arrays and structures copy m_value into the
    // children they create, so children opened later start from the base of the latest refresh.
    m_value.value.Set(base.Page(), base.Address());
    if (!InScope(m_value)) {
        m_valueText = GrLoadString(StrId::NotInScope);
        return GrError::OutOfScope;
    }
    if (!m_value.isRegisterVariable) {
        // The sum is base, register contents if the value is register-relative, and offset: base
        // 0x20 with a register holding 0x100 and offset 4 gives 0x124. It is kept in
        // m_effectiveAddress for a later WriteBytes. With count 0, as aggregates call it, the work
        // ends there and no memory is read.
        m_effectiveAddress = m_value.value;
        if (m_value.HasRegister())
            m_effectiveAddress += static_cast<int>(DModel::Registers().GetRegVal(m_value.registerIndex));
        m_effectiveAddress += m_offset;
        if (count <= 0)
            return 0;
        if (int rc = DModel::Model().ReadMemory(m_effectiveAddress, m_bytes, count); rc != 0) {
            m_valueText = GrLoadString(StrId::CannotReadMemory);
            return rc;
        }
        return 0;
    }
    // A register variable: consecutive registers from the register index hold count x 8 bits.
    if (count < 1 || count > 4)
        return GrError::IllegalRegisterVariable;
    const bool msbFirst = DModel::DataInfo().MsbFirst();
    const int wanted = count * 8;
    uint64_t value = 0;
    int taken = 0;
    // Registers are taken in index order until enough bits are collected. Two 8-bit registers
    // holding 0x12 and 0x34 give 0x1234 when the most significant comes first, else 0x3412. A
    // register wider than the value ends the loop at once.
    for (int index = m_value.registerIndex; taken < wanted; ++index) {
        const int bits = RegisterBits(index);
        if (bits == 0)
            return GrError::IllegalRegisterVariable;
        const uint64_t part = DModel::Registers().GetRegVal(index);
        if (msbFirst)
            value = (value << bits) | part;
        else
            value |= part << taken;
        taken += bits;
    }
    // Bits beyond the wanted ones are dropped from the top, here and in the conversions below: for
    // a 1-byte value in a 32-bit register only the low byte is kept.
    const auto word = static_cast<uint32_t>(value);
    const DDataInfo& info = DModel::DataInfo();
    switch (count) {
    case 1: m_bytes[0] = static_cast<uint8_t>(word); break;
    case 2: info.PutTargetU16(m_bytes, word); break;
    case 3: info.PutTargetU24(m_bytes, word); break;
    default: info.PutTargetU32(m_bytes, word); break;
    }
    return 0;
}

int DWatchItem::WriteBytes(int count)
{
    // Scope is tested again because the target may have moved on since the last read, and the
    // stored address or register would then belong to something else.
    if (!InScope(m_value))
        return GrError::OutOfScope;
    if (!m_value.isRegisterVariable) {
        if (count <= 0)
            return 0;
        // A value that would run past the top of the address space into its bottom is not written.
        if (int rc = CheckMemoryRegion(m_effectiveAddress, static_cast<uint64_t>(count)); rc != 0)
            return rc;
        return DModel::Model().WriteMemory(m_effectiveAddress, m_bytes, count);
    }
    if (count < 1 || count > 4)
        return GrError::IllegalRegisterVariable;
    const uint32_t value = count == 1 ? m_bytes[0] : TargetValue(m_bytes, count);
    const bool msbFirst = DModel::DataInfo().MsbFirst();
    const int total = count * 8;
    int given = 0;
    // This mirrors the loop in ReadBytes. For 2 bytes in 8-bit registers, most significant first,
    // the shifts are 8 and then 0; in the other order they are 0 and then 8. An error part of the
    // way leaves the registers before it already written.
    for (int index = m_value.registerIndex; given < total; ++index) {
        const int bits = RegisterBits(index);
        if (bits == 0)
            return GrError::IllegalRegisterVariable;
        given += bits;
        // Most significant first: each register takes what lies above the bits still to come.
        const int shift = msbFirst ? (total - given > 0 ? total - given : 0) : given - bits;
        // Shifting a 32-bit value by 32 is undefined in C++, so full-width registers get their
        // mask as a constant.
        const uint32_t mask = bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
        const uint32_t part = shift >= 32 ? 0 : (value >> shift) & mask;
        if (int rc = DModel::Registers().PutRegVal(index, part, true); rc != 0)
            return rc;
    }
    return 0;
}

int DWatchItem::ReadValue(const MappedAddress& base)
{
    const int size = ValueSize();
    // After a failed read the changed flag keeps its earlier state, as the comparison below is not
    // reached.
    if (int rc = ReadBytes(base, size); rc != 0)
        return rc;
    std::string text = DModel::TypeTable().ValueText(m_bytes, size, m_value.typeIndex);
    // The displayed texts are compared, not the bytes. The old text is empty on the first read and
    // may be an error message after a failed one, so the first good value after either counts as
    // changed.
    m_isChanged = text != m_valueText;
    m_valueText = std::move(text);
    return 0;
}

bool DWatchItem::CanModify() const
{
    return InScope(m_value);
}

int DWatchItem::ModifyValue(const char* text)
{
    const int size = ValueSize();
    DParser parser(text);
    // Parsing goes into a local buffer, so text that does not parse leaves the bytes of the last
    // read as they were. After a write m_valueText still shows the old value; the next ReadValue
    // brings the new one and marks the item changed if the text differs.
    uint8_t bytes[kValueBytes] = {};
    if (int rc = DModel::TypeTable().ParseValue(parser, bytes, size, m_value.typeIndex); rc != 0)
        return rc;
    std::memcpy(m_bytes, bytes, sizeof m_bytes);
    return WriteBytes(size);
}

int DWatchItem::ExpandChildren(DWatchTree&)
{
    // A scalar has nothing to open, so only the flag is set.
    m_isExpanded = true;
    return 0;
}

void DWatchItem::RefreshItem(DWatchTree& tree, const MappedAddress& base)
{
    // The error code is not needed here, since the entry is redrawn either way and the children
    // are visited even if this read failed. They all get the same base, as each item's m_offset
    // already counts from there and not from its parent.
    ReadValue(base);
    tree.SetEntryText(m_entry, EntryText());
    for (WatchEntry child = tree.FirstChild(m_entry); child; child = tree.NextSibling(child)) {
        if (DWatchItem* item = tree.EntryItem(child))
            item->RefreshItem(tree, base);
    }
}

int DWatchItem::Refresh(DWatchTree& tree)
{
    const MappedAddress base = m_value.value;
    RefreshItem(tree, base);
    return 0;
}

void DWatchItem::DeleteChildren(DWatchTree& tree)
{
    // The first child is fetched anew each time, because the entry just deleted can no longer lead
    // to its sibling. The placeholder goes the same way.
    while (WatchEntry child = tree.FirstChild(m_entry))
        tree.DeleteEntry(child);
    m_isExpanded = false;
}

int DWatchItem::RecordCommands(CommandContext& frame) const
{
    const DSourceManager& sources = DModel::SourceManager();
    const std::string scope = GrLoadString(StrId::Scope);
    // A watch without file or function scope gets no scope line. For a function the line names its
    // file and the function, joined by '#', so that the expression is looked up in the same place
    // when the commands are run again.
    if (m_value.scopeKind == TypedValue::kFile) {
        frame.Record(scope + " " + sources.FileBaseName(m_value.scopeIndex));
    } else if (m_value.scopeKind == TypedValue::kFunction) {
        frame.Record(scope + " " + sources.FileBaseName(sources.FunctionFile(m_value.scopeIndex)) + "#" +
                     sources.FunctionName(m_value.scopeIndex));
    }
    std::string line = GrLoadString(StrId::Watch) + " " + m_expression;
    // Only a name the type reader takes back to this very type is written; without one the
    // expression brings its own type again.
    if (m_value.typeIndex != 0) {
        const std::string typeName = DModel::TypeTable().RecordableTypeName(m_value.typeIndex);
        if (!typeName.empty())
            line += " %" + typeName;
    }
    frame.Record(line);
    return 0;
}

int DWatchItem::AddChild(DWatchTree& tree, const std::string& expression, const TypedValue& value, int offset)
{
    std::unique_ptr<DWatchItem> child;
    // The child inherits the automatic flag. `offset` counts from the top-level or pointed-to
    // base, not from this item, and Create adds the offsets of the child's type to it.
    if (int rc = Create(expression, value, offset, m_isAutomatic, child); rc != 0)
        return rc;
    return AddToTree(std::move(child), tree, m_entry);
}

int DWatchItem::AddMembers(DWatchTree& tree, int structType, const std::string& prefix, const TypedValue& base,
                           int offset)
{
    const DTypeTable& types = DModel::TypeTable();
    // Aliases are resolved first, because the walk over the members has to start at the
    // structure's own record.
    const int head = types.ResolveNamed(structType);
    const TypeRecord* structure = types.GetType(head);
    if (!structure)
        return 0;
    // A negative index ends the walk. Each member keeps the base of the structure and differs in
    // type and offset: a member at 4 in a structure at offset 8 gets offset 12. The first child
    // that cannot be made ends the loop, with the earlier ones left in the tree.
    for (int member = types.NextMember(head, structure->nest); member >= 0;
         member = types.NextMember(member, structure->nest)) {
        const TypeRecord* record = types.GetType(member);
        TypedValue value = base;
        value.typeIndex = record->index;
        if (int rc = AddChild(tree, prefix + record->name, value, offset + record->offset); rc != 0)
            return rc;
    }
    return 0;
}

int DWatchAggregate::ModifyValue(const char*)
{
    // A count of 0 writes nothing but still runs the scope check, so an aggregate out of scope
    // reports that error rather than the one for its type. No path returns 0.
    if (int rc = WriteBytes(0); rc != 0)
        return rc;
    return GrError::CannotWriteType;
}

void DWatchArray::RefreshItem(DWatchTree& tree, const MappedAddress& base)
{
    for (WatchEntry child = tree.FirstChild(m_entry); child; child = tree.NextSibling(child)) {
        if (DWatchItem* item = tree.EntryItem(child))
            item->RefreshItem(tree, base);
    }
    ReadValue(base);
    tree.SetEntryText(m_entry, EntryText());
}

int DWatchAggregate::ReadValue(const MappedAddress& base)
{
    // With count 0 only the scope and the address are worked out, so showing a large array or
    // structure costs no memory read. The changed flag is not touched.
    if (int rc = ReadBytes(base, 0); rc != 0)
        return rc;
    m_valueText = DModel::TypeTable().TypeName(m_value.typeIndex);
    return 0;
}

int DWatchArray::ExpandChildren(DWatchTree& tree)
{
    if (m_isExpanded)
        return 0;
    // DeleteChildren clears m_isExpanded, so the flag has to be set after it. The other
    // ExpandChildren methods that create children keep the same order.
    DeleteChildren(tree);
    m_isExpanded = true;
    const TypeRecord* record = DModel::TypeTable().GetResolvedType(m_value.typeIndex);
    // An array with no elements counts as expanded with no children. The test also protects the
    // division below from a zero count.
    if (!record || record->count <= 0)
        return 0;
    const int64_t elementSize = record->size / record->count;
    const int64_t count = m_count < 0 ? record->count : m_count;
    const int64_t end = m_first + count;
    // The smallest power of kElementsPerLevel that leaves at most that many children.
    int64_t stride = 1;
    // With 250 elements the stride goes from 1 to 100 and gives 3 slices. With 25000 it reaches
    // 10000 and again gives 3; the first of these then opens into 100 slices of 100 elements.
    while ((count + stride - 1) / stride > kElementsPerLevel)
        stride *= kElementsPerLevel;
    if (stride > 1) {
        for (int64_t first = m_first; first < end; first += stride) {
            // Slices are constructed directly, since m_offset already contains the offsets of the
            // array's type and Create would add them again. Each slice keeps the whole array's
            // value and offset and differs only in its range; the last one is cut at `end`.
            auto slice = std::make_unique<DWatchArraySlice>(m_value, m_offset, m_isAutomatic, static_cast<int>(first),
                                                            static_cast<int>(std::min(stride, end - first)));
            if (int rc = AddToTree(std::move(slice), tree, m_entry); rc != 0)
                return rc;
        }
        return 0;
    }
    TypedValue element = m_value;
    element.typeIndex = record->index;
    for (int64_t i = m_first; i < end; ++i) {
        // The index counts from the start of the array even within a slice: element 5 of 2-byte
        // elements in an array at offset 16 lies at 26. The 64-bit types keep the arithmetic from
        // overflowing before the cast.
        const auto offset = static_cast<int>(i * elementSize + m_offset);
        if (int rc = AddChild(tree, "[" + std::to_string(i) + "]", element, offset); rc != 0)
            return rc;
    }
    return 0;
}

DWatchArraySlice::DWatchArraySlice(const TypedValue& arrayValue, int arrayOffset, bool isAutomatic, int first,
                                   int count)
    : DWatchArray("[" + std::to_string(first) + ".." + std::to_string(first + count - 1) + "]", arrayValue,
                  arrayOffset, isAutomatic)
{
    m_first = first;
    m_count = count;
}

int DWatchArraySlice::ReadValue(const MappedAddress& base)
{
    // Cleared before the read so that an earlier scope message disappears once the array is in
    // scope again; ReadBytes sets the text anew if it is not.
    m_valueText.clear();
    return ReadBytes(base, 0);
}

std::string DWatchArraySlice::EntryText() const
{
    // An empty text means that nothing went wrong and the range stands alone, without " = ".
    return m_valueText.empty() ? m_expression : DWatchArray::EntryText();
}

int DWatchStruct::ExpandChildren(DWatchTree& tree)
{
    if (m_isExpanded)
        return 0;
    DeleteChildren(tree);
    m_isExpanded = true;
    // The members share this item's base and start from its offset, so a refresh can pass one
    // address down through nested structures.
    return AddMembers(tree, m_value.typeIndex, ".", m_value, m_offset);
}

void DWatchPointer::RefreshItem(DWatchTree& tree, const MappedAddress& base)
{
    // The pointer has to be read before its children, because this read sets the target they are
    // refreshed from. When the pointer's value changes, the opened children follow it to the new
    // address.
    ReadValue(base);
    tree.SetEntryText(m_entry, EntryText());
    const MappedAddress target = m_targetAddress;
    for (WatchEntry child = tree.FirstChild(m_entry); child; child = tree.NextSibling(child)) {
        if (DWatchItem* item = tree.EntryItem(child))
            item->RefreshItem(tree, target);
    }
}

int DWatchPointer::ReadValue(const MappedAddress& base)
{
    const int size = ValueSize();
    if (int rc = ReadBytes(base, size); rc != 0)
        return rc;
    // A pointer is never drawn as changed.
    m_valueText = DModel::TypeTable().ValueText(m_bytes, size, m_value.typeIndex);
    // All of the pointer's bytes are decoded here, a tag included; the branches below then split
    // off what is not part of the address.
    uint32_t pointer = size <= 1 ? m_bytes[0] : TargetValue(m_bytes, size);
    // The pointee lives in the memory the pointer points into, which need not be the pointer's own
    // (an external-data pointer held in internal RAM); only a pointer whose type says nothing is
    // taken to point into its own memory.
    m_targetAddress = base;
    const TypeRecord* record = DModel::TypeTable().GetResolvedType(m_value.typeIndex);
    const int targetPage = record ? record->targetPage : TypeRecord::kOwnPage;
    const DDataInfo& info = DModel::DataInfo();
    // The top byte selects the page and the rest is the address: the 3-byte value 0x801234 gives
    // the code page and address 0x1234. The page must be taken before the mask removes the tag. A
    // 1-byte pointer has no room for a tag.
    if (targetPage == TypeRecord::kTaggedPage && size > 1) {
        const int addressBits = 8 * (size - 1);
        m_targetAddress.SetPage(static_cast<uint32_t>(TaggedPage(pointer >> addressBits)));
        pointer &= (1u << addressBits) - 1;
    } else if (targetPage == TypeRecord::kPagedPage && info.pagedPage >= 0) {
        // The high byte is the page byte as it is now, as the target's own access would take it.
        uint8_t high = 0;
        const MappedAddress pageByte(info.pageBytePage, info.pageByteAddress);
        if (int rc = DModel::Model().ReadMemory(pageByte, &high, 1); rc != 0) {
            m_valueText = GrLoadString(StrId::CannotReadMemory);
            return rc;
        }
        m_targetAddress.SetPage(static_cast<uint32_t>(info.pagedPage));
        // Only the low byte comes from the pointer: page byte 0x12 and pointer 0x34 give address
        // 0x1234. As the page byte is read on each refresh, the target can move while the
        // pointer's own value stays the same.
        pointer = (static_cast<uint32_t>(high) << 8) | (pointer & 0xFF);
    } else if (targetPage >= 0) {
        m_targetAddress.SetPage(static_cast<uint32_t>(targetPage));
    }
    m_targetAddress.SetAddress(pointer);
    return 0;
}

// Pointers open like aggregates but hold a plain value, so this and ModifyValue go back to the
// scalar behaviour that DWatchAggregate replaced.
bool DWatchPointer::CanModify() const
{
    return DWatchItem::CanModify();
}

int DWatchPointer::ModifyValue(const char* text)
{
    return DWatchItem::ModifyValue(text);
}

TypedValue DWatchPointer::PointeeValue(int type) const
{
    // Register details are deliberately not copied: a pointer may itself live in a register, but
    // what it points to is at the target address. The scope is copied, so the pointee goes out of
    // scope together with the pointer.
    TypedValue value;
    value.value = m_targetAddress;
    value.scopeKind = m_value.scopeKind;
    value.scopeIndex = m_value.scopeIndex;
    value.typeIndex = type;
    return value;
}

int DWatchPointer::ExpandChildren(DWatchTree& tree)
{
    if (m_isExpanded)
        return 0;
    DeleteChildren(tree);
    m_isExpanded = true;
    const TypeRecord* record = DModel::TypeTable().GetResolvedType(m_value.typeIndex);
    if (!record)
        return 0;
    // The offset is 0 because m_offset locates the pointer itself and says nothing about its
    // target. The target comes from the last ReadValue, which AddToTree has already called once.
    return AddChild(tree, "->", PointeeValue(record->index), 0);
}

int DWatchStructPointer::ExpandChildren(DWatchTree& tree)
{
    if (m_isExpanded)
        return 0;
    DeleteChildren(tree);
    m_isExpanded = true;
    const TypeRecord* record = DModel::TypeTable().GetResolvedType(m_value.typeIndex);
    if (!record)
        return 0;
    // The "->" step is merged into the member names, so there is no separate entry for the
    // structure itself.
    return AddMembers(tree, record->index, "->", PointeeValue(record->index), 0);
}

int RefreshWatchItems(DWatchTree& tree, int function)
{
    int count = 0;
    WatchEntry next = nullptr;
    for (WatchEntry entry = tree.FirstChild(nullptr); entry; entry = next) {
        // The sibling is fetched first, because the entry may be deleted below.
        next = tree.NextSibling(entry);
        DWatchItem* item = tree.EntryItem(entry);
        if (!item)
            continue;
        // Only automatic items vanish when they leave scope; others stay and show the scope
        // message until they can be read again.
        if (item->IsAutomatic() && !DModel::SourceManager().IsInScope(item->Value())) {
            tree.DeleteEntry(entry);
            continue;
        }
        item->Refresh(tree);
        ++count;
    }
    if (function == -1)
        return count;
    const DSymbolTable& symbols = DModel::SymbolTable();
    SymbolRecord symbol;
    // `index` starts at -1 and carries the position from one call to the next. Existing entries
    // are not compared, so a function whose automatic items are still in the tree would get them a
    // second time. The first local that cannot be added ends the loop, and the count covers those
    // before it.
    for (int index = -1; symbols.NextLocal(function, index, symbol);) {
        std::unique_ptr<DWatchItem> item;
        if (DWatchItem::Create(symbol.name, symbol.value, 0, true, item) != 0)
            break;
        if (DWatchItem::AddToTree(std::move(item), tree, nullptr) != 0)
            break;
        ++count;
    }
    return count;
}

void DeleteWatchItems(DWatchTree& tree, WatchEntry entry)
{
    if (entry) {
        tree.DeleteEntry(entry);
        return;
    }
    // Each deletion takes the entry's subtree with it, so fetching the first top-level entry again
    // until none is left empties the tree.
    while (WatchEntry top = tree.FirstChild(nullptr))
        tree.DeleteEntry(top);
}
