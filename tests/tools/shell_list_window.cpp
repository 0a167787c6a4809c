// A test-only program: a window showing the shell list of a folder in report view, which drags
// its rows to other programs and takes their drops as the program's local list does.
//
//   shell_list_window <folder>
//
// Once its window is shown it prints "row <percent-encoded name> <x> <y>" for each row (the
// centre of the row's name in the window's coordinates), then "ready". It prints "over" at the
// first DragOver of each drag over the list and "over again" at the second (the source has heard
// the answer to the first by then), and tells how each drag of its own goes (see
// announced_drag_loop.h), refusing that drag itself.
#include "announced_drag_loop.h"
#include "shell/shell_list.h"

#include "platform/rtl/application.h"
#include "platform/system/name_encoding.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>

void runFolderInits(); // generated for the program

using namespace win;

namespace {

using announced_drag::Say;

// The list, which refuses the drags of its own rows.
class TAnnouncedShellList : public TPTShellList {
public:
    explicit TAnnouncedShellList(const announced_drag::TAnnouncedDragLoop& Loop) : loop_(Loop) {}

    HRESULT DragEnter(IDataObject* DataObj, DWORD KeyState, POINTL Pt, DWORD& Effect) override
    {
        overs_ = 0;
        const HRESULT result = TPTShellList::DragEnter(DataObj, KeyState, Pt, Effect);
        if (loop_.Running())
            Effect = DROPEFFECT_NONE;
        return result;
    }
    HRESULT DragOver(DWORD KeyState, POINTL Pt, DWORD& Effect) override
    {
        if (!loop_.Running() && ++overs_ <= 2)
            Say(overs_ == 1 ? "over" : "over again");
        const HRESULT result = TPTShellList::DragOver(KeyState, Pt, Effect);
        if (loop_.Running())
            Effect = DROPEFFECT_NONE;
        return result;
    }

private:
    const announced_drag::TAnnouncedDragLoop& loop_;
    int overs_ = 0;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication qt(argc, argv);
    TApplication app;
    runFolderInits();
    if (argc != 2) {
        std::fprintf(stderr, "usage: shell_list_window <folder>\n");
        return 2;
    }
    announced_drag::TAnnouncedDragLoop loop;
    SetDragLoop(&loop);
    TAnnouncedShellList list(loop);
    list.setWindowTitle(QStringLiteral("shell-list"));
    list.SetViewStyle(vsReport);
    list.SetMultiSelect(true);
    list.resize(400, 300);
    list.show();
    list.Folder()->SetPath(DecodeName(argv[1]));
    QTimer::singleShot(0, [&list] {
        for (int row = 0; row < list.Count(); ++row) {
            const QPoint centre = list.ItemRect(list.Item(row)).center();
            const QByteArray name = EncodeName(list.GetItemData(row)->GetFileName()).toPercentEncoding();
            Say("row " + name + ' ' + QByteArray::number(centre.x()) + ' ' + QByteArray::number(centre.y()));
        }
        Say("ready");
    });
    const int result = qt.exec();
    SetDragLoop(nullptr);
    return result;
}
