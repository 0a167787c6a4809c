// TFtpDirInfo.
#include "ftp/listing/dir_info.h"

bool TFtpDirInfo::IsDirectory() const
{
    return Attributes.startsWith(u'd') || Attributes.startsWith(u'l');
}
