// Finding the nodes of a tree view by the texts they show.
#pragma once

#include "platform/widgets/tree_view.h"

#include <QString>

// The child of Node showing Text; null when none does (or Node is null).
inline TTreeNode* Child(TTreeNode* Node, const QString& Text)
{
    for (int index = 0; Node && index < Node->Count(); ++index) {
        if (Node->Item(index)->Text() == Text)
            return Node->Item(index);
    }
    return nullptr;
}
