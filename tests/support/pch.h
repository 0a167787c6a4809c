// The precompiled header of the tests: the widgets' one, GoogleTest and Qt's test module.
#pragma once

#include "widgets_pch.h"

#include <QTest>
#include <gtest/gtest.h>
