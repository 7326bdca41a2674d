#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

// A test-only writer of binary IEEE-695 files: the record codes and item encodings that the reader
// takes, put together record by record.
class Ieee695Writer {
public:
    std::vector<uint8_t> bytes;

    Ieee695Writer& Byte(uint8_t b)
    {
        bytes.push_back(b);
        return *this;
    }
    Ieee695Writer& Bytes(std::initializer_list<uint8_t> list)
    {
        bytes.insert(bytes.end(), list);
        return *this;
    }
    // 0..0x7F in one byte, else 0x8n and n bytes, most significant first.
    Ieee695Writer& Number(uint32_t value)
    {
        if (value <= 0x7F)
            return Byte(static_cast<uint8_t>(value));
        int count = value > 0xFFFFFF ? 4 : value > 0xFFFF ? 3 : value > 0xFF ? 2 : 1;
        Byte(static_cast<uint8_t>(0x80 + count));
        for (int i = count - 1; i >= 0; --i)
            Byte(static_cast<uint8_t>(value >> (8 * i)));
        return *this;
    }
    // A number with a length prefix even when it is small (so it cannot read as a name length).
    Ieee695Writer& LongNumber(uint32_t value)
    {
        return Bytes({0x84, static_cast<uint8_t>(value >> 24), static_cast<uint8_t>(value >> 16),
                      static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)});
    }
    Ieee695Writer& Omitted() { return Byte(0x80); }
    Ieee695Writer& Name(const std::string& name)
    {
        if (name.size() <= 0x7F) {
            Byte(static_cast<uint8_t>(name.size()));
        } else if (name.size() <= 0xFF) {
            Bytes({0xDE, static_cast<uint8_t>(name.size())});
        } else {
            Bytes({0xDF, static_cast<uint8_t>(name.size() >> 8), static_cast<uint8_t>(name.size())});
        }
        bytes.insert(bytes.end(), name.begin(), name.end());
        return *this;
    }
    Ieee695Writer& Letter(char letter) { return Byte(static_cast<uint8_t>(0xC1 + (letter - 'A'))); }

    Ieee695Writer& MB(const std::string& processor, const std::string& module = "test")
    {
        return Byte(0xE0).Name(processor).Name(module);
    }
    Ieee695Writer& ME() { return Byte(0xE1); }
    Ieee695Writer& AD(uint32_t bitsPerUnit, uint32_t unitsPerAddress, char order = 'M')
    {
        return Byte(0xEC).Number(bitsPerUnit).Number(unitsPerAddress).Letter(order);
    }
    // AS letter [index] value.
    Ieee695Writer& AS(char letter, uint32_t index, uint32_t value)
    {
        return Byte(0xE2).Letter(letter).Number(index).Number(value);
    }
    // ASG value: the start address has no index.
    Ieee695Writer& ASG(uint32_t value) { return Byte(0xE2).Letter('G').Number(value); }
    Ieee695Writer& LD(const std::vector<uint8_t>& data)
    {
        Byte(0xED).Number(static_cast<uint32_t>(data.size()));
        bytes.insert(bytes.end(), data.begin(), data.end());
        return *this;
    }
    Ieee695Writer& RE(uint32_t count) { return Byte(0xF7).Number(count); }
    Ieee695Writer& NN(uint32_t index, const std::string& name) { return Byte(0xF0).Number(index).Name(name); }
    // AT N index, type, attribute, then numbers.
    Ieee695Writer& AT(uint32_t index, uint32_t type, uint32_t attribute, std::initializer_list<uint32_t> numbers = {})
    {
        Byte(0xF1).Letter('N').Number(index).Number(type).Number(attribute);
        for (uint32_t n : numbers)
            Number(n);
        return *this;
    }
    // TY key N nameIndex code, then the code's items (added by the caller).
    Ieee695Writer& TY(uint32_t key, uint32_t nameIndex, char code)
    {
        return Byte(0xF2).Number(key).Letter('N').Number(nameIndex).Byte(static_cast<uint8_t>(code));
    }
    Ieee695Writer& BB(uint32_t type, const std::string& name, std::initializer_list<uint32_t> numbers = {})
    {
        Byte(0xF8).Number(type).Number(0).Name(name);
        for (uint32_t n : numbers)
            Number(n);
        return *this;
    }
    Ieee695Writer& BE(std::initializer_list<uint32_t> numbers = {})
    {
        Byte(0xF9);
        for (uint32_t n : numbers)
            Number(n);
        return *this;
    }
    std::string Text() const { return std::string(bytes.begin(), bytes.end()); }
};
