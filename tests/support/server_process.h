// ServerProcess: a test server run as a child process on its own pipes, stopped when the test
// binary's application ends (or when the object goes). What it writes is kept, and shown when a
// test fails while it runs.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

class ServerProcess {
public:
    ServerProcess();
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    // Starts program; false (with Error()) when it does not start.
    bool Start(const QString& program, const QStringList& arguments);
    // Reads standard output (or standard error) until a line starting with prefix arrives, at most
    // timeoutMs; returns the line, or an empty string (with Error(), which holds what the program
    // wrote).
    QString ReadLineStartingWith(const QString& prefix, bool fromStderr = false, int timeoutMs = 10000);
    // Writes one line to the server's standard input.
    void WriteLine(const QString& line);
    // Closes standard input, asks the server to end, and waits for it.
    void Stop();
    // Waits at most timeoutMs for the program to end by itself (a program that ends its own
    // children when it ends, which asking it to end would skip); true once it has.
    bool WaitForEnd(int timeoutMs);
    bool Running() const { return process_.state() == QProcess::Running; }
    QString Error() const { return error_; }
    // Everything the program wrote to standard output and standard error so far, as it came.
    QByteArray Output();

private:
    // Moves what the pipes hold into the unread lines of each channel and into the output.
    void Drain();

    QProcess process_;
    QByteArray unread_[2]; // standard output, standard error
    QByteArray output_;
    QString error_;
};

// Stops the process when the application ends, before Qt goes away.
void StopAtApplicationEnd(ServerProcess* process);
