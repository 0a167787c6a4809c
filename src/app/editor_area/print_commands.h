// TPrintCommands: the editor's print commands: printing the shown document, the page setup, and
// the print preview.
#pragma once

#include "app/editor_area/page_setup.h"

#include <QString>
#include <functional>
#include <memory>

class IEditorHost;
class IPrintSupport;
class IStatusLine;
class QWidget;
class TCommandTable;
class TFileObject;
class TPreviewPrinter;
class TSyntaxMemo;

// The pages carry the document's name in their header: a server document's remote path. GUI
// thread only.
class TPrintCommands {
public:
    // Binds the print actions of Commands. Window is the parent of the page setup dialog; Shown
    // gives the document the editor shows (null: none).
    TPrintCommands(QWidget& Window, TSyntaxMemo& Editor, TCommandTable& Commands,
                   std::function<const TFileObject*()> Shown, IStatusLine& Status, IEditorHost& Host);
    ~TPrintCommands();
    TPrintCommands(const TPrintCommands&) = delete;
    TPrintCommands& operator=(const TPrintCommands&) = delete;

    // The page setup printing uses; and the print preview's printer, turned as the default
    // printer.
    TPageSetup& PageSetup() { return pageSetup_; }
    TPreviewPrinter* PreviewPrinter() const { return previewPrinter_.get(); }

    // The name the print question gives the shown document.
    QString DocumentName() const;
    // Asks, then prints the shown document on the program's printer; the print dialog chooses
    // that printer first when the user asks or when there is none. Each command loads the print
    // system first, and where it can't be loaded says so and does nothing else.
    void Print();
    void PageSetupDialog();
    void Preview();

private:
    // The print system, or null once the reason it can't be loaded has been shown.
    IPrintSupport* PrintSystem() const;

    QWidget& window_;
    TSyntaxMemo& editor_;
    std::function<const TFileObject*()> shown_;
    IStatusLine& status_;
    IEditorHost& host_;
    TPageSetup pageSetup_;
    // The preview turns its pages as the printer is turned when it is asked for; the printer (and
    // the print system behind it) is not loaded before.
    std::unique_ptr<TPreviewPrinter> previewPrinter_;
};
