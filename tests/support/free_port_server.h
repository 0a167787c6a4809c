// StartOnFreePort: a server that takes its port from its configuration (danted, proftpd) started
// on a port that was free a moment ago, and started again on another when a process took that port
// in between.
#pragma once

#include "support/server_process.h"

#include <QString>
#include <QStringList>
#include <functional>

struct TPortedServer {
    QString Program;
    // Writes the configuration for Port and gives the program's arguments; empty when it cannot.
    std::function<QStringList(int Port)> Arguments;
    // The server has bound its port and serves once it writes a line (on standard error) of this
    // ending.
    QString ServingLineEnd;
};

// Starts Server in Process and gives its port in Port; false with Error (which holds what the
// server wrote) when it does not come up. A server that finds its port taken ("Address already in
// use") is tried again on another, five times in all.
bool StartOnFreePort(ServerProcess& Process, const TPortedServer& Server, int& Port, QString& Error);
