// OpenPlace, CreateLinkIn and CreateLinkBeside, PasteFiles, TrashPaths and ShowPlaceProperties.
#include "platform/shellapi/item_verbs.h"

#include "platform/shellapi/file_clipboard.h"
#include "platform/shellapi/file_entries.h"
#include "platform/shellapi/file_operation.h"
#include "platform/shellapi/item_texts.h"
#include "platform/shellapi/shell_execute.h"
#include "platform/shellapi/shell_folder.h"
#include "platform/shellapi/shell_links.h"
#include "platform/system/name_encoding.h"
#include "platform/ui/properties_sheet.h"

#include <QDateTime>
#include <QLocale>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Builds the nine owner, group and other permission letters from bit 8 down to bit 0. The letter
// cycles r, w, x by (8 - bit) % 3, and a clear bit gives '-'. For example, mode 0754 gives
// "rwxr-xr--". The file type and the setuid, setgid and sticky bits are not shown.
QString Permissions(mode_t Mode)
{
    QString text;
    const char letters[] = "rwx";
    for (int bit = 8; bit >= 0; --bit)
        text += (Mode & (1u << bit)) ? QLatin1Char(letters[(8 - bit) % 3]) : QLatin1Char('-');
    return text;
}

// Formats with the C locale, so the digits do not depend on the user's locale settings.
QString Bytes(qint64 Size)
{
    return QStringLiteral("%1 bytes").arg(QLocale::c().toString(Size));
}

// The rows of one place.
QList<TPropertyRow> RowsOf(const win::TShellPlace& Place, qint64& Size)
{
    // Every place gets Name, Kind and Folder in that order. ShowPlaceProperties relies on Name
    // being the first row. Size, Modified and Permissions follow only when the place has a path
    // that lstat can read.
    const QString path = DecodeName(Place.Path);
    // For an entry, the Folder row is the entry's parent folder. For any other place, such as a
    // volume, it is the place's own path.
    const bool entry = !Place.Items.isEmpty() && Place.Item().IsEntry();
    QList<TPropertyRow> rows = {{QStringLiteral("Name"), win::PlaceName(Place, win::SHGDN_INFOLDER)},
                                {QStringLiteral("Kind"), win::PlaceTypeName(Place)},
                                {QStringLiteral("Folder"), entry ? win::FolderOfEntry(path) : path}};
    struct stat st;
    // lstat describes a symbolic link itself, not its target. A place without a path, or whose
    // path cannot be read, keeps just the first three rows.
    if (Place.Path.isEmpty() || ::lstat(Place.Path.constData(), &st) != 0)
        return rows;
    // Folders add no Size row and nothing to the running total. A multi-item total therefore
    // counts only the non-folder items, and never what lies inside folders.
    if (!S_ISDIR(st.st_mode)) {
        Size += st.st_size;
        rows += {QStringLiteral("Size"), Bytes(st.st_size)};
    }
    rows += {QStringLiteral("Modified"),
             QDateTime::fromSecsSinceEpoch(st.st_mtime).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))};
    rows += {QStringLiteral("Permissions"), Permissions(st.st_mode)};
    return rows;
}

// The value the rows named Name share; Differ when they do not.
QString Common(const QList<QList<TPropertyRow>>& Rows, const QString& Name, const QString& Differ)
{
    // Compares each list's value with the previous list's value. For example, kinds "Folder" and
    // "Folder" give "Folder", while "Folder" and "Text" give Differ. A list without the row counts
    // as the empty string.
    QString value;
    for (qsizetype i = 0; i < Rows.size(); ++i) {
        QString mine;
        for (const TPropertyRow& row : Rows[i]) {
            if (row.Name == Name)
                mine = row.Value;
        }
        if (i > 0 && mine != value)
            return Differ;
        value = mine;
    }
    return value;
}

} // namespace

// 0 is success. ERROR_CANCELLED is kept as a Win32 code so callers can tell a cancel from a
// failure. Every other nonzero result is read as an errno value.
win::HRESULT win::FileOperationResult(int Result)
{
    if (Result == 0)
        return S_OK;
    return Result == ERROR_CANCELLED ? HRESULT_FROM_WIN32(ERROR_CANCELLED) : HResultFromErrno(Result);
}

// Computer has nothing to launch, so it gives S_FALSE without calling ShellExecute. A
// desktop-entry file that reads as a link opens its target instead. Only application links also
// pass arguments and a working folder. If the link cannot be read, the file itself is opened.
win::HRESULT win::OpenPlace(const TShellPlace& Place)
{
    if (Place.Kind == TShellPlace::pkComputer)
        return S_FALSE;
    QString file = DecodeName(Place.Path);
    QString parameters;
    QString folder;
    TLinkTarget link;
    if (Place.Kind == TShellPlace::pkFile && IsDesktopEntryName(Place.Item().Name) &&
        SUCCEEDED(ReadLinkFile(file, link))) {
        file = link.Path;
        if (link.Kind == TLinkTarget::lkApplication) {
            parameters = link.Arguments;
            folder = link.WorkingFolder;
        }
    }
    const std::intptr_t result =
        ShellExecute(nullptr, QStringLiteral("open"), file, parameters, folder, SW_SHOWNORMAL);
    // ShellExecute reports success as any value above 32. SE_ERR_FNF maps to file-not-found, and
    // anything else is E_FAIL.
    if (result > 32)
        return S_OK;
    return result == SE_ERR_FNF ? HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) : E_FAIL;
}

// Makes a symbolic link named "Link to <name>", then "Link to <name> (2)", "(3)" and so on while
// the name is taken. The loop ends only on success or on an error other than EEXIST.
win::HRESULT win::CreateLinkIn(const QString& Folder, const QString& Target, QString* Link)
{
    const QString name = NameOfEntry(Target);
    // A target in the same folder is stored as its bare name, so the link stays valid if the
    // folder is moved. Otherwise the full target path is stored.
    const QByteArray content = EncodeName(FolderOfEntry(Target) == Folder ? name : Target);
    for (int n = 1;; ++n) {
        const QString linkName = n == 1 ? QStringLiteral("Link to %1").arg(name)
                                        : QStringLiteral("Link to %1 (%2)").arg(name).arg(n);
        const QString path = DecodeName(ChildPath(EncodeName(Folder), EncodeName(linkName)));
        // symlink itself refuses an existing name with EEXIST, so no separate existence check can
        // race with the creation.
        if (::symlink(content.constData(), EncodeName(path).constData()) == 0) {
            if (Link)
                *Link = path;
            return S_OK;
        }
        if (errno != EEXIST)
            return HResultFromErrno(errno);
    }
}

win::HRESULT win::CreateLinkBeside(const QString& Target)
{
    return CreateLinkIn(FolderOfEntry(Target), Target);
}

// An empty clipboard gives S_FALSE and does nothing. Cut files are moved and copied files are
// copied into Folder.
win::HRESULT win::PasteFiles(const QString& Folder, bool ShowErrors)
{
    const TClipboardFiles files = FilesOnClipboard();
    if (files.Paths.isEmpty())
        return S_FALSE;
    TFileOperation operation;
    operation.Function = files.Cut ? FO_MOVE : FO_COPY;
    for (const QString& path : files.Paths)
        operation.Sources += {path, false};
    operation.Target = Folder;
    operation.Flags = ShowErrors ? 0 : FOF_NOERRORUI;
    const int result = RunFileOperation(operation);
    // The clipboard is cleared only after a move that fully succeeded and had nothing aborted. A
    // partly done cut can therefore still be pasted again.
    if (result == 0 && files.Cut && !operation.AnyOperationsAborted)
        ClearClipboard();
    return FileOperationResult(result);
}

win::HRESULT win::TrashPaths(const QStringList& Paths, bool ShowErrors)
{
    TFileOperation operation;
    operation.Function = FO_DELETE;
    for (const QString& path : Paths)
        operation.Sources += {path, false};
    // FOF_ALLOWUNDO asks for a delete that can be undone, as the name TrashPaths implies.
    // FOF_NOERRORUI is added only when errors should stay silent.
    operation.Flags = FOF_ALLOWUNDO | (ShowErrors ? 0 : FOF_NOERRORUI);
    return FileOperationResult(RunFileOperation(operation));
}

// One place shows its own rows, titled with its name. Several places show their count, the common
// kind, the common folder (blank when they differ) and the summed size of their non-folder items.
void win::ShowPlaceProperties(const QList<TShellPlace>& Places)
{
    if (Places.isEmpty())
        return;
    qint64 size = 0;
    QList<QList<TPropertyRow>> rows;
    for (const TShellPlace& place : Places)
        rows += RowsOf(place, size);
    if (rows.size() == 1) {
        ShowPropertiesSheet(QStringLiteral("%1 Properties").arg(rows[0][0].Value), rows[0]);
        return;
    }
    const QString name = QStringLiteral("%1 items").arg(rows.size());
    ShowPropertiesSheet(
        QStringLiteral("%1 Properties").arg(name),
        {{QStringLiteral("Name"), name},
         {QStringLiteral("Kind"), Common(rows, QStringLiteral("Kind"), QStringLiteral("Multiple types"))},
         {QStringLiteral("Folder"), Common(rows, QStringLiteral("Folder"), QString())},
         {QStringLiteral("Size"), Bytes(size)}});
}
