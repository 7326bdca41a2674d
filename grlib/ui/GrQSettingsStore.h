#pragma once
#include <memory>
#include <string>

#include "grlib/GrProfileStore.h"

class QSettings;

// The program's profile kept by QSettings. The profile key ("Debrix" or "Debrix\<settings name>")
// and the application name pick the settings file (or registry key); a change of either takes
// effect at the next access. Sections may hold "\" ("Target\DComSerial"): both "\" and "/" open
// a sub-group.
//
// Texts are bytes: valid UTF-8 is kept as text, anything else as a byte array, so every text
// reads back byte for byte.
class GrQSettingsStore : public GrProfileStore {
public:
    // The native place: the registry on Windows, "<key>/<application>.conf" under the user's
    // config folder elsewhere (QSettings::setPath moves it).
    GrQSettingsStore();
    // Ini files under `rootFolder`: "<rootFolder>/<key>/<application>.ini".
    explicit GrQSettingsStore(const std::string& rootFolder);
    ~GrQSettingsStore() override;
    GrQSettingsStore(const GrQSettingsStore&) = delete;
    GrQSettingsStore& operator=(const GrQSettingsStore&) = delete;

    bool ReadString(const std::string& section, const std::string& name, std::string& value) override;
    bool ReadInteger(const std::string& section, const std::string& name, int& value) override;
    bool ReadBinary(const std::string& section, const std::string& name,
                    std::vector<std::uint8_t>& value) override;
    void WriteString(const std::string& section, const std::string& name, const std::string& value) override;
    void WriteInteger(const std::string& section, const std::string& name, int value) override;
    void WriteBinary(const std::string& section, const std::string& name,
                     const std::vector<std::uint8_t>& value) override;
    void Sync() override;

    // Where the values of the current key and application live (a file path, or a registry path).
    std::string Location();

private:
    QSettings& Settings();

    std::string m_rootFolder;  // empty: the native place
    std::unique_ptr<QSettings> m_settings;
    std::string m_openKey;          // the key m_settings was made for
    std::string m_openApplication;  // the application name m_settings was made for
};
