#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "debugger/app/panes/DWatchTree.h"
#include "debugger/core/MappedAddress.h"
#include "debugger/core/TypedValue.h"

class CommandContext;

// One watched expression: an entry of the watch tree showing "expression = value", refreshed from
// the target on demand. One class per kind of type: scalars (this class), arrays, structures,
// pointers and pointers to structures. Aggregates get a placeholder child until they are opened,
// then one child per element, member or pointed-to object. Children keep the base address of
// their top-level item and add their offset to it, so refreshing a top-level item re-reads the
// whole opened subtree from one address; a pointer's children take the pointer's value as base.
//
// The target model's tables, memory and registers are reached through DModel.
class DWatchItem {
public:
    // The bytes of the last read, in target byte order.
    static constexpr int kValueBytes = 32;

    // The item of the kind of the value's type (named types followed, their offsets added to
    // `offset`). 0; -9 for an enumeration value's type (no item) or a type not in the table;
    // -115 for a scalar or pointer that does not fit the value bytes (pointers hold 1 to 4 bytes).
    static int Create(const std::string& expression, const TypedValue& value, int offset, bool isAutomatic,
                      std::unique_ptr<DWatchItem>& out);
    // Reads the item at its own base address and appends its entry "expression = value" under
    // `parent` (null: the top level); aggregates get a placeholder child. -9 when no entry can be
    // made (the item is then gone), else 0; a failed read only shows in the value text.
    static int AddToTree(std::unique_ptr<DWatchItem> item, DWatchTree& tree, WatchEntry parent);

    virtual ~DWatchItem() = default;

    // Reads at `base`, sets the entry's text, then refreshes every child that has an item.
    virtual void RefreshItem(DWatchTree& tree, const MappedAddress& base);
    // 0 or an error code; the value text says why a read failed.
    virtual int ReadValue(const MappedAddress& base);
    virtual bool CanModify() const;
    // Parses `text` for the item's type and writes it: 0 or the error.
    virtual int ModifyValue(const char* text);
    // Creates the children once: 0, or the creation error that ended the loop (children made so
    // far stay).
    virtual int ExpandChildren(DWatchTree& tree);

    // RefreshItem at the item's own base address: the entry point for top-level items. 0.
    int Refresh(DWatchTree& tree);
    void Select(DWatchTree& tree) const { tree.SelectEntry(m_entry); }
    // Deletes every child entry with its item; the item is no longer expanded.
    void DeleteChildren(DWatchTree& tree);
    // The SCOPE line a local needs, then "WATCH expression [%type]", through the frame's record
    // file. 0.
    int RecordCommands(CommandContext& frame) const;

    const std::string& Expression() const { return m_expression; }
    const std::string& ValueText() const { return m_valueText; }
    // "expression = value", the entry's text.
    virtual std::string EntryText() const { return m_expression + " = " + m_valueText; }
    int TypeIndex() const { return m_value.typeIndex; }
    const TypedValue& Value() const { return m_value; }
    int Offset() const { return m_offset; }
    bool IsExpanded() const { return m_isExpanded; }
    bool IsChanged() const { return m_isChanged; }
    bool IsAutomatic() const { return m_isAutomatic; }
    WatchEntry Entry() const { return m_entry; }
    // Where the last read looked.
    const MappedAddress& EffectiveAddress() const { return m_effectiveAddress; }
    const uint8_t* ValueBytes() const { return m_bytes; }
    // True for the kinds that show a placeholder until opened.
    virtual bool HasChildren() const { return false; }
    // False for an entry that only groups its children: their full expression leaves it out.
    virtual bool ExtendsExpression() const { return true; }

protected:
    DWatchItem(const std::string& expression, const TypedValue& value, int offset, bool isAutomatic);

    // Bytes of a scalar or pointer value; 0 for aggregates.
    int ValueSize() const;
    // The scope check, the effective address and (count > 0) the bytes into the value bytes.
    int ReadBytes(const MappedAddress& base, int count);
    // Count bytes of the value bytes to where the last read looked.
    int WriteBytes(int count);
    // Appends a child made by Create under this item's entry. 0 or the error that ends an expansion.
    int AddChild(DWatchTree& tree, const std::string& expression, const TypedValue& value, int offset);
    // The children of a structure: one per member of `structType`, expression prefix + member name,
    // member offset added to `offset`, on `base`.
    int AddMembers(DWatchTree& tree, int structType, const std::string& prefix, const TypedValue& base, int offset);

    bool m_isExpanded = false;
    bool m_isChanged = false;
    bool m_isAutomatic;
    std::string m_expression;
    std::string m_valueText;
    TypedValue m_value;
    int m_offset;
    WatchEntry m_entry = nullptr;
    MappedAddress m_effectiveAddress;
    uint8_t m_bytes[kValueBytes] = {};
};

// Arrays, structures and pointers: an expand button before they are opened; as a unit they
// cannot be modified.
class DWatchAggregate : public DWatchItem {
public:
    using DWatchItem::DWatchItem;
    bool CanModify() const override { return false; }
    int ModifyValue(const char* text) override;
    bool HasChildren() const override { return true; }
    // Reads the bytes; the text shown is the type's name (a pointer shows its value instead).
    int ReadValue(const MappedAddress& base) override;
};

// An array opens into one child per element. A large one opens into slices instead, each of at most
// kElementsPerLevel elements or smaller slices, so that opening it, at any level, makes at most that
// many entries and reads only the elements shown.
class DWatchArray : public DWatchAggregate {
public:
    static constexpr int kElementsPerLevel = 100;

    using DWatchAggregate::DWatchAggregate;
    // Children first, then its own text: the type's name.
    void RefreshItem(DWatchTree& tree, const MappedAddress& base) override;
    int ExpandChildren(DWatchTree& tree) override;

protected:
    // The elements this item opens into: from m_first, m_count of them (-1: all of the array's).
    int m_first = 0;
    int m_count = -1;
};

// Elements first .. first + count - 1 of an opened array, shown as "[first..last]": a part of the
// array's tree that adds nothing to its elements' expressions.
class DWatchArraySlice : public DWatchArray {
public:
    DWatchArraySlice(const TypedValue& arrayValue, int arrayOffset, bool isAutomatic, int first, int count);
    // Only what stops its elements from being read: out of scope.
    int ReadValue(const MappedAddress& base) override;
    std::string EntryText() const override;
    bool ExtendsExpression() const override { return false; }
};

class DWatchStruct : public DWatchAggregate {
public:
    using DWatchAggregate::DWatchAggregate;
    int ExpandChildren(DWatchTree& tree) override;
};

// A pointer to anything but a structure: one child "->" showing the pointed-to object.
class DWatchPointer : public DWatchAggregate {
public:
    using DWatchAggregate::DWatchAggregate;
    // Its own text, then its children at the pointer's target.
    void RefreshItem(DWatchTree& tree, const MappedAddress& base) override;
    int ReadValue(const MappedAddress& base) override;
    bool CanModify() const override;
    int ModifyValue(const char* text) override;
    int ExpandChildren(DWatchTree& tree) override;
    // The base page with the pointer's value as address; 0:0 before the first read.
    const MappedAddress& TargetAddress() const { return m_targetAddress; }

protected:
    // The value of a pointed-to object: in the pointer's scope, at its target, of `type`.
    TypedValue PointeeValue(int type) const;
    MappedAddress m_targetAddress;
};

// A pointer to a structure: one child "->member" per member of the structure.
class DWatchStructPointer : public DWatchPointer {
public:
    using DWatchPointer::DWatchPointer;
    int ExpandChildren(DWatchTree& tree) override;
};

// The whole tree, for the watch pane. Re-reads every top-level item, deletes automatic ones out
// of scope, and with `function` other than -1 adds that function's locals as automatic items.
// The number of items refreshed or added.
int RefreshWatchItems(DWatchTree& tree, int function);
// The entry (top-level or child) with its subtree; with null every top-level entry.
void DeleteWatchItems(DWatchTree& tree, WatchEntry entry);
