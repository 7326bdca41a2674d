#pragma once
// The converter's own string: a length and a heap copy of the text, always zero-terminated.
#include <string>
#include <string_view>

class SmallString {
public:
    SmallString() = default;
    SmallString(const char* text) : m_text(text ? text : "") {}

    void Assign(const char* text) { m_text = text ? text : ""; }
    void Assign(const SmallString& other) { m_text = other.m_text; }
    void Assign(std::string_view text) { m_text.assign(text.data(), text.size()); }
    // Takes at most the first n characters of text.
    void AssignFirst(const char* text, int n);
    void Append(const char* text) { m_text += text ? text : ""; }
    void Append(const SmallString& other) { m_text += other.m_text; }
    SmallString Plus(const char* text) const;
    // The first pos characters: empty for pos below 1, the whole string when pos is at least its length.
    SmallString Left(int pos) const;
    bool Equals(const char* text) const { return m_text == (text ? text : ""); }
    bool Equals(std::string_view text) const { return std::string_view(m_text) == text; }
    bool operator==(const SmallString& other) const { return m_text == other.m_text; }

    int Length() const { return static_cast<int>(m_text.size()); }
    bool IsEmpty() const { return m_text.empty(); }
    const char* c_str() const { return m_text.c_str(); }
    const std::string& str() const { return m_text; }
    std::string_view view() const { return m_text; }

private:
    std::string m_text;
};
