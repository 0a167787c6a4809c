// VsftpdWriteServer: Debian's vsftpd shared by the tests of a binary, on 127.0.0.1 with a
// generated configuration: anonymous logins that may read, write, make and delete below "pub/".
// One listener per test binary, made on first use, whose every connection is served by a vsftpd
// of its own (VsftpdSessions); the sessions end when the binary does.
#pragma once

#include "support/anonymous_pub.h"
#include "support/vsftpd_sessions.h"

#include <QString>
#include <memory>

class VsftpdWriteServer {
public:
    // The listening server, or null when it cannot run here (StartError() says why).
    static VsftpdWriteServer* Instance();
    static QString StartError();

    int Port() const { return sessions_->Port(); }
    // A new empty folder below "pub/": its local path, and its path on the server in Remote.
    QString NewFolder(QString& Remote) { return pub_.NewFolder(Remote); }

private:
    VsftpdWriteServer() = default;
    bool Start();

    std::unique_ptr<VsftpdSessions> sessions_;
    TAnonymousPub pub_;
};
