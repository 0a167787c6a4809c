// Small helpers for building the window's parts: a widget given its object name, and a column
// layout without margins.
#pragma once

#include <QString>
#include <QVBoxLayout>
#include <QWidget>

template <class T> T* Named(T* Widget, const QString& Name)
{
    Widget->setObjectName(Name);
    return Widget;
}

inline QVBoxLayout* Column(QWidget* Parent)
{
    auto* layout = new QVBoxLayout(Parent);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}
