// UnstorableNameMessage: the refusal of a name typed for a server profile or firewall that the
// settings could not keep.
#pragma once

#include <QString>

// The message refusing Name (not empty) as the name of an item of the kind Kind ("Profile Name")
// when the settings file cannot keep it as the item's key: more than 255 characters, a TAB or
// another control character. Empty when it can. Such an item would be left out when the settings
// are saved and be gone after a restart.
QString UnstorableNameMessage(const QString& Name, const QString& Kind);
