// UnstorableNameMessage.
#include "dialogs/storable_name.h"

#include "platform/registry/hive.h"

QString UnstorableNameMessage(const QString& Name, const QString& Kind)
{
    // The items are kept under their names as registry keys.
    if (IsValidRegKeyName(Name))
        return {};
    return QStringLiteral("Sorry, a %1 can have at most 255 characters and cannot contain a TAB or any other "
                          "control character. Please select another name.")
        .arg(Kind);
}
