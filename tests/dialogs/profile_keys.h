// The registry key the program keeps the server profiles under.
#pragma once

#include "routines/registry_helpers.h"

#include <QString>

inline const QString ProfilesKey = InternetRegKey + "Profiles\\";
