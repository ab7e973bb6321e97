/*
 * Maps a registry-style key onto QSettings. SplitKey cuts the key into organisation, application
 * and a group path, and Open builds a native-format store for one scope, with fallbacks off,
 * already inside that group. ReadSetting looks in the user scope first and, when that gives any
 * nonzero code, in the system scope, whose code then decides the result. WriteSetting touches only
 * the user scope. Failures come back as the platform's numbers for file not found, access denied
 * and invalid parameter.
 */
#include "platform/qt/Settings.h"

#include <QSettings>
#include <QStringList>
#include <memory>
#include <optional>

namespace tw {
namespace {

#ifdef _WIN32
constexpr int kNotFound = 2;       // ERROR_FILE_NOT_FOUND
constexpr int kAccessDenied = 5;   // ERROR_ACCESS_DENIED
constexpr int kBadKey = 87;        // ERROR_INVALID_PARAMETER
#else
constexpr int kNotFound = 2;       // ENOENT
constexpr int kAccessDenied = 13;  // EACCES
constexpr int kBadKey = 22;        // EINVAL
#endif

struct KeyParts {
    QString organisation;
    QString application;
    QString group;
};

// "Software\<organisation>\<application>\<group...>"
std::optional<KeyParts> SplitKey(std::string_view key) {
    // Only backslashes separate parts: "Software\VEXA\Tailwright\Common" gives four parts, the
    // fewest a key may have, and "software" also matches because the comparison ignores case.
    QStringList parts = QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size())).split(u'\\');
    if (parts.size() < 4 || parts[0].compare(u"Software", Qt::CaseInsensitive) != 0) return std::nullopt;
    // A doubled or trailing backslash leaves an empty part, which rejects the whole key.
    for (const auto& part : parts)
        if (part.isEmpty()) return std::nullopt;
    // Deeper groups are joined with QSettings' separator: "...\Common\Sub" gives the group
    // "Common/Sub".
    return KeyParts{parts[1], parts[2], parts.mid(3).join(u'/')};
}

std::unique_ptr<QSettings> Open(QSettings::Scope scope, const KeyParts& parts) {
    auto settings = std::make_unique<QSettings>(QSettings::NativeFormat, scope, parts.organisation, parts.application);
    // Without this, QSettings would also read the system scope and organisation-wide values by
    // itself; ReadSetting asks the system scope explicitly instead.
    settings->setFallbacksEnabled(false);
    settings->beginGroup(parts.group);
    return settings;
}

QString Name(std::string_view valueName) {
    return QString::fromUtf8(valueName.data(), static_cast<qsizetype>(valueName.size()));
}

// The stored bytes as text, whatever type the store gave them.
std::string AsText(const QVariant& stored) {
    if (stored.typeId() == QMetaType::QStringList) return stored.toStringList().join(u", ").toStdString();
    if (stored.canConvert<QString>()) return stored.toString().toStdString();
    return stored.toByteArray().toStdString();
}

// At most kSettingMaxBytes bytes, never ending inside a UTF-8 sequence.
std::string Cut(std::string text) {
    if (text.size() <= kSettingMaxBytes) return text;
    size_t end = kSettingMaxBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    text.resize(end);
    return text;
}

// 0 and the value, or the error code of the lookup.
int Lookup(QSettings& settings, const QString& name, std::string& value) {
    // Checked before contains, so an unreadable store reports access denied rather than not found.
    if (settings.status() == QSettings::AccessError) return kAccessDenied;
    if (!settings.contains(name)) return kNotFound;
    value = Cut(AsText(settings.value(name)));
    return 0;
}

}  // namespace

int ReadSetting(std::string_view key, std::string_view valueName, std::string& value) {
    auto parts = SplitKey(key);
    if (!parts) return kBadKey;
    QString name = Name(valueName);
    // Any nonzero code from the user scope, not only not found, moves the lookup on to the system
    // scope.
    if (Lookup(*Open(QSettings::UserScope, *parts), name, value) == 0) return 0;
    return Lookup(*Open(QSettings::SystemScope, *parts), name, value);
}

namespace {

class QtSettingsStore : public SettingsStore {
public:
    int Read(std::string_view valueName, std::string& value) const override {
        return ReadSetting(kSettingsKey, valueName, value);
    }
    int Write(std::string_view valueName, std::string_view value) override {
        return WriteSetting(kSettingsKey, valueName, value);
    }
};

}  // namespace

SettingsStore& ProgramSettings() {
    static QtSettingsStore store;
    return store;
}

int WriteSetting(std::string_view key, std::string_view valueName, std::string_view value) {
    auto parts = SplitKey(key);
    if (!parts) return kBadKey;
    auto settings = Open(QSettings::UserScope, *parts);
    const QString name = Name(valueName);
    const QString text = QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size()));
    // A value that is stored already leaves the file as it is: no rewrite, no flush.
    const QVariant stored = settings->value(name);
    // A value held under another type is rewritten as text, even when it reads the same.
    if (settings->status() == QSettings::NoError && stored.typeId() == QMetaType::QString && stored.toString() == text)
        return 0;
    settings->setValue(name, text);
    settings->sync();
    // Every failure after sync is reported as access denied.
    return settings->status() == QSettings::NoError ? 0 : kAccessDenied;
}

}  // namespace tw
