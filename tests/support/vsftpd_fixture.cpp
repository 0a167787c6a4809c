// VsftpdServer: the read-only configuration of a test's vsftpd sessions.
#include "support/vsftpd_fixture.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

VsftpdServer::VsftpdServer(const QString& Root)
{
    // Started by root, vsftpd locks its users into the root folder and refuses one they may write
    // to; started by another user, it runs as that user (without locking them in).
    const bool root = geteuid() == 0;
    const QString absoluteRoot = QDir(Root).absolutePath();
    const QString empty = absoluteRoot + ".empty";
    QDir().mkpath(absoluteRoot);
    QDir().mkpath(empty);
    if (root)
        QFile::setPermissions(absoluteRoot, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                                QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    const QString config = absoluteRoot + ".conf";
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly)) {
        error_ = "cannot write " + config;
        return;
    }
    file.write(
        QStringLiteral("listen=NO\nlisten_ipv6=NO\nanonymous_enable=YES\nlocal_enable=NO\n"
                       "no_anon_password=YES\nanon_root=%1\nftp_username=ftp\nwrite_enable=NO\n"
                       "connect_from_port_20=NO\npasv_enable=YES\nport_enable=YES\n"
                       "pasv_address=127.0.0.1\nsecure_chroot_dir=%2\nseccomp_sandbox=NO\nisolate=NO\n"
                       "isolate_network=NO\nxferlog_enable=NO\ndirmessage_enable=NO\nuse_localtime=NO\n"
                       "check_shell=NO\n%3")
            .arg(absoluteRoot, empty, root ? QString() : QStringLiteral("run_as_launching_user=YES\n"))
            .toUtf8());
    file.close();
    sessions_ = std::make_unique<VsftpdSessions>(config, absoluteRoot + ".log");
}
