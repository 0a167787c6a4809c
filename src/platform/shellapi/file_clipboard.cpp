// The file clipboard over QClipboard.
#include "platform/shellapi/file_clipboard.h"

#include "platform/ole/uri_list.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

// Three formats carry the same list: the standard URI list, the GNOME form with an action line
// first, and the KDE flag that marks a cut.
const QString ClipboardUriListType = QStringLiteral("text/uri-list");
const QString GnomeType = QStringLiteral("x-special/gnome-copied-files");
const QString KdeCutType = QStringLiteral("application/x-kde-cutselection");

} // namespace

// Each path is written in all three formats, so a reader of any one of them sees the same files
// and whether they are to be moved or copied.
void PutFilesOnClipboard(const TClipboardFiles& Files)
{
    const QByteArray uris = win::UriListOfFileNames(Files.Paths);
    auto* data = new QMimeData;
    data->setData(ClipboardUriListType, uris);
    QByteArray gnome = Files.Cut ? "cut" : "copy";
    for (const QByteArray& line : uris.split('\n')) {
        if (!line.trimmed().isEmpty())
            gnome += '\n' + line.trimmed();
    }
    data->setData(GnomeType, gnome);
    data->setData(KdeCutType, Files.Cut ? "1" : "0");
    QGuiApplication::clipboard()->setMimeData(data);
}

TClipboardFiles FilesOnClipboard()
{
    TClipboardFiles files;
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return files;
    if (data->hasFormat(GnomeType)) {
        const QByteArray gnome = data->data(GnomeType);
        // With no newline, end is -1. left(-1) then takes the whole body as the action, and the
        // path list stays empty.
        const qsizetype end = gnome.indexOf('\n');
        const QByteArray action = gnome.left(end).trimmed();
        if (action == "cut" || action == "copy") {
            files.Cut = action == "cut";
            files.Paths = win::FileNamesOfUriList(end < 0 ? QByteArray() : gnome.mid(end + 1));
            return files;
        }
    }
    // This fallback is reached when the GNOME format is absent or its first line is neither "cut"
    // nor "copy". A missing KDE flag reads as empty, so Cut is false.
    files.Paths = win::FileNamesOfUriList(data->data(ClipboardUriListType));
    files.Cut = data->data(KdeCutType).trimmed() == "1";
    return files;
}

void ClearClipboard()
{
    QGuiApplication::clipboard()->clear();
}
