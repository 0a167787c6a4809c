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

QString HighlightingValue(const TSM_Settings& Settings)
{
    return QStringLiteral("Highlighting - ") + Settings.Name;
}

QString KeyAssignmentsValue(const TSM_Settings& Settings)
{
    return QStringLiteral("Key Assignments - ") + Settings.Name;
}

// The key-assignment value starts with the signature as a short string: its length, then it.
QByteArray KeySignature()
{
    return char(StyleStringSignature.size()) + StyleStringSignature.toLatin1();
}

} // namespace

void TSyntaxMemoParser::SaveToRegistry()
{
    if (!UseRegistry || RegistryKey.isEmpty())
        throw ESyntaxMemo(QStringLiteral("Registry interface disabled in: ") + Name);
    TMemoryStream keys;
    const QByteArray signature = KeySignature();
    keys.WriteBuffer(signature.constData(), signature.size());
    Settings().KeyController().SaveToStream(keys);

    TRegistry registry;
    if (!registry.OpenKey(RegistryKey, true))
        throw ERegistryException(QStringLiteral("Failed to create key %1").arg(RegistryKey));
    registry.WriteString(HighlightingValue(Settings()), StyleStringOf(Settings()));
    registry.WriteBinaryData(KeyAssignmentsValue(Settings()), keys.Memory(), int(keys.Size()));
}

void TSyntaxMemoParser::LoadFromRegistry(bool UseOwnKey, const QString& KeyPath)
{
    if (UseOwnKey && (!UseRegistry || RegistryKey.isEmpty()))
        throw ESyntaxMemo(QStringLiteral("Registry interface disabled in: ") + Name);
    QString key = UseOwnKey ? RegistryKey : KeyPath;
    TRegistry registry;
    if (!registry.KeyExists(key) || !registry.OpenKeyReadOnly(key))
        return;
    const QString highlighting = HighlightingValue(Settings());
    if (!registry.ValueExists(highlighting))
        return;
    // Each value is read on its own: one that does not read leaves its part of the settings as it
    // was, and is named in the error raised once both have been tried.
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
    readOrKeep(Settings(), highlighting, [&] { ReadStyleString(Settings(), registry.ReadString(highlighting)); });

    const QString assignments = KeyAssignmentsValue(Settings());
    readOrKeep(Settings().KeyController(), assignments, [&] {
        const int size = registry.GetDataSize(assignments);
        if (size <= 0)
            return;
        QByteArray bytes(size, '\0');
        registry.ReadBinaryData(assignments, bytes.data(), size);
        const QByteArray signature = KeySignature();
        if (!bytes.startsWith(signature))
            return;
        TMemoryStream stream;
        stream.WriteBuffer(bytes.constData() + signature.size(), bytes.size() - signature.size());
        stream.SetPosition(0);
        Settings().KeyController().LoadFromStream(stream);
    });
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
