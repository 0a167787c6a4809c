// VsftpdSessions: a listener of the test's own on 127.0.0.1, on a port the system picks, whose
// every connection is served by a vsftpd started for that one session with a given configuration
// (vsftpd's standalone listener off). A thread of its own accepts, so the port takes connections
// from the moment the object stands, whatever the test's thread does. The sessions log the FTP
// commands and replies to a file, shown when a test fails; the sessions still running when the
// object goes are ended.
#pragma once

#include <QString>
#include <sys/types.h>
#include <thread>
#include <vector>

class VsftpdSessions {
public:
    // Config is the configuration file, Log the file the sessions log to.
    VsftpdSessions(const QString& Config, const QString& Log);
    ~VsftpdSessions();
    VsftpdSessions(const VsftpdSessions&) = delete;
    VsftpdSessions& operator=(const VsftpdSessions&) = delete;

    // False (with Error()) when vsftpd is not installed or the port could not be opened.
    bool Listening() const { return port_ > 0; }
    QString Error() const { return error_; }
    int Port() const { return port_; }

private:
    void Serve();
    void StartSession(int Connection);

    QString config_;
    QString log_;
    QString error_;
    int listener_ = -1;
    int port_ = 0;
    int wake_[2] = {-1, -1}; // written to end the thread
    std::thread thread_;
    std::vector<pid_t> sessions_; // the thread's until it ends
};
