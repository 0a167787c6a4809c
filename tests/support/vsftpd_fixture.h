// VsftpdServer: vsftpd on 127.0.0.1 for one test, serving a folder of the test to anonymous users.
#pragma once

#include "support/vsftpd_sessions.h"

#include <QString>
#include <memory>

// Each connection to the port is served by a vsftpd started for that one session (VsftpdSessions),
// so the port takes connections from the moment the object stands, with no waiting for a server
// to come up. The sessions still running when the object goes are ended.
class VsftpdServer {
public:
    // Root is made (when missing) and served as the anonymous user's root, read-only. The files the
    // test puts there must be readable by all.
    explicit VsftpdServer(const QString& Root);

    // False (with StartError) when vsftpd cannot run here or the port could not be opened.
    bool Running() const { return sessions_ && sessions_->Listening(); }
    QString StartError() const { return sessions_ ? sessions_->Error() : error_; }
    int Port() const { return sessions_ ? sessions_->Port() : 0; }
    static QString User() { return QStringLiteral("anonymous"); }
    static QString Password() { return QStringLiteral("test@"); }

private:
    QString error_;
    std::unique_ptr<VsftpdSessions> sessions_;
};
