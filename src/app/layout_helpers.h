// Small helpers for building the window's parts: a widget given its object name, a column
// layout without margins, and whether the focus lies in a part.
#pragma once

#include <QString>
#include <QVBoxLayout>
#include <QWidget>

template <class T> T* Named(T* Widget, const QString& Name)
{
    Widget->setObjectName(Name);
    return Widget;
}

// True when Focus is Control or one of its children.
inline bool Within(const QWidget* Control, const QWidget* Focus)
{
    return Focus && (Control == Focus || Control->isAncestorOf(Focus));
}

inline QVBoxLayout* Column(QWidget* Parent)

{
    auto* layout = new QVBoxLayout(Parent);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}
