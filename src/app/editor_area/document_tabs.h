// TDocumentTabs: the tab view of the document set: the editor's strip of tabs drawn and measured
// for its documents, one tab each.
#pragma once

#include <QString>

class QPainter;
class QRect;
class QWidget;
class TDocumentSet;
class TImageList;
class TTabSetEdit;

// A tab names its document (the remote name of a server document), bold while current, with the
// marks of a modified and of a server document from the program's small pictures, and its hint
// names where it is saved. GUI thread only.
class TDocumentTabs {
public:
    // Draws and measures the tabs of Tabs; Window gives the colour of an unmodified tab's text.
    TDocumentTabs(TTabSetEdit& Tabs, const TDocumentSet& Documents, const TImageList& Images, const QWidget& Window);
    // The strip draws and measures its tabs itself again.
    ~TDocumentTabs();
    TDocumentTabs(const TDocumentTabs&) = delete;
    TDocumentTabs& operator=(const TDocumentTabs&) = delete;

    // The width of tab Index.
    int MeasureTab(int Index) const;
    void DrawTab(QPainter& Canvas, int Index, const QRect& Rect, bool Selected) const;
    // The hint of tab Index: a server document's path and site, a local document's file.
    QString Hint(int Index) const;

private:
    TTabSetEdit& tabs_;
    const TDocumentSet& documents_;
    const TImageList& images_;
    const QWidget& window_;
};
