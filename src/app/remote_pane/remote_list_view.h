// TRemoteListView: the remote list lvRemote, showing the rows of the session's remote list model.
#pragma once

#include "shell/pt_list_view.h"

#include <QImage>
#include <functional>

class TRemoteListModel;

// The view keeps no texts of its own: each row's texts and icon are read from the model when the
// row is drawn, so a listing of any length costs one light item per row. While a listing is
// fetched the view shows one placeholder row in report style and parks its own style in Tag.
class TRemoteListView : public TPTListView {
    Q_OBJECT
public:
    // Select hands the view's selection to the session (the selected rows, the focused row).
    TRemoteListView(const TRemoteListModel& Model, std::function<void(const std::vector<int>&, int)> Select,
                    TImageList& AppImages, QWidget* Parent = nullptr);

    static inline const QString RetrievingText = QStringLiteral("Retrieving directory listing...");

    // The model's rows changed: the view shows them (the placeholder display ends, the parked
    // style comes back). Outside the placeholder display the chosen and the focused rows keep
    // their numbers.
    void ModelChanged();
    // The placeholder row while a listing is fetched. The list takes the focus at the listing's
    // end when it has it now or when the listing is the user's own: a listing that follows a
    // document's save leaves the focus where it is, in the editor the user may be typing in.
    void ShowRetrieving(bool UsersOwn);
    bool Retrieving() const { return retrieving_; }

    // The logo is drawn while the list is empty and LogoShown answers true.
    std::function<bool()> LogoShown;
    // Drawn when first shown, not while the window is being made.
    const QImage& Logo();

protected:
    QString ItemText(TListItem& Item, int Column) override;
    int ItemImageIndex(TListItem& Item) override;
    void PaintStage(QWidget* Viewport, bool Begin) override;
    void resizeEvent(QResizeEvent* Event) override;

private:
    // Count empty items: their texts come from the model.
    void ResetItems(int Count);
    // Back from the placeholder display to the style parked in Tag.
    void EndRetrieving();
    // Hands the view's selection and focused row to the session's model, where the transfer
    // queue and the commands read them: on every change of either.
    void HandOverSelection();

    const TRemoteListModel& model_;
    std::function<void(const std::vector<int>&, int)> select_;
    TImageList& appImages_;
    bool retrieving_ = false;
    // The list takes the focus once the listing being fetched ends.
    bool focusAtEnd_ = false;
    QImage logo_;
};
