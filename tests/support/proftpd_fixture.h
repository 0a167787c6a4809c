// ProftpdServer: proftpd shared by the tests of a binary, on 127.0.0.1 with a generated
// configuration: anonymous logins that may read and write below "pub/". One server per test
// binary, started on first use and stopped when the binary ends. proftpd differs from the other
// servers where the tests need it: its 150 reply after REST names the bytes still to come, and it
// reads Telnet commands on the control connection. Debian's package cannot be installed beside
// vsftpd (both are the system's FTP server): the program is the one HFTP_PROFTPD names, else
// /usr/sbin/proftpd, else the one scripts/setup unpacks into /opt/hftp-proftpd.
#pragma once

#include "support/anonymous_pub.h"
#include "support/server_process.h"

class ProftpdServer {
public:
    // The running server, or null when it cannot run here (StartError() says why).
    static ProftpdServer* Instance();
    static QString StartError();

    int Port() const { return port_; }
    // A new empty folder below "pub/": its local path, and its path on the server in Remote.
    QString NewFolder(QString& Remote) { return pub_.NewFolder(Remote); }

private:
    ProftpdServer() = default;
    bool Start();

    ServerProcess process_;
    int port_ = 0;
    TAnonymousPub pub_;
};
