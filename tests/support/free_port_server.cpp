// StartOnFreePort.
#include "support/free_port_server.h"

#include "support/tcp_peer.h"

bool StartOnFreePort(ServerProcess& Process, const TPortedServer& Server, int& Port, QString& Error)
{
    // Only "Address already in use" in this try's output leads to another try; every other failure
    // returns at once. After five taken ports, the last Error stands.
    for (int attempt = 1; attempt <= 5; ++attempt) {
        {
            // The probe's port is read and the probe destroyed at the end of this block, before
            // the server starts; another process may take the port in between.
            RefusingPort probe;
            Port = probe.Port();
        }
        const QStringList arguments = Server.Arguments(Port);
        if (arguments.isEmpty()) {
            Error = "cannot write the configuration of " + Server.Program;
            return false;
        }
        // Output is counted from here, so a message left by an earlier try cannot cause a retry.
        const qsizetype before = Process.Output().size();
        if (!Process.Start(Server.Program, arguments)) {
            Error = Process.Error();
            return false;
        }
        for (QString line = Process.ReadLineStartingWith(QString(), true); !line.isEmpty();
             line = Process.ReadLineStartingWith(QString(), true)) {
            if (line.endsWith(Server.ServingLineEnd))
                return true;
        }
        Error = Process.Error();
        Process.Stop();
        if (!Process.Output().mid(before).contains("Address already in use"))
            return false;
    }
    return false;
}
