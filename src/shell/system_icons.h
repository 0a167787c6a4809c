// The system image lists and the icon index and type name of a path, also of a name that does not
// exist.
#pragma once

#include "platform/graphics/image_list.h"

#include <QString>

// The large or small system image list.
win::HIMAGELIST GetSystemImageList(bool Large);
// The icon index of Path: by the path when it exists (IconKind then counts for nothing); otherwise
// by its name and Attributes alone (FILE_ATTRIBUTE_DIRECTORY for a folder), the open folder's icon
// for IconKind 1. Never 0 for a path or name the shell knows.
int GetFileIconIndex(const QString& Path, int Attributes, int IconKind);
// As GetFileIconIndex, with the type name (at most 79 characters) in TypeName.
int GetFileIconIndexAndType(const QString& Path, int Attributes, QString& TypeName, int IconKind);
