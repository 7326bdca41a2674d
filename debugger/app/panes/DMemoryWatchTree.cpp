/*
 * Keeps a tree of watch entries in memory, with each node owning its children and its item.
 * Callers hold opaque handles that are node addresses, and a null handle stands for the hidden
 * root, which is never handed out. Inserting under null therefore makes a top-level entry, and
 * walking up with Parent ends in null. A handle stays usable until its entry or one of that
 * entry's ancestors is deleted.
 */
#include <algorithm>
#include <functional>

#include "debugger/app/panes/DWatchItem.h"
#include "debugger/app/panes/DWatchTree.h"

// Children are held by pointer, so a node keeps its address when the vector grows or closes a gap.
// Handles depend on that.
struct DMemoryWatchTree::Node {
    Node* parent = nullptr;
    std::string text;
    std::unique_ptr<DWatchItem> item;
    std::vector<std::unique_ptr<Node>> children;
};

namespace {

WatchEntry EntryOf(DMemoryWatchTree::Node* node)
{
    return reinterpret_cast<WatchEntry>(node);
}

}  // namespace

DMemoryWatchTree::DMemoryWatchTree() : m_root(std::make_unique<Node>()) {}

DMemoryWatchTree::~DMemoryWatchTree() = default;

// Null maps to the root, so methods that must not touch the root test for null before calling
// this.
DMemoryWatchTree::Node* DMemoryWatchTree::NodeOf(WatchEntry entry) const
{
    return entry ? reinterpret_cast<Node*>(entry) : m_root.get();
}

WatchEntry DMemoryWatchTree::InsertEntry(WatchEntry parent, const std::string& text, std::unique_ptr<DWatchItem> item)
{
    Node* parentNode = NodeOf(parent);
    auto node = std::make_unique<Node>();
    node->parent = parentNode;
    node->text = text;
    node->item = std::move(item);
    parentNode->children.push_back(std::move(node));
    // `node` is empty after the move, so the handle comes from the stored pointer.
    return EntryOf(parentNode->children.back().get());
}

void DMemoryWatchTree::SetEntryText(WatchEntry entry, const std::string& text)
{
    if (entry)
        NodeOf(entry)->text = text;
}

std::string DMemoryWatchTree::EntryText(WatchEntry entry) const
{
    return entry ? NodeOf(entry)->text : std::string();
}

DWatchItem* DMemoryWatchTree::EntryItem(WatchEntry entry) const
{
    return entry ? NodeOf(entry)->item.get() : nullptr;
}

WatchEntry DMemoryWatchTree::FirstChild(WatchEntry parent) const
{
    const Node* node = NodeOf(parent);
    return node->children.empty() ? nullptr : EntryOf(node->children.front().get());
}

WatchEntry DMemoryWatchTree::NextSibling(WatchEntry entry) const
{
    if (!entry)
        return nullptr;
    const Node* node = NodeOf(entry);
    const auto& siblings = node->parent->children;
    const auto at = std::find_if(siblings.begin(), siblings.end(), [node](const auto& n) { return n.get() == node; });
    if (at == siblings.end() || at + 1 == siblings.end())
        return nullptr;
    return EntryOf((at + 1)->get());
}

WatchEntry DMemoryWatchTree::Parent(WatchEntry entry) const
{
    if (!entry)
        return nullptr;
    Node* parent = NodeOf(entry)->parent;
    // A top-level entry answers null rather than the root, which ends the ancestor loops in
    // DeleteEntry and Lines.
    return parent == m_root.get() ? nullptr : EntryOf(parent);
}

void DMemoryWatchTree::DeleteEntry(WatchEntry entry)
{
    if (!entry)
        return;
    // The callback runs before anything is unlinked, so the entry's text, item and children can
    // still be read from it.
    if (m_entryDeleted)
        m_entryDeleted(entry);
    Node* node = NodeOf(entry);
    // The selection goes with the entry when it lies inside the deleted subtree.
    for (WatchEntry at = m_selected; at; at = Parent(at)) {
        if (at == entry) {
            m_selected = nullptr;
            break;
        }
    }
    auto& siblings = node->parent->children;
    // Erasing the owning pointer destroys the node with its whole subtree, so the selection has to
    // be settled first, while the parent links still exist.
    std::erase_if(siblings, [node](const auto& n) { return n.get() == node; });
}

std::vector<WatchEntry> DMemoryWatchTree::Entries() const
{
    std::vector<WatchEntry> entries;
    // Depth first, a parent before its children. The lambda is a std::function because it calls
    // itself.
    std::function<void(const Node&)> walk = [&](const Node& node) {
        for (const auto& child : node.children) {
            entries.push_back(EntryOf(child.get()));
            walk(*child);
        }
    };
    walk(*m_root);
    return entries;
}

std::vector<std::string> DMemoryWatchTree::Lines() const
{
    std::vector<std::string> lines;
    for (WatchEntry entry : Entries()) {
        // The placeholder of an unopened aggregate is only there for the expand button.
        if (!EntryItem(entry))
            continue;
        int depth = 0;
        // Counts ancestors below the root: a grandchild of a top-level entry has two, so its text
        // is indented by four spaces.
        for (WatchEntry at = Parent(entry); at; at = Parent(at))
            ++depth;
        lines.push_back(std::string(static_cast<size_t>(depth) * 2, ' ') + EntryText(entry));
    }
    return lines;
}

WatchEntry DMemoryWatchTree::FindTopLevel(const std::string& prefix) const
{
    for (WatchEntry entry = FirstChild(nullptr); entry; entry = NextSibling(entry)) {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        if (EntryText(entry).rfind(prefix, 0) == 0)
            return entry;
    }
    return nullptr;
}
