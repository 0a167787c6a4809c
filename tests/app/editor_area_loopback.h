// TEditorLoopbackTest: a main-window test logged into pyftpdlib whose account holds the page
// /site/index.html and the folder /other/, with the steps that edit, type into and save server
// documents.
#pragma once

#include "loopback_login.h"

#include "app/editor_area/editor_area.h"
#include "app/editor_area/editor_tab_set.h"
#include "app/remote_pane/remote_list_view.h"
#include "app/status_bar_main.h"
#include "editor/file_object.h"
#include "editor/syntax_memo.h"
#include "platform/messages/messages.h"
#include "platform/rtl/string_list.h"
#include "platform/menus/action_list.h"
#include "support/pump.h"
#include "support/scripted_prompts.h"
#include "support/temp_tree.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QTest>

inline QByteArray ReadFile(const QString& Path)
{
    QFile file(Path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The first line from From on that starts with Prefix; -1 when none.
inline int IndexOfLine(const QStringList& Lines, const QString& Prefix, int From)
{
    for (int i = From; i < Lines.size(); ++i)
        if (Lines[i].startsWith(Prefix))
            return i;
    return -1;
}

class TEditorLoopbackTest : public TLoopbackFormTest {
protected:
    void SetUp() override
    {
        TLoopbackFormTest::SetUp();
        if (!server_)
            return;
        WriteTestFile(account_.home + "/site/index.html", "<p>old</p>\n");
        QDir(account_.home).mkpath("other");
        WriteTestFile(account_.home + "/other/keep.txt", "k\n");
    }
    // Makes the window and shows it; true once it is the active window.
    bool ShowForm()
    {
        TTarnwickFTPApp& form = MakeForm();
        form.resize(900, 640);
        form.show();
        form.activateWindow();
        return QTest::qWaitForWindowActive(&form);
    }
    // Makes the window, logs in and lists Folder.
    bool ConnectTo(const QString& Folder)
    {
        if (!ShowForm())
            return false;
        StartLogin(*Form);
        if (!Listed("/"))
            return false;
        return ChangeTo(Folder);
    }
    bool ChangeTo(const QString& Folder)
    {
        if (Form->Engine().State().CurrentRemoteFolder != Folder)
            Form->Engine().Folders().ChangeFolder(Folder);
        return Listed(Folder);
    }
    bool Listed(const QString& Folder)
    {
        return Settled([&] {
            return Form->Engine().State().CurrentRemoteFolder == Folder && Form->RemotePane().lvRemote()->Count() > 1 &&
                   !Form->RemotePane().lvRemote()->Retrieving();
        });
    }
    bool Settled(const std::function<bool()>& Condition)
    {
        // The client is ready before the end of its request (posted) and what follows it are handled.
        return pumpUntil(
            [&] { return Condition() && Form->Engine().Client().State() == ftpReady && win::QueuedMessageCount() == 0; },
            20000);
    }
    // Selects the remote entry Caption of the current folder, in the focused remote list.
    bool SelectRemote(const QString& Caption)
    {
        Form->activateWindow();
        Form->RemotePane().lvRemote()->View()->setFocus();
        TListItem* item = Form->RemotePane().lvRemote()->Item(Form->Engine().RemoteList().IndexOfCaption(Caption));
        if (!item)
            return false;
        Form->RemotePane().lvRemote()->ClearSelection();
        item->SetSelected(true);
        Form->RemotePane().lvRemote()->SetItemFocused(item);
        QApplication::processEvents();
        return true;
    }
    // Edits the remote file Caption of the current folder; true once its tab is open.
    bool EditRemote(const QString& Caption)
    {
        if (!SelectRemote(Caption))
            return false;
        Form->Commands().Execute("actFtpEdit");
        return Settled([&] { return Area().TabSetEdit()->Tabs().Count() == 1; });
    }
    // A step that keeps what the dialog says in Question and clicks Button.
    static TScriptedPrompts::TStep Answer(QString& Question, const QString& Button)
    {
        return [&Question, Button](QDialog& Dialog) {
            Question = Describe(Dialog);
            Click(Button)(Dialog);
        };
    }
    // The remote list's drag entering Target and dropped there; true when both were taken.
    static bool DropRemoteDrag(QWidget* Target)
    {
        const QPoint at = Target->rect().center();
        QMimeData data;
        data.setData("application/x-tarnwick-remote-items", "lvRemote");
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Target, &enter);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Target, &drop);
        return enter.isAccepted() && drop.isAccepted();
    }
    // Types Text at the start of the document in the editor.
    void Type(const QString& Text)
    {
        TSyntaxMemo& editor = *Area().SynMemo();
        Form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
        editor.setFocus();
        editor.SetSelStart(0);
        QTest::keyClicks(&editor, Text);
    }
    // Types Text at the start of the document and presses Ctrl+S in the editor.
    void TypeAndSave(const QString& Text)
    {
        ASSERT_NO_FATAL_FAILURE(Type(Text));
        QTest::keyClick(Area().SynMemo(), Qt::Key_S, Qt::ControlModifier);
    }
    // The text of status-bar panel Panel.
    QString Status(int Panel) const { return Form->StatusBarMain->PanelText(Panel); }
    TEditorArea& Area() { return Form->EditorArea(); }
    TFileObject& Document() { return *Area().Documents().GetDocument(-1); }
};
