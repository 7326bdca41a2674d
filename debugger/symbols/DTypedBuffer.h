#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "debugger/core/MappedAddress.h"

class DTargetMemory;
class DParser;
class DTypeTable;

// One value of one type read from target memory, with a cursor over its scalar elements (array
// elements and structure members, nested) for showing and entering them one at a time.
// Every element is addressed by its offset inside the buffer; an element that does not lie wholly
// inside the buffer is shown as "??" and refused on entry, never read or written.
class DTypedBuffer {
public:
    static constexpr int kMaxDepth = 20;

    struct Step {
        // Offset of the element's first byte inside the buffer.
        int offset = 0;
        int type = 0;
        // Array index for an array step; for a structure step the distance in table records from
        // the structure's record to the current member's record.
        int element = 0;
    };

    explicit DTypedBuffer(const DTypeTable& types);

    // -9 for a type not in the table, -125 for a type of size 0; the cursor goes to the first scalar.
    int SetType(int type);
    int Size() const { return m_size; }
    // Index of the current (last) step; -1 before a type is set.
    int Depth() const { return static_cast<int>(m_path.size()) - 1; }
    const std::vector<Step>& Path() const { return m_path; }
    uint8_t* Buffer() { return m_buffer.data(); }
    const uint8_t* Buffer() const { return m_buffer.data(); }

    // The whole value from or to target memory: the interface's result.
    int Read(DTargetMemory& memory, const MappedAddress& at);
    int Write(DTargetMemory& memory, const MappedAddress& at) const;

    // The current element.
    std::string ValueText() const;
    int ParseValue(DParser& parser);
    std::string TypeName() const;
    // ".member", "[index]" for each step from the outside: .m[3].
    std::string ElementPath() const;

    // 0, -30 past the last element, -31 before the first, -120 on a type that cannot be walked; a
    // refused move leaves the cursor where it was. Stepping back enters an element at its last scalar.
    int NextElement();
    int PreviousElement();

private:
    // Adds the steps from an element down to its first (or last) scalar.
    void Descend(int offset, int type, bool isMember, bool toLast);
    int Move(bool forward);

    const DTypeTable& m_types;
    std::vector<Step> m_path;
    int m_size = 0;
    std::vector<uint8_t> m_buffer;
};
