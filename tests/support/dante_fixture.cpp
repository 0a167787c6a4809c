// DanteServer.
#include "support/dante_fixture.h"

#include "support/free_port_server.h"
#include "support/test_env.h"

#include <QFile>
#include <pwd.h>

namespace {

// A function-local static, made on first use. Start and StartOnFreePort write into it the reason
// of the latest failed start, which StartError reads.
QString& DanteStartError()
{
    static QString error;
    return error;
}

// Owns server from here: it gives the server back when it started, and otherwise deletes it and
// gives null.
DanteServer* Started(DanteServer* server, bool ok)
{
    if (ok)
        return server;
    delete server;
    return nullptr;
}

} // namespace

QString DanteServer::User()
{
    return QStringLiteral("hftp-socks");
}

QString DanteServer::Password()
{
    return QStringLiteral("halyard-socks-test");
}

QString DanteServer::StartError()
{
    return DanteStartError();
}

// method indexes arrays of two. Each method is tried once: tried[] stays set after a failure, so
// later calls give null at once without another start.
DanteServer* DanteServer::Instance(Method method)
{
    static DanteServer* servers[2] = {};
    static bool tried[2] = {};
    if (!tried[method]) {
        tried[method] = true;
        auto* server = new DanteServer;
        servers[method] = Started(server, server->Start(method));
    }
    return servers[method];
}

bool DanteServer::Start(Method method)
{
    // Username authentication needs the system account to exist, so its absence fails the start
    // before any process runs.
    if (method == UserPassword && !getpwnam(User().toLatin1().constData())) {
        DanteStartError() = "the system account " + User() + " is missing (scripts/test creates it as root)";
        return false;
    }
    // StartOnFreePort calls this once per port it tries. It writes the configuration for that port
    // to a file of its own per method and gives the arguments, or an empty list when the file
    // cannot be opened, which StartOnFreePort reports as a configuration error.
    const auto arguments = [method](int Port) {
        const QString config = testRunFolder() + QStringLiteral("/danted-%1.conf").arg(method);
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly))
            return QStringList();
        const char* socksMethod = method == UserPassword ? "username" : "none";
        file.write(QStringLiteral("logoutput: stderr\n"
                                  "internal: 127.0.0.1 port = %1\n"
                                  "external: 127.0.0.1\n"
                                  "socksmethod: %2\n"
                                  "clientmethod: none\n"
                                  "user.privileged: root\n"
                                  "user.unprivileged: nobody\n"
                                  "client pass { from: 127.0.0.0/8 to: 0.0.0.0/0 }\n"
                                  "socks pass { from: 127.0.0.0/8 to: 127.0.0.0/8 command: connect }\n"
                                  "socks block { from: 0.0.0.0/0 to: 0.0.0.0/0 }\n")
                       .arg(Port)
                       .arg(QLatin1String(socksMethod))
                       .toUtf8());
        const QString pidFile = testRunFolder() + QStringLiteral("/danted-%1.pid").arg(method);
        return QStringList{"-f", config, "-p", pidFile, "-N", "1"};
    };
    // It logs "... running" once it serves.
    if (!StartOnFreePort(process_, {QStringLiteral("/usr/sbin/danted"), arguments, QStringLiteral(" running")}, port_,
                         DanteStartError()))
        return false;
    // Only a server that came up is registered to stop when the application ends.
    StopAtApplicationEnd(&process_);
    return true;
}
