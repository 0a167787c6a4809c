// TEditorArea: the editor's menus: the Edit menu with its bookmark, HTML and Highlighting menus,
// the tab menu, and the drop-downs of the div and save commands.
#include "app/editor_area/editor_area.h"

#include "app/commands/command_menu.h"
#include "app/commands/command_table.h"
#include "app/editor_area/editor_host.h"
#include "app/editor_area/html_commands.h"
#include "app/editor_area/editor_tab_set.h"
#include "editor/file_object.h"
#include "editor/language/default_key_map.h"
#include "editor/language/key_controller.h"
#include "editor/language/sm_settings.h"
#include "editor/parser_repository.h"
#include "editor/syntax_memo.h"
#include "platform/rtl/string_list.h"
#include "platform/menus/action_list.h"
#include "platform/ui/shortcut_text.h"

#include <QActionGroup>

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <algorithm>

namespace {

// True while a menu of a menu bar that holds Menu opens or shows.
bool MenuOfItsBarShown(const QMenu& Menu)
{
    const QList<QObject*> holders = Menu.menuAction()->associatedObjects();
    return std::any_of(holders.begin(), holders.end(), [](const QObject* Holder) {
        const auto* bar = qobject_cast<const QMenuBar*>(Holder);
        const QAction* active = bar ? bar->activeAction() : nullptr;
        return active && active->menu() && active->menu()->isVisible();
    });
}

} // namespace

void TEditorArea::CreateMenus()
{
    popTabEdit_ = std::make_unique<QMenu>(&window_);
    popTabEdit_->setObjectName(QStringLiteral("popTabEdit"));
    popTabEdit_->addAction(commands_.Action("actEditCloseDoc"));
    tabSetEdit_->OnMouseDown = [this](QMouseEvent* Event) {
        if (Event->button() == Qt::RightButton) {
            popTabEditTag_ = tabSetEdit_->ItemAtPos(Event->position().toPoint());
            popTabEdit_->popup(Event->globalPosition().toPoint());
        }
    };

    popDiv_ = std::make_unique<QMenu>(&window_);
    popDiv_->setObjectName(QStringLiteral("popDiv"));
    const char* const aligns[] = {"Align &Left", "Align &Center", "Align &Right"};
    for (int tag = 0; tag < 3; ++tag) {
        QAction* item = popDiv_->addAction(QString::fromLatin1(aligns[tag]));
        QObject::connect(item, &QAction::triggered, item, [this, tag] { html_->InsertDiv(tag); });
    }
    commands_.Action("actEditDiv")->HelpContext = static_cast<QObject*>(popDiv_.get());

    popSave_ = std::make_unique<QMenu>(&window_);
    popSave_->setObjectName(QStringLiteral("popSave"));
    for (const char* name : {"actFileSaveAs", "actFileSaveRemote", "actFileSaveLocal"})
        popSave_->addAction(commands_.Action(name));
    commands_.Action("actEditSave")->HelpContext = static_cast<QObject*>(popSave_.get());

    mniEditHighlighter_ = std::make_unique<QMenu>(QStringLiteral("H&ighlighting"), &window_);
    mniEditHighlighter_->setObjectName(QStringLiteral("mniEditHighlighter"));
    QObject::connect(mniEditHighlighter_.get(), &QMenu::aboutToShow, mniEditHighlighter_.get(),
                     [this] { mniEditHighlighterClick(); });
    CreateEditMenu();
}

void TEditorArea::CreateEditMenu()
{
    mnuEdit_ = std::make_unique<QMenu>(QStringLiteral("&Edit"), &window_);
    QMenu* edit = mnuEdit_.get();
    // The editor's bookmarks: "Bookmark &0" to "Bookmark &9" set one at the caret or go to it.
    const auto bookmarks = [this, edit](const QString& Title, const QString& Name, bool Go) {
        auto* menu = new QMenu(Title, edit);
        menu->setObjectName(Name);
        for (int n = 0; n <= 9; ++n) {
            QAction* item = menu->addAction(QStringLiteral("Bookmark &%1").arg(n));
            item->setObjectName(QStringLiteral("Bookmark%1%2").arg(n).arg(Go ? 1 : 2));
            QObject::connect(item, &QAction::triggered, item, [this, n, Go] {
                int line = 0, column = 0;
                if (!Go)
                    synMemo_->SetBookmark(n, -1, -1);
                else if (synMemo_->GetBookmarkPos(n, line, column))
                    synMemo_->GotoBookmark(n);
            });
        }
        return menu;
    };
    auto* html = new QMenu(QStringLiteral("&HTML"), edit);
    popDiv_->setTitle(QStringLiteral("&Align"));
    FillMenu(commands_, html, QStringLiteral("HTML1"),
             {{"actEditBold"}, {"actEditUnderline"}, {"actEditItalic"}, {"actEditBreak"}, {"actEditParag"}, {"", popDiv_.get()},
              {""}, {"actEditColor"}, {"actEditFontColor"}, {"actEditFont"}, {""}, {"actEditImage"}, {"actEditLink"},
              {""}, {"actEditPreview"}});
    FillMenu(commands_, edit, QStringLiteral("mnuEdit"),
             {{"actEditUndo"},
              {"actEditRedo"},
              {""},
              {"actEditCut"},
              {"actEditCopy"},
              {"actEditPaste"},
              {""},
              {"actFileSelectAll"},
              {""},
              {"actEditFind"},
              {"actEditReplace"},
              {""},
              {"", bookmarks(QStringLiteral("Toggle &Bookmark"), QStringLiteral("ToggleBookmark1"), false)},
              {"", bookmarks(QStringLiteral("&Goto Bookmark"), QStringLiteral("GotoBookmark1"), true)},
              {""},
              {"", html},
              {""},
              {"", mniEditHighlighter_.get()}});
    QAction* options = edit->addAction(QStringLiteral("Editor &Options..."));
    options->setObjectName(QStringLiteral("EditorOptions1"));
    QObject::connect(options, &QAction::triggered, options, [this] { EditOptionsPages(AllPropEdPages); });
    edit->addAction(commands_.Action("actCodeTemplate"));
    QObject::connect(edit, &QMenu::aboutToShow, edit, [this] { ShowEditMenuKeys(); });
}

void TEditorArea::ShowEditMenuKeys()
{
    // The editor runs these commands from its own key map, which the user may change; the keys
    // are not the actions' short cuts, so the menu shows them as text after a tab.
    const struct {
        const char* Name;
        int Command;
    } items[] = {{"actEditUndo", caUNDO}, {"actEditRedo", caREDO}, {"actEditCut", caCUT},
                 {"actEditCopy", caCOPY}, {"actEditPaste", caPASTE}};
    const std::vector<TKeyBinding> bindings = synMemo_->Settings().KeyController().Bindings();
    for (const auto& item : items) {
        TAction* action = commands_.Action(item.Name);
        const QString caption = action->text().section(u'\t', 0, 0);
        const auto bound = std::find_if(bindings.begin(), bindings.end(), [&item](const TKeyBinding& Binding) {
            return Binding.Command == item.Command && Binding.Second == 0;
        });
        action->setText(bound == bindings.end() ? caption : caption + u'\t' + ShortCutToText(bound->First));
    }
}

void TEditorArea::UpdateEditMenu()
{
    // While the menu bar is in use the menu keeps its state: the bar has the focus (keyboard
    // navigation), or one of its menus opens or shows, which the bar closes when one of its items
    // changes (the pass that runs as a menu shows would else close a menu just opened with its key).
    QWidget* focus = QApplication::focusWidget();
    if (qobject_cast<QMenuBar*>(focus) || qobject_cast<QMenu*>(focus) || MenuOfItsBarShown(*mnuEdit_))
        return;
    mnuEdit_->setEnabled(focus && (focus == synMemo_ || synMemo_->isAncestorOf(focus)) && tabSetEdit_->isVisible() &&
                         host_.EditPageCurrent());
}

void TEditorArea::mniEditHighlighterClick()
{
    // The items are made on first use, one radio item per parser; the current document's is checked.
    QMenu& menu = *mniEditHighlighter_;
    if (menu.isEmpty()) {
        auto* group = new QActionGroup(&menu);
        const TStringList& list = *ParserList();
        for (int i = 0; i < list.Count(); ++i) {
            QAction* item = menu.addAction(list.Strings(i));
            item->setCheckable(true);
            item->setActionGroup(group);
            auto* parser = static_cast<TCustomSyntaxMemoParser*>(list.Objects(i));
            item->setData(QVariant::fromValue(static_cast<void*>(parser)));
            QObject::connect(item, &QAction::triggered, item, [this, parser, item] {
                SetDocumentParser(parser);
                item->setChecked(true);
            });
        }
    }
    const TFileObject* document = documents_->GetDocument(-1);
    for (QAction* item : menu.actions()) {
        const auto* parser = static_cast<TCustomSyntaxMemoParser*>(item->data().value<void*>());
        item->setChecked(document && parser && parser->LanguageName() == document->ParserName);
    }
}

void TEditorArea::EditOptionsPages(TPropEdPages Pages)
{
    synMemo_->VisiblePropEdPages = Pages;
    synMemo_->EditOptions();
}
