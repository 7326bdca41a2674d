#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

// The program's settings profile: typed values by section and name below a profile key.
// The key is "Debrix" or "Debrix\<settings name>" and the application title sits below it; both
// can change while the program runs (the base key is chosen for shared values), so every store
// reads them again on each access instead of binding to them once.
//
// Section names may hold "\" (e.g. "Target\DComSerial"); stores treat "\" and "/" alike.
class GrProfileStore {
public:
    virtual ~GrProfileStore() = default;

    void SetRegistryKey(const std::string& key) { m_registryKey = key; }
    const std::string& RegistryKey() const { return m_registryKey; }
    void SetApplicationName(const std::string& name) { m_applicationName = name; }
    const std::string& ApplicationName() const { return m_applicationName; }

    // Reads return false, leaving `value` alone, when the value is missing or cannot be read as
    // the asked type (an integer read of the text "abc", for example).
    virtual bool ReadString(const std::string& section, const std::string& name, std::string& value) = 0;
    virtual bool ReadInteger(const std::string& section, const std::string& name, int& value) = 0;
    virtual bool ReadBinary(const std::string& section, const std::string& name,
                            std::vector<std::uint8_t>& value) = 0;

    virtual void WriteString(const std::string& section, const std::string& name, const std::string& value) = 0;
    virtual void WriteInteger(const std::string& section, const std::string& name, int value) = 0;
    virtual void WriteBinary(const std::string& section, const std::string& name,
                             const std::vector<std::uint8_t>& value) = 0;

    // Pushes written values to where they persist; stores that write at once do nothing.
    virtual void Sync() {}

    // The store the settings owners of this process use; null means none (loads keep their
    // defaults, stores are dropped). The program sets it once at start-up, tests per test.
    static GrProfileStore* Current();
    static void SetCurrent(GrProfileStore* store);

    // The section path below the profile root: key, application name and section joined by
    // "/", with every "\" turned into "/" and empty parts left out.
    std::string SectionPath(const std::string& section) const;

private:
    std::string m_registryKey = "Debrix";
    std::string m_applicationName;
};

// A profile kept in memory: the store of the tests and of headless runs.
// Values read back as the ini-backed store reads them: an integer reads as its decimal text, and
// a string holding exactly one decimal integer reads as that integer.
class GrMemoryProfileStore : public GrProfileStore {
public:
    bool ReadString(const std::string& section, const std::string& name, std::string& value) override;
    bool ReadInteger(const std::string& section, const std::string& name, int& value) override;
    bool ReadBinary(const std::string& section, const std::string& name,
                    std::vector<std::uint8_t>& value) override;
    void WriteString(const std::string& section, const std::string& name, const std::string& value) override;
    void WriteInteger(const std::string& section, const std::string& name, int value) override;
    void WriteBinary(const std::string& section, const std::string& name,
                     const std::vector<std::uint8_t>& value) override;

    bool Contains(const std::string& section, const std::string& name) const;
    void Clear() { m_values.clear(); }
    std::size_t ValueCount() const { return m_values.size(); }

private:
    using Value = std::variant<std::string, int, std::vector<std::uint8_t>>;
    std::string FullName(const std::string& section, const std::string& name) const;
    const Value* Find(const std::string& section, const std::string& name) const;

    std::map<std::string, Value> m_values;  // by SectionPath + "/" + name
};

// Parses a whole decimal integer ("-12", "7"; no blanks, no other text) as the ini store keeps
// integers; false when the text is anything else or out of the int range.
bool GrParseProfileInteger(const std::string& text, int& value);
