#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Loads or stores (by a direction fixed at construction) the typed values of one section of the
// program's profile, so that a settings owner names each of its values once in a single routine
// and calls it with false to load and with true to store.
//
// Every operation goes to GrProfileStore::Current() at the time of the call, so a change of the
// profile key takes effect at once. Without a current store loads keep their defaults and
// stores are dropped.
//
// Packed values hold several fields in one string value: each field is one blank followed by
// the field ("%d" for integers, 0/1 for booleans, strings as they stand), e.g. " 120 40 7".
// A string field must not hold white space or be empty: loading reads it back as one token.
class GrRegistryManager {
public:
    using SaverRoutine = void (*)(bool storing);

    GrRegistryManager(const std::string& section, bool storing);

    bool IsStoring() const { return m_storing; }
    const std::string& Section() const { return m_section; }

    // Named values. Loading assigns the stored value, or leaves `value` as it is when the value
    // is missing; a Boolean loads true for any non-zero number and stores 1 or 0.
    void String(const std::string& name, std::string& value);
    void Integer(const std::string& name, int& value);
    void Boolean(const std::string& name, bool& value);
    void Binary(const std::string& name, std::vector<std::uint8_t>& value);

    // Packed value: BeginKey, one call per field in a fixed order, EndKey.
    // Loading a field that cannot be read (end of the text, or no number where one is due)
    // leaves its variable alone and the read position where it was, so a value written with
    // fewer fields loads its leading fields and leaves the rest at their defaults.
    void BeginKey(const std::string& name);
    void String(std::string& value);
    void Integer(int& value);
    void Boolean(bool& value);
    void EndKey();

    // Registers `routine` to be run with true by Flush. When it is registered already, this
    // manager's loads are suppressed from now on, so values changed in this run stay as they
    // are in memory until Flush stores them.
    void CallAtClose(SaverRoutine routine);

    // Runs every registered routine once, in registration order, with true, then forgets them
    // and syncs the current store. Does nothing when no routine is registered.
    static void Flush();

    // The packed text collected (storing) or read (loading) so far.
    const std::string& PackedText() const { return m_packedText; }

private:
    bool LoadsAllowed() const { return !m_storing && !m_loadsSuppressed; }

    bool m_loadsSuppressed = false;
    bool m_storing;
    std::string m_section;
    std::string m_packedName;
    std::string m_packedText;
    // Read position in m_packedText as an offset, not a pointer, so a copied manager reads its
    // own text.
    std::size_t m_packedOffset = 0;
};
