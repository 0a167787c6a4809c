// The precompiled header of the libraries with widgets and of the programs: the core one and the
// widget headers most of their files use.
#pragma once

#include "pch.h"

#include <QApplication>
#include <QPainter>
#include <QWidget>
