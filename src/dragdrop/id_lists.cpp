// Item identifier lists of the drag-and-drop formats, through the shell namespace.
#include "dragdrop/id_lists.h"

#include "dragdrop/string_lines.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/format.h"
#include "platform/shellapi/ref.h"
#include "platform/shellapi/shell_folder.h"

#include <QFileInfo>

#include <algorithm>
#include <memory>

using namespace win;

namespace {

constexpr qsizetype TerminatorSize = 2;

struct TaskMemFree {
    void operator()(ITEMIDLIST* List) const { CoTaskMemFree(List); }
};
using TaskIdList = std::unique_ptr<ITEMIDLIST, TaskMemFree>;

Ref<IShellFolder> DesktopFolder()
{
    Ref<IShellFolder> desktop;
    if (FAILED(SHGetDesktopFolder(&desktop)) || !desktop)
        throw Exception(QStringLiteral("Failed to get interface to Desktop"));
    return desktop;
}

// Each name's items, read once. A folder's item carries its modification time, so two readings of
// one path may differ when something changes in a folder on the way. So names in the folder of the
// first name take that folder's items from the first name's reading: a file made in /tmp between
// two readings would otherwise make the same folder look like two. Raises when there is no
// namespace, and for a name that names nothing.
QList<QList<QByteArray>> ItemsOfNames(const QStringList& Names)
{
    DesktopFolder();
    QList<QList<QByteArray>> lists;
    QString firstFolder;
    for (const QString& name : Names) {
        const TaskIdList list(IdListFromPath(name));
        QList<QByteArray> items;
        if (!list || !SplitItemList(list.get(), items))
            throw Exception(Format("Invalid filename: %s", {name}));
        const QString folder = QFileInfo(name).absolutePath();
        if (lists.isEmpty())
            firstFolder = folder;
        else if (folder == firstFolder && items.size() == lists.first().size())
            items = lists.first().first(items.size() - 1) << items.last();
        lists.append(items);
    }
    return lists;
}

// The leading items all lists have in common, one short of the shortest at most: the folder that
// encloses each name, never a name itself.
qsizetype EnclosingItemCount(const QList<QList<QByteArray>>& Lists)
{
    const QList<QByteArray>& first = Lists.first();
    qsizetype common = first.size();
    qsizetype shortest = first.size();
    for (qsizetype i = 1; i < Lists.size() && common > 0; ++i) {
        const QList<QByteArray>& items = Lists[i];
        shortest = std::min(shortest, items.size());
        qsizetype same = 0;
        while (same < std::min(common, items.size()) && items[same] == first[same])
            ++same;
        common = same;
    }
    return std::max<qsizetype>(0, std::min(common, shortest - 1));
}

// Items From up to To as one list with its terminator.
QByteArray JoinedItems(const QList<QByteArray>& Items, qsizetype From, qsizetype To)
{
    QByteArray list;
    for (qsizetype i = From; i < To; ++i)
        list += Items[i];
    return list + QByteArray(TerminatorSize, '\0');
}

} // namespace

std::size_t IdListLength(LPCITEMIDLIST Pidl)
{
    return ItemListSize(Pidl);
}

QByteArray IdListAsBytes(LPCITEMIDLIST Pidl)
{
    return QByteArray(reinterpret_cast<const char*>(Pidl), qsizetype(IdListLength(Pidl)));
}

LPITEMIDLIST IdListFromPath(const QString& Path)
{
    Ref<IShellFolder> desktop;
    LPITEMIDLIST list = nullptr;
    if (FAILED(SHGetDesktopFolder(&desktop)) || !desktop ||
        FAILED(desktop->ParseDisplayName(nullptr, Path, &list, nullptr)))
        return nullptr;
    return list;
}

QByteArray ConcatIdLists(const QByteArray& Parent, const QByteArray& Child)
{
    if (Parent.size() <= TerminatorSize)
        return Child;
    return Parent.chopped(TerminatorSize) + Child;
}

QByteArray EnclosingFolderIdList(const QStringList& Names)
{
    if (Names.isEmpty())
        return {};
    const QList<QList<QByteArray>> lists = ItemsOfNames(Names);
    return JoinedItems(lists.first(), 0, EnclosingItemCount(lists));
}

bool IdListsFromNames(const QStringList& Names, TStrings& PIDLs)
{
    PIDLs.Clear();
    if (Names.isEmpty())
        return false;
    const QList<QList<QByteArray>> lists = ItemsOfNames(Names);
    const qsizetype common = EnclosingItemCount(lists);
    if (common == 0)
        return false; // the desktop encloses them
    QStringList lines{IdListLine(JoinedItems(lists.first(), 0, common))};
    for (const QList<QByteArray>& items : lists)
        lines.append(IdListLine(JoinedItems(items, common, items.size())));
    SetLines(PIDLs, lines);
    return true;
}

QString PathOfIdList(const QByteArray& List)
{
    if (List.size() < TerminatorSize)
        return {};
    const TaskIdList list(ItemListFromBytes(List.chopped(TerminatorSize)));
    QString path;
    if (!list || ItemListSize(list.get()) != std::size_t(List.size()) || !SHGetPathFromIDList(list.get(), &path))
        return {};
    return path;
}

QString IdListLine(const QByteArray& List)
{
    return QString::fromLatin1(List);
}

QByteArray IdListOfLine(const QString& Line)
{
    return Line.toLatin1();
}
