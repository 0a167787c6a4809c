// THtmlCommands: the editor's HTML commands: tag pairs around the selection, a div of an
// alignment, colours, the page dialog's image or link, the Font Wizard, and the preview of the
// shown document in the browser.
#pragma once

#include <QString>
#include <functional>

class QWidget;
class TCommandTable;
class TEditorTempFiles;
class TFileObject;
class TLocalPane;
class TSyntaxMemo;

// Tags are written in the settings' case. GUI thread only.
class THtmlCommands {
public:
    // Binds the HTML actions of Commands. Window is the parent of the colour dialog, the local
    // pane's folder is where the image dialog starts, Shown gives the document the editor shows
    // (null: none), and TempFiles keeps its preview file.
    THtmlCommands(QWidget& Window, TSyntaxMemo& Editor, TCommandTable& Commands, TLocalPane& LocalPane,
                  std::function<TFileObject*()> Shown, TEditorTempFiles& TempFiles);

    // Replaces the editor's selection with Text; the selection as text.
    void InsertText(const QString& Text);
    QString SelText() const;
    // Replaces the selection with Open, the selection and Close; the caret stands before Close.
    void InsertAround(const QString& Open, const QString& Close);
    // The tag pair of an action's picture (56 b, 57 u, 58 i, 59 br, 60 p), and a div of an
    // alignment (0 left, 1 center, 2 right).
    void InsertTag(int ImageIndex);
    void InsertDiv(int Align);
    // A colour (with FontTag a FONT pair), the page dialog's image (else its link), the Font
    // Wizard, and the shown document in the browser.
    void InsertColor(bool FontTag);
    void InsertImageOrLink(bool Image);
    void FontWizard();
    void PreviewInBrowser();

private:
    QWidget& window_;
    TSyntaxMemo& editor_;
    TLocalPane& localPane_;
    std::function<TFileObject*()> shown_;
    TEditorTempFiles& tempFiles_;
};
