/*
 * Keeps profile values in a QSettings object that is opened on first use and replaced when the
 * profile key or application name changes. Reads and writes go through Settings(), which makes
 * that check, and through KeyOf, which turns section and name into one path. Stored types matter:
 * writing picks text, integer or byte array, and reading accepts only types it can turn into the
 * wanted one. A failed lookup returns false.
 */
#include "grlib/ui/GrQSettingsStore.h"

#include <QByteArray>
#include <QSettings>
#include <QString>
#include <QVariant>

#include <limits>

namespace {

QString ToQt(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// "\" and "/" both separate sub-keys in the profile; QSettings takes "/".
QString KeyOf(const std::string& section, const std::string& name)
{
    // Section "Target\DComSerial" and name "Port" become "Target/DComSerial/Port". A backslash in
    // the name opens a sub-group too.
    std::string key = section;
    key += '/';
    key += name;
    for (char& c : key)
        if (c == '\\')
            c = '/';
    return ToQt(key);
}

QString KeyPath(const std::string& key)
{
    std::string path = key;
    for (char& c : path)
        if (c == '\\')
            c = '/';
    return ToQt(path);
}

bool IsUtf8(const std::string& text)
{
    const QByteArray bytes(text.data(), static_cast<qsizetype>(text.size()));
    // Invalid bytes decode to the replacement character and so don't survive the way back: a lone
    // 0xE9 returns as the three bytes EF BF BD, and the comparison fails.
    return QString::fromUtf8(bytes).toUtf8() == bytes;
}

bool IsNumberType(const QVariant& value)
{
    // Booleans and floating-point values are left out, so the readers refuse them.
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

}  // namespace

GrQSettingsStore::GrQSettingsStore() = default;

GrQSettingsStore::GrQSettingsStore(const std::string& rootFolder)
    : m_rootFolder(rootFolder)
{
}

GrQSettingsStore::~GrQSettingsStore()
{
    if (m_settings)
        m_settings->sync();
}

// The returned reference holds only until the key or application name changes, because the next
// call then destroys the object. Callers fetch it anew for each access.
QSettings& GrQSettingsStore::Settings()
{
    if (m_settings && m_openKey == RegistryKey() && m_openApplication == ApplicationName())
        return *m_settings;
    // Values still waiting to be written belong to the old key, so they go out before the object
    // is replaced.
    if (m_settings)
        m_settings->sync();
    m_openKey = RegistryKey();
    m_openApplication = ApplicationName();
    if (m_rootFolder.empty()) {
        m_settings = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                                 KeyPath(m_openKey), ToQt(m_openApplication));
    } else {
        QString path = ToQt(m_rootFolder);
        if (!path.endsWith(u'/'))
            path += u'/';
        // Root "/tmp/p", key "Debrix\Main" and application "App" give
        // "/tmp/p/Debrix/Main/App.ini". An empty key drops its folder level, and an empty
        // application name gives "profile.ini".
        if (!m_openKey.empty())
            path += KeyPath(m_openKey) + u'/';
        path += ToQt(m_openApplication.empty() ? std::string("profile") : m_openApplication) + QStringLiteral(".ini");
        m_settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
    }
    return *m_settings;
}

std::string GrQSettingsStore::Location()
{
    // Goes through Settings(), so the answer is right for the current key even before any value
    // was read.
    return Settings().fileName().toStdString();
}

bool GrQSettingsStore::ReadString(const std::string& section, const std::string& name, std::string& value)
{
    const QVariant stored = Settings().value(KeyOf(section, name));
    // A missing value gives an invalid variant; the caller's variable keeps what it held, which
    // lets callers preset a default.
    if (!stored.isValid())
        return false;
    // This is the form WriteString uses for text that is not UTF-8; the bytes are handed back
    // without decoding. A value written by WriteBinary can be read this way too.
    if (stored.typeId() == QMetaType::QByteArray) {
        const QByteArray bytes = stored.toByteArray();
        value.assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        return true;
    }
    // A number is returned as its decimal text; other types, such as a string list, count as not
    // found.
    if (stored.typeId() != QMetaType::QString && !IsNumberType(stored))
        return false;
    const QByteArray text = stored.toString().toUtf8();
    value.assign(text.constData(), static_cast<std::size_t>(text.size()));
    return true;
}

bool GrQSettingsStore::ReadInteger(const std::string& section, const std::string& name, int& value)
{
    const QVariant stored = Settings().value(KeyOf(section, name));
    if (!stored.isValid())
        return false;
    if (IsNumberType(stored)) {
        bool ok = false;
        const qlonglong number = stored.toLongLong(&ok);
        // A registry DWORD above 0x7FFFFFFF reads as the same 32 bits, as the profile functions do.
        if (!ok || number < std::numeric_limits<int>::min() || number > 0xFFFFFFFFLL)
            return false;
        // The step through 32 unsigned bits keeps negative numbers and wraps large ones: -5 stays
        // -5 and 4294967295 becomes -1, while 4294967296 was refused above.
        value = static_cast<int>(static_cast<std::uint32_t>(number));
        return true;
    }
    if (stored.typeId() != QMetaType::QString)
        return false;
    // Ini files keep integers as text.
    return GrParseProfileInteger(stored.toString().toStdString(), value);
}

bool GrQSettingsStore::ReadBinary(const std::string& section, const std::string& name,
                                  std::vector<std::uint8_t>& value)
{
    const QVariant stored = Settings().value(KeyOf(section, name));
    // Text is not converted to bytes. QSettings marks byte arrays in ini files, so the type
    // survives a restart.
    if (!stored.isValid() || stored.typeId() != QMetaType::QByteArray)
        return false;
    // The local copy keeps the buffer alive while both pointers into it are used.
    const QByteArray bytes = stored.toByteArray();
    value.assign(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                 reinterpret_cast<const std::uint8_t*>(bytes.constData()) + bytes.size());
    return true;
}

void GrQSettingsStore::WriteString(const std::string& section, const std::string& name, const std::string& value)
{
    // The stored type alone tells ReadString later which of the two forms it has, so no extra
    // marker is needed.
    if (IsUtf8(value))
        Settings().setValue(KeyOf(section, name), ToQt(value));
    else
        Settings().setValue(KeyOf(section, name), QByteArray(value.data(), static_cast<qsizetype>(value.size())));
}

void GrQSettingsStore::WriteInteger(const std::string& section, const std::string& name, int value)
{
    // Until the file is read again QSettings may still hold this as an integer, so ReadInteger has
    // to take both the number and its text.
    Settings().setValue(KeyOf(section, name), value);
}

void GrQSettingsStore::WriteBinary(const std::string& section, const std::string& name,
                                   const std::vector<std::uint8_t>& value)
{
    Settings().setValue(KeyOf(section, name),
                        QByteArray(reinterpret_cast<const char*>(value.data()), static_cast<qsizetype>(value.size())));
}

void GrQSettingsStore::Sync()
{
    // Doesn't go through Settings(): if nothing was opened there is nothing to write, and no file
    // should be opened just for this.
    if (m_settings)
        m_settings->sync();
}
