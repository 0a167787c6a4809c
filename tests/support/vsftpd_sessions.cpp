// VsftpdSessions: the accepting thread and the vsftpd started for each connection.
#include "support/vsftpd_sessions.h"

#include "support/server_output.h"

#include <QFile>
#include <QFileInfo>

#include <arpa/inet.h>
#include <csignal>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

// Passed to posix_spawn so that each session inherits the test's environment.
extern char** environ;

namespace {

const char* const Program = "/usr/sbin/vsftpd";

} // namespace

VsftpdSessions::VsftpdSessions(const QString& Config, const QString& Log) : config_(Config), log_(Log)
{
    if (!QFileInfo::exists(Program)) {
        error_ = "vsftpd is not installed";
        return;
    }
    // Close-on-exec keeps the listener out of the sessions; the connection reaches them only
    // through the dup2 actions, whose copies lose that flag.
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Port zero lets the system pick a free port, which getsockname reads back.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // On any failure port_ stays 0, so Listening() is false, and no thread starts; the destructor
    // still closes whatever was opened.
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 16) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
        ::pipe2(wake_, O_CLOEXEC) != 0) {
        error_ = "cannot listen on 127.0.0.1";
        return;
    }
    port_ = ntohs(address.sin_port);
    ServerOutput::Add(this, QStringLiteral("vsftpd (port %1)").arg(port_), [this] {
        QFile file(log_);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    });
    // Started last, once port_ and both ends of wake_ are ready for Serve.
    thread_ = std::thread([this] { Serve(); });
}

VsftpdSessions::~VsftpdSessions()
{
    ServerOutput::Remove(this);
    // The byte wakes Serve's poll so it returns; the join comes before the descriptors close and
    // before sessions_ is read here.
    if (thread_.joinable()) {
        const char end = 0;
        [[maybe_unused]] const ssize_t written = ::write(wake_[1], &end, 1);
        thread_.join();
    }
    for (int fd : {listener_, wake_[0], wake_[1]})
        if (fd >= 0)
            ::close(fd);
    // waitpid with WNOHANG returns 0 only for a session still running, which gets SIGTERM and a
    // blocking wait; an ended one is reaped by that first call.
    for (pid_t pid : sessions_) {
        if (::waitpid(pid, nullptr, WNOHANG) == 0) {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
        }
    }
}

void VsftpdSessions::Serve()
{
    while (true) {
        pollfd fds[2] = {{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        // A failed poll, such as one a signal interrupted, is simply retried.
        if (::poll(fds, 2, -1) < 0)
            continue;
        // The wake end is checked before accepting, so ending wins even with a connection waiting.
        if (fds[1].revents)
            return;
        const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection >= 0) {
            // The spawned session holds its own copies on descriptors 0 and 1, so this thread's
            // copy is closed whatever the spawn's outcome.
            StartSession(connection);
            ::close(connection);
        }
    }
}

void VsftpdSessions::StartSession(int Connection)
{
    // Sessions that ended are reaped as new ones come.
    std::erase_if(sessions_, [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) == pid; });

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, Connection, 0);
    posix_spawn_file_actions_adddup2(&actions, Connection, 1);
    const QByteArray log = QFile::encodeName(log_);
    // Standard error is appended to the same file the session logs to through vsftpd_log_file.
    posix_spawn_file_actions_addopen(&actions, 2, log.constData(), O_WRONLY | O_APPEND | O_CREAT, 0644);
    const QByteArray config = QFile::encodeName(config_);
    const QByteArray logOption = "-ovsftpd_log_file=" + log;
    char* const argv[] = {const_cast<char*>(Program), const_cast<char*>(config.constData()),
                          const_cast<char*>("-oxferlog_enable=YES"), const_cast<char*>("-oxferlog_std_format=NO"),
                          const_cast<char*>("-olog_ftp_protocol=YES"), const_cast<char*>(logOption.constData()),
                          nullptr};
    pid_t pid = 0;
    // A session that fails to spawn is not recorded; its connection closes when Serve closes it.
    if (posix_spawn(&pid, Program, &actions, nullptr, argv, environ) == 0)
        sessions_.push_back(pid);
    posix_spawn_file_actions_destroy(&actions);
}
