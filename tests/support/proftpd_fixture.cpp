// ProftpdServer.
#include "support/proftpd_fixture.h"

#include "support/free_port_server.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>

namespace {

QString& ProftpdStartError()
{
    static QString error;
    return error;
}

// In the foreground on 127.0.0.1:Port, anonymous logins (as "ftp") rooted at Root, whose "pub"
// takes uploads; no look-ups, logs or delays that would slow a test down.
QByteArray ProftpdConfig(int Port, const QString& Folder, const QString& Root)
{
    return QStringLiteral("ServerType standalone\nDefaultServer on\nDefaultAddress 127.0.0.1\nSocketBindTight on\nPort %1\n"
                          "UseIPv6 off\nUser nobody\nGroup nogroup\nPidFile %2/proftpd.pid\n"
                          "ScoreboardFile %2/proftpd.scoreboard\nDelayTable none\nWtmpLog off\n"
                          "UseReverseDNS off\nAllowOverwrite on\nAllowStoreRestart on\n"
                          "AllowRetrieveRestart on\nTransferLog none\nRequireValidShell off\n"
                          "<Anonymous %3>\n  User ftp\n  Group nogroup\n  UserAlias anonymous ftp\n"
                          "  <Directory pub>\n    <Limit WRITE STOR APPE>\n      AllowAll\n    </Limit>\n"
                          "  </Directory>\n</Anonymous>\n")
        .arg(Port)
        .arg(Folder, Root)
        .toUtf8();
}

} // namespace

ProftpdServer* ProftpdServer::Instance()
{
    static ProftpdServer* server = [] {
        auto* started = new ProftpdServer;
        if (started->Start()) {
            StopAtApplicationEnd(&started->process_);
            return started;
        }
        delete started;
        return static_cast<ProftpdServer*>(nullptr);
    }();
    return server;
}

QString ProftpdServer::StartError()
{
    return ProftpdStartError();
}

bool ProftpdServer::Start()
{
    QString program = qEnvironmentVariable("HFTP_PROFTPD");
    for (const QString& installed : {QStringLiteral("/usr/sbin/proftpd"), QStringLiteral("/opt/hftp-proftpd/usr/sbin/proftpd")})
        if (program.isEmpty() && QFile::exists(installed))
            program = installed;
    if (program.isEmpty() || !QFile::exists(program)) {
        ProftpdStartError() = "proftpd is not installed (scripts/setup unpacks it into /opt/hftp-proftpd)";
        return false;
    }
    // The anonymous root and the folders above it may not be writable by "ftp"; its "pub" is.
    const QString folder = testRunFolder() + QStringLiteral("/proftpd");
    const QString top = folder + QStringLiteral("/anon");
    pub_.SetFolder(top + QStringLiteral("/pub"));
    const auto readable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther;
    // proftpd reaches the anonymous root as "ftp": the private folder of the run lets it pass
    // (without listing what lies there).
    QFile::setPermissions(testRunFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ExeOther);
    QFile::setPermissions(folder, readable);
    QFile::setPermissions(top, readable);
    const auto arguments = [folder, top](int Port) {
        const QString config = folder + QStringLiteral("/proftpd.conf");
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly))
            return QStringList();
        file.write(ProftpdConfig(Port, folder, top));
        return QStringList{QStringLiteral("-n"), QStringLiteral("-c"), config};
    };
    // It logs "... standalone mode STARTUP" once it listens.
    return StartOnFreePort(process_, {program, arguments, QStringLiteral(" standalone mode STARTUP")}, port_,
                           ProftpdStartError());
}
