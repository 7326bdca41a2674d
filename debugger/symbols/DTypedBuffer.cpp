/*
 * Walks the scalars of one typed value with a stack of steps, outermost first, whose last step is
 * the current element. SetType sizes the buffer and has Descend push steps down to the first
 * scalar. Move pops steps until an array or structure has a neighbouring element, then calls
 * Descend again from there. Text, parsing and type name use the last step, while Read and Write
 * transfer the whole buffer and leave the cursor alone. SetType has to succeed first: until then
 * the path is empty and the size is 0.
 */
#include "debugger/symbols/DTypedBuffer.h"

#include "debugger/core/DParser.h"
#include "debugger/symbols/DTypeTable.h"
#include "debugger/core/DTargetMemory.h"
#include "grlib/GrErrors.h"
#include "grlib/GrStrings.h"

DTypedBuffer::DTypedBuffer(const DTypeTable& types) : m_types(types) {}

int DTypedBuffer::SetType(int type)
{
    const TypeRecord* record = m_types.GetType(type);
    if (record == nullptr)
        return GrError::OutOfMemory;
    // Both refusals come before any member changes, so a failed SetType keeps the old value and
    // cursor.
    if (record->size <= 0)
        return GrError::ZeroSizeVariable;
    // The bytes are zeroed only when the size changes: going from one 4-byte type to another keeps
    // them, to be seen through the new type.
    if (record->size != m_size)
        m_buffer.assign(static_cast<size_t>(record->size), 0);
    m_size = record->size;
    m_path.clear();
    Descend(0, type, false, false);
    return 0;
}

// A record's own offset counts only for a structure member reached from its structure: the offset
// of a top-level alias or of an element type is no position inside this value.
void DTypedBuffer::Descend(int offset, int type, bool isMember, bool toLast)
{
    for (;;) {
        const TypeRecord* record = m_types.GetType(type);
        // The depth limit also ends the walk through types that refer to each other in a circle.
        // The cursor then rests on the last step pushed, which need not be a scalar.
        if (record == nullptr || static_cast<int>(m_path.size()) >= kMaxDepth)
            return;
        const int stepOffset = offset + (isMember ? record->offset : 0);
        m_path.push_back({stepOffset, type, 0});
        // The reference holds only until the next push_back, so each case finishes with the step
        // before the loop goes round.
        Step& step = m_path.back();
        switch (record->typeClass) {
        case DTypeTable::Named:
            offset = stepOffset;
            type = record->index;
            isMember = false;
            continue;
        case DTypeTable::Array: {
            const TypeRecord* element = m_types.GetType(record->index);
            if (element == nullptr || record->count <= 0)
                return;
            step.element = toLast ? record->count - 1 : 0;
            // For the last of 4 two-byte elements in an array at offset 6, the index is 3 and the
            // offset 6 + 3 * 2 = 12.
            offset = stepOffset + step.element * element->size;
            type = record->index;
            isMember = false;
            continue;
        }
        case DTypeTable::Struct: {
            int member = m_types.NextMember(type, record->nest);
            if (member < 0)
                return;
            if (toLast) {
                for (int next = member; next >= 0; next = m_types.NextMember(next, record->nest))
                    member = next;
            }
            step.element = member - type;
            // Only the structure's start is passed on; the member's own offset is added when the
            // loop comes round with isMember set.
            offset = stepOffset;
            type = member;
            isMember = true;
            continue;
        }
        default:
            return;  // a scalar
        }
    }
}

// A refused move leaves the cursor on the element where it stood.
int DTypedBuffer::Move(bool forward)
{
    const std::vector<Step> before = m_path;
    while (!m_path.empty()) {
        Step& step = m_path.back();
        const TypeRecord* record = m_types.GetType(step.type);
        if (record == nullptr || record->typeClass == DTypeTable::EnumValue ||
            record->typeClass > DTypeTable::UnsignedBits) {
            m_path = before;
            return GrError::NoSuchDataType;
        }
        if (record->typeClass == DTypeTable::Array) {
            const TypeRecord* element = m_types.GetType(record->index);
            // Moving forward from .b[1] of a two-element b, index 2 is refused here, the array
            // step is popped, and the structure above goes on to the member after b.
            const int next = step.element + (forward ? 1 : -1);
            if (element != nullptr && next >= 0 && next < record->count) {
                step.element = next;
                const int offset = step.offset + next * element->size;
                m_path.resize(static_cast<size_t>(Depth() + 1));
                Descend(offset, record->index, false, !forward);
                return 0;
            }
        } else if (record->typeClass == DTypeTable::Struct) {
            const int current = step.type + step.element;
            const int member = forward ? m_types.NextMember(current, record->nest)
                                       : m_types.PreviousMember(current, record->nest);
            if (member >= 0) {
                step.element = member - step.type;
                const int offset = step.offset;
                m_path.resize(static_cast<size_t>(Depth() + 1));
                Descend(offset, member, true, !forward);
                return 0;
            }
        }
        if (Depth() == 0) {
            m_path = before;
            return forward ? GrError::NotFoundForward : GrError::NotFoundBackward;
        }
        m_path.pop_back();
    }
    // Reached only when no type has been set, since the loop never pops the outermost step.
    return GrError::NoSuchDataType;
}

int DTypedBuffer::NextElement()
{
    return Move(true);
}

// The mirror of NextElement: the previous element is entered at its last scalar, so stepping back
// visits every scalar that stepping forward visits.
int DTypedBuffer::PreviousElement()
{
    return Move(false);
}

std::string DTypedBuffer::ValueText() const
{
    if (m_path.empty())
        return GrLoadString(2033);
    const Step& step = m_path.back();
    if (step.offset < 0 || step.offset > m_size)
        return "??";
    // The table is told how many bytes are left from the offset on: 2 for an element at offset 6
    // of an 8-byte value.
    return m_types.ValueText(m_buffer.data() + step.offset, m_size - step.offset, step.type);
}

int DTypedBuffer::ParseValue(DParser& parser)
{
    if (m_path.empty())
        return GrError::NoSuchDataType;
    const Step& step = m_path.back();
    if (step.offset < 0 || step.offset > m_size)
        return GrError::IllegalValue;
    // Only the buffer is changed; the target gets the new value with the next Write.
    return m_types.ParseValue(parser, m_buffer.data() + step.offset, m_size - step.offset, step.type);
}

std::string DTypedBuffer::TypeName() const
{
    return m_path.empty() ? GrLoadString(2033) : m_types.TypeName(m_path.back().type);
}

std::string DTypedBuffer::ElementPath() const
{
    std::string path;
    for (const Step& step : m_path) {
        const TypeRecord* record = m_types.GetType(step.type);
        if (record == nullptr)
            continue;
        // One step can add both parts: a member that is itself an array gives its name here and
        // its index below.
        if (record->nest >= 1 && record->nest < DTypeTable::kNoLevel)
            path += "." + record->name;
        if (record->typeClass == DTypeTable::Array)
            path += GrFormat("[%d]", {step.element});
    }
    return path;
}

int DTypedBuffer::Read(DTargetMemory& memory, const MappedAddress& at)
{
    return memory.ReadMemory(at, m_buffer.data(), m_size);
}

int DTypedBuffer::Write(DTargetMemory& memory, const MappedAddress& at) const
{
    return memory.WriteMemory(at, m_buffer.data(), m_size);
}
