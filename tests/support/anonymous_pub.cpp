// TAnonymousPub.
#include "support/anonymous_pub.h"

#include <QDir>
#include <QFile>

// Must be called before NewFolder, whose local paths start with Pub.
void TAnonymousPub::SetFolder(const QString& Pub)
{
    pub_ = Pub;
    QDir().mkpath(pub_);
    QFile::setPermissions(pub_, QFileDevice::Permissions(0x7777));
}

QString TAnonymousPub::NewFolder(QString& Remote)
{
    // folders_ rises before it is used, so the first call gives Remote "/pub/t1" and the local
    // folder Pub + "/t1", and the second call gives t2.
    Remote = QStringLiteral("/pub/t%1").arg(++folders_);
    const QString local = pub_ + QStringLiteral("/t%1").arg(folders_);
    QDir().mkpath(local);
    QFile::setPermissions(local, QFileDevice::Permissions(0x7777));
    return local;
}
