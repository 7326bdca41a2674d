/*
 * Moves settings between their owners' variables and the current profile store, in the direction
 * set by m_storing. Named values go to the store one by one; packed fields share m_packedText,
 * which BeginKey reads when loading and EndKey writes when storing, so the fields must come
 * between the two in the same order both ways. Saver routines sit in one list for the whole
 * process. A routine calls CallAtClose before its loads: the first call registers it and lets the
 * loads through, later ones suppress them, until Flush runs the routines and empties the list.
 */
#include "grlib/GrRegistryManager.h"

#include "grlib/GrParser.h"
#include "grlib/GrProfileStore.h"

namespace {

// Saver routines in registration order, without duplicates; lives from the first CallAtClose
// to Flush.
std::vector<GrRegistryManager::SaverRoutine>& RegisteredRoutines()
{
    // One list shared by all managers, since each manager lives only as long as its owner keeps it
    // while the routines wait for Flush.
    static std::vector<GrRegistryManager::SaverRoutine> routines;
    return routines;
}

}  // namespace

GrRegistryManager::GrRegistryManager(const std::string& section, bool storing)
    : m_storing(storing), m_section(section)
{
}

void GrRegistryManager::String(const std::string& name, std::string& value)
{
    GrProfileStore* store = GrProfileStore::Current();
    if (!store)
        return;
    if (m_storing)
        store->WriteString(m_section, name, value);
    else if (!m_loadsSuppressed)
        store->ReadString(m_section, name, value);
}

void GrRegistryManager::Integer(const std::string& name, int& value)
{
    GrProfileStore* store = GrProfileStore::Current();
    if (!store)
        return;
    if (m_storing)
        store->WriteInteger(m_section, name, value);
    else if (!m_loadsSuppressed)
        store->ReadInteger(m_section, name, value);
}

void GrRegistryManager::Boolean(const std::string& name, bool& value)
{
    GrProfileStore* store = GrProfileStore::Current();
    if (!store)
        return;
    if (m_storing) {
        store->WriteInteger(m_section, name, value ? 1 : 0);
        return;
    }
    if (m_loadsSuppressed)
        return;
    // Starts from the current value as a number; `value` is assigned only when the read succeeds.
    int number = value ? 1 : 0;
    if (store->ReadInteger(m_section, name, number))
        value = number != 0;
}

void GrRegistryManager::Binary(const std::string& name, std::vector<std::uint8_t>& value)
{
    GrProfileStore* store = GrProfileStore::Current();
    if (!store)
        return;
    if (m_storing)
        store->WriteBinary(m_section, name, value);
    else if (!m_loadsSuppressed)
        store->ReadBinary(m_section, name, value);
}

void GrRegistryManager::BeginKey(const std::string& name)
{
    if (m_storing) {
        m_packedName = name;
        return;
    }
    if (m_loadsSuppressed)
        return;
    // ReadString leaves its argument alone when the value is missing, so without this the fields
    // would be read from an earlier key's text.
    m_packedText.clear();
    if (GrProfileStore* store = GrProfileStore::Current())
        store->ReadString(m_section, name, m_packedText);
    m_packedOffset = 0;
}

void GrRegistryManager::String(std::string& value)
{
    if (m_storing) {
        m_packedText += ' ';
        m_packedText += value;
        return;
    }
    if (!LoadsAllowed() || m_packedOffset >= m_packedText.size())
        return;
    GrParser parser(m_packedText.c_str() + m_packedOffset);
    value = parser.GetToken();
    // The parser walks m_packedText itself, so the distance it has moved gives the new offset.
    m_packedOffset = static_cast<std::size_t>(parser.String() - m_packedText.c_str());
}

void GrRegistryManager::Integer(int& value)
{
    if (m_storing) {
        m_packedText += ' ';
        m_packedText += std::to_string(value);
        return;
    }
    if (!LoadsAllowed())
        return;
    // For " 120 40 7" three calls give 120, 40 and 7 and leave the offset at 4, 7 and 9. A fourth
    // call starts at the terminating NUL, finds no number and changes nothing.
    GrParser parser(m_packedText.c_str() + m_packedOffset);
    int number = 0;
    if (parser.GetInteger(&number, 10, false) <= 0)
        return;
    value = number;
    m_packedOffset = static_cast<std::size_t>(parser.String() - m_packedText.c_str());
}

void GrRegistryManager::Boolean(bool& value)
{
    if (m_storing) {
        m_packedText += value ? " 1" : " 0";
        return;
    }
    int number = value ? 1 : 0;
    // When nothing is loaded, `number` comes back unchanged and `value` keeps its state. A stored
    // field such as 5 loads as true.
    Integer(number);
    value = number != 0;
}

void GrRegistryManager::EndKey()
{
    if (!m_storing)
        return;
    if (GrProfileStore* store = GrProfileStore::Current())
        store->WriteString(m_section, m_packedName, m_packedText);
}

void GrRegistryManager::CallAtClose(SaverRoutine routine)
{
    std::vector<SaverRoutine>& routines = RegisteredRoutines();
    for (SaverRoutine registered : routines) {
        if (registered == routine) {
            // Affects only this manager; the next one has to call CallAtClose itself to have its
            // loads suppressed.
            m_loadsSuppressed = true;
            return;
        }
    }
    routines.push_back(routine);
}

void GrRegistryManager::Flush()
{
    std::vector<SaverRoutine>& routines = RegisteredRoutines();
    if (routines.empty())
        return;
    // By index: a routine may register another one while it runs, which then runs too.
    // A routine finds itself registered, so its own loads stay suppressed during the flush.
    for (std::size_t i = 0; i < routines.size(); ++i)
        routines[i](true);
    // Cleared only after the loop: a routine that no longer found itself in the list would
    // register again and be run again. Once the list is empty, the next CallAtClose registers
    // afresh and loads read the store again.
    routines.clear();
    if (GrProfileStore* store = GrProfileStore::Current())
        store->Sync();
}
