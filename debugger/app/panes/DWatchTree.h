#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

class DWatchItem;

// An entry of a watch tree; the tree that made it gives it meaning. Null stands for the root (as a
// parent) or for "none".
struct DWatchEntryTag;
using WatchEntry = DWatchEntryTag*;

// The tree the watch items live in: each entry shows one text and owns its item (null for the
// placeholder child that gives an unopened aggregate its expand button). The watch pane's window
// implements it over its tree widget; the engine, the headless runner and the tests use
// DMemoryWatchTree.
class DWatchTree {
public:
    virtual ~DWatchTree() = default;

    // Appends an entry as the last child of `parent` (null: the top level); the entry owns `item`.
    // Null when no entry can be made.
    virtual WatchEntry InsertEntry(WatchEntry parent, const std::string& text, std::unique_ptr<DWatchItem> item) = 0;
    virtual void SetEntryText(WatchEntry entry, const std::string& text) = 0;
    virtual std::string EntryText(WatchEntry entry) const = 0;
    // Null for a placeholder.
    virtual DWatchItem* EntryItem(WatchEntry entry) const = 0;
    // With a null parent the first top-level entry; null when there is none.
    virtual WatchEntry FirstChild(WatchEntry parent) const = 0;
    virtual WatchEntry NextSibling(WatchEntry entry) const = 0;
    // Null for a top-level entry.
    virtual WatchEntry Parent(WatchEntry entry) const = 0;
    // Deletes the entry, its subtree and every item they own.
    virtual void DeleteEntry(WatchEntry entry) = 0;
    virtual void SelectEntry(WatchEntry entry) = 0;
    virtual WatchEntry SelectedEntry() const = 0;
};

// A watch tree in memory.
class DMemoryWatchTree : public DWatchTree {
public:
    DMemoryWatchTree();
    ~DMemoryWatchTree() override;

    WatchEntry InsertEntry(WatchEntry parent, const std::string& text, std::unique_ptr<DWatchItem> item) override;
    void SetEntryText(WatchEntry entry, const std::string& text) override;
    std::string EntryText(WatchEntry entry) const override;
    DWatchItem* EntryItem(WatchEntry entry) const override;
    WatchEntry FirstChild(WatchEntry parent) const override;
    WatchEntry NextSibling(WatchEntry entry) const override;
    WatchEntry Parent(WatchEntry entry) const override;
    void DeleteEntry(WatchEntry entry) override;
    void SelectEntry(WatchEntry entry) override { m_selected = entry; }
    WatchEntry SelectedEntry() const override { return m_selected; }

    // Every item's entry text in tree order, indented by two blanks per level below the top;
    // placeholders are left out.
    std::vector<std::string> Lines() const;
    // The entries in tree order (depth first).
    std::vector<WatchEntry> Entries() const;
    int EntryCount() const { return static_cast<int>(Entries().size()); }
    // The top-level entry whose text begins with `prefix`, or null.
    WatchEntry FindTopLevel(const std::string& prefix) const;

    // Told of each entry about to be deleted (its subtree goes with it), before it goes: a window
    // that draws the tree drops what it keeps of the entry at once, whoever deletes it.
    void SetEntryDeleted(std::function<void(WatchEntry)> deleted) { m_entryDeleted = std::move(deleted); }

    // The node behind an entry.
    struct Node;

private:
    Node* NodeOf(WatchEntry entry) const;
    std::unique_ptr<Node> m_root;
    WatchEntry m_selected = nullptr;
    std::function<void(WatchEntry)> m_entryDeleted;
};
