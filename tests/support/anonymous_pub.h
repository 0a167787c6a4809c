// TAnonymousPub: the writable "pub" folder of a test FTP server's anonymous root, where each test
// gets a folder of its own.
#pragma once

#include <QString>

class TAnonymousPub {
public:
    // Pub is the local path of the server's "/pub"; it is made (writable by all) when missing.
    void SetFolder(const QString& Pub);
    // A new empty folder below "pub/", writable by all: its local path, and its path on the
    // server in Remote.
    QString NewFolder(QString& Remote);

private:
    QString pub_;
    int folders_ = 0;
};
