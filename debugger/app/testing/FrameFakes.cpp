/*
 * Bodies of the fakes that do more than record a call: delivering posted messages, answering the
 * parser's lookups, and moving whole files as bytes. The lookups walk plain vectors that the test
 * fills, and the first match wins, so a later duplicate is never reached.
 */
#include "FrameFakes.h"

#include <fstream>
#include <sstream>

#include "grlib/GrAscii.h"
#include "grlib/GrErrors.h"

void RecordingFrameUi::PumpMessages()
{
    ++pumps;
    if (onPump)
        onPump();
    // Takes the queue away before running it, because a message may post another and growing the
    // deque would break the loop's iterators. With two messages waiting, the first of which posts
    // a third, this call runs two and leaves the third for the next pump.
    std::deque<std::function<void()>> ready;
    ready.swap(posted);
    for (auto& message : ready)
        message();
}

int FakeParserLookup::FindSymbol(const std::string& name, TypedValue& out) const
{
    for (const Symbol& symbol : symbols) {
        if (symbol.name == name) {
            out = symbol.value;
            return 0;
        }
    }
    return GrError::NoSuchSymbol;
}

int FakeParserLookup::RegisterIndex(const std::string& name) const
{
    for (size_t i = 0; i < registers.size(); ++i) {
        if (GrEqualNoCase(registers[i].name, name))
            return static_cast<int>(i);
    }
    return -1;
}

uint32_t FakeParserLookup::RegisterValue(int index) const
{
    // The -1 of a failed RegisterIndex is accepted and reads as 0, the same as a register holding
    // 0.
    return index >= 0 && static_cast<size_t>(index) < registers.size() ? registers[static_cast<size_t>(index)].value : 0;
}

DParserLookup::TypeShape FakeParserLookup::ShapeOfType(int typeIndex) const
{
    for (const Type& type : types) {
        if (type.index == typeIndex)
            return type.shape;
    }
    return {};
}

int FakeParserLookup::FindMember(int structureType, const std::string& member, int& memberType, uint32_t& offset) const
{
    // On a miss neither output is written.
    for (const Member& m : members) {
        if (m.structure == structureType && m.name == member) {
            memberType = m.type;
            offset = m.offset;
            return 0;
        }
    }
    return GrError::NotAStructureMember;
}

void WriteTextFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

std::string ReadTextFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return "<missing>";
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
