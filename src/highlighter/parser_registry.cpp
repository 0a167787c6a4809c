// TSyntaxMemoParser's settings in the registry: the style string and the key assignments of its
// language.
#include "highlighter/style_string.h"
#include "highlighter/syntax_memo_parser.h"

#include "editor/document/syntax_memo_error.h"
#include "editor/language/sm_settings.h"

#include "platform/registry/registry.h"
#include "platform/rtl/resource_strings.h"
#include "platform/rtl/streams.h"

#include <QStringList>
#include <memory>

namespace {

QString HighlightingValue(const QString& Language)
{
    return QStringLiteral("Highlighting - ") + Language;
}

QString KeyAssignmentsValue(const QString& Language)
{
    return QStringLiteral("Key Assignments - ") + Language;
}

// The key-assignment value starts with the signature as a short string: its length, then it.
QByteArray KeySignature()
{
    return char(StyleStringSignature.size()) + StyleStringSignature.toLatin1();
}

// Reads the stored values of Language from the open key into Settings. Each value is read on its
// own: one that does not read leaves its part of the settings as it was, and is named in the
// list returned.
QStringList ReadStoredValues(TRegistry& Registry, const QString& Language, TSM_Settings& Settings)
{
    QStringList unreadable;
    const auto readOrKeep = [&](TSM_Base& Part, const QString& Value, const auto& Read) {
        const std::unique_ptr<TSM_Base> kept = Part.Clone();
        try {
            Read();
        } catch (const Exception&) {
            Part.Assign(*kept);
            unreadable += Value;
        }
    };
    const QString highlighting = HighlightingValue(Language);
    readOrKeep(Settings, highlighting, [&] { ReadStyleString(Settings, Registry.ReadString(highlighting)); });

    const QString assignments = KeyAssignmentsValue(Language);
    readOrKeep(Settings.KeyController(), assignments, [&] {
        const int size = Registry.GetDataSize(assignments);
        if (size <= 0)
            return;
        QByteArray bytes(size, '\0');
        Registry.ReadBinaryData(assignments, bytes.data(), size);
        const QByteArray signature = KeySignature();
        if (!bytes.startsWith(signature))
            return;
        TMemoryStream stream;
        stream.WriteBuffer(bytes.constData() + signature.size(), bytes.size() - signature.size());
        stream.SetPosition(0);
        Settings.KeyController().LoadFromStream(stream);
    });
    return unreadable;
}

} // namespace

void TSyntaxMemoParser::SaveToRegistry()
{
    if (!UseRegistry || RegistryKey.isEmpty())
        throw ESyntaxMemo(QStringLiteral("Registry interface disabled in: ") + Name);
    if (!ContentsRead())
        return;
    TMemoryStream keys;
    const QByteArray signature = KeySignature();
    keys.WriteBuffer(signature.constData(), signature.size());
    Settings().KeyController().SaveToStream(keys);

    TRegistry registry;
    if (!registry.OpenKey(RegistryKey, true))
        throw ERegistryException(QStringLiteral("Failed to create key %1").arg(RegistryKey));
    registry.WriteString(HighlightingValue(Settings().Name), StyleStringOf(Settings()));
    registry.WriteBinaryData(KeyAssignmentsValue(Settings().Name), keys.Memory(), int(keys.Size()));
}

void TSyntaxMemoParser::LoadFromRegistry(bool UseOwnKey, const QString& KeyPath)
{
    if (UseOwnKey && (!UseRegistry || RegistryKey.isEmpty()))
        throw ESyntaxMemo(QStringLiteral("Registry interface disabled in: ") + Name);
    QString key = UseOwnKey ? RegistryKey : KeyPath;
    TRegistry registry;
    if (!registry.KeyExists(key) || !registry.OpenKeyReadOnly(key))
        return;
    if (!registry.ValueExists(HighlightingValue(LanguageName())))
        return;
    // Unread contents: values that read into settings of their own are read into the parser's
    // once its contents are (whether they read does not depend on what the settings held before).
    // The registry is this process's own, and only values that read are written to it meanwhile.
    if (!ContentsRead()) {
        TSM_Settings trial;
        if (ReadStoredValues(registry, LanguageName(), trial).isEmpty()) {
            ApplyToSettings([key](TSM_Settings& Settings) {
                TRegistry stored;
                if (stored.OpenKeyReadOnly(key))
                    ReadStoredValues(stored, Settings.Name, Settings);
            });
            return;
        }
    }
    const QStringList unreadable = ReadStoredValues(registry, Settings().Name, Settings());
    RefreshEditors();
    if (unreadable.isEmpty())
        return;
    while (key.endsWith(QLatin1Char('\\')))
        key.chop(1);
    QStringList lines;
    for (const QString& value : unreadable)
        lines += LoadStr(4132) + QStringLiteral(" \"") + key + QLatin1Char('\\') + value + QLatin1Char('"');
    throw ESyntaxMemo(lines.join(QLatin1Char('\n')));
}
