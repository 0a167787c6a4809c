// VsftpdWriteServer.
#include "support/vsftpd_write_fixture.h"

#include "support/test_env.h"
#include "support/vsftpd_config.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace {
// Holds the reason the only start attempt failed; empty when it succeeded or was never made.
QString& VsftpdWriteStartError()
{
    static QString error;
    return error;
}

// Set only after a successful start, so Instance returns null after a failed one.
VsftpdWriteServer*& Server()
{
    static VsftpdWriteServer* server = nullptr;
    return server;
}

// Ends the sessions when the application ends.
void EndSessions()
{
    // Deleting the server destroys its VsftpdSessions, which stops the accepting thread and ends
    // the running sessions.
    delete Server();
    Server() = nullptr;
}
} // namespace

VsftpdWriteServer* VsftpdWriteServer::Instance()
{
    // A start is tried once per binary; a failed one is not retried, and every later call returns
    // null.
    static bool tried = false;
    if (!tried) {
        tried = true;
        auto* started = new VsftpdWriteServer;
        if (started->Start()) {
            Server() = started;
            // Post routines run when the QApplication in main is destroyed, before the binary
            // exits.
            qAddPostRoutine(EndSessions);
        } else {
            delete started;
        }
    }
    return Server();
}

QString VsftpdWriteServer::StartError()
{
    return VsftpdWriteStartError();
}

bool VsftpdWriteServer::Start()
{
    // The anonymous root may not be writable; its "pub" is, by everyone (vsftpd works as "ftp").
    const QString folder = testRunFolder() + QStringLiteral("/vsftpd");
    const QString top = folder + QStringLiteral("/anon");
    pub_.SetFolder(top + QStringLiteral("/pub"));
    QDir().mkpath(folder + QStringLiteral("/empty"));
    // Owner read, write and search, others read and search, nothing for the group.
    QFile::setPermissions(top, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    const QString config = folder + QStringLiteral("/vsftpd.conf");
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly)) {
        VsftpdWriteStartError() = "cannot write " + config;
        return false;
    }
    // Port 0 selects listen=NO: VsftpdSessions listens, and each vsftpd serves the one connection
    // on its standard input and output.
    file.write(VsftpdConfig(0, top, folder + QStringLiteral("/empty")));
    file.close();
    sessions_ = std::make_unique<VsftpdSessions>(config, folder + QStringLiteral("/vsftpd.log"));
    if (!sessions_->Listening()) {
        // The error is copied before Instance deletes this object along with its sessions.
        VsftpdWriteStartError() = sessions_->Error();
        return false;
    }
    return true;
}
