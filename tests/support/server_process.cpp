// ServerProcess.
#include "support/server_process.h"

#include "support/server_output.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <vector>

namespace {

std::vector<ServerProcess*>& ToStop()
{
    static std::vector<ServerProcess*> processes;
    return processes;
}

// Runs as a Qt post routine while QCoreApplication is destroyed; the list is cleared so the same
// processes are not stopped twice.
void StopAll()
{
    for (ServerProcess* process : ToStop())
        process->Stop();
    ToStop().clear();
}

// The name a program is shown by: a program run through env by the one env starts, a script by
// its interpreter and its own name.
QString ProgramName(const QString& program, const QStringList& arguments)
{
    // Examples: "/usr/bin/env A=1 vsftpd x.conf" is shown as "vsftpd", the first argument without
    // '='; "python3 server.py" is shown as "python3 server.py".
    const QString name = QFileInfo(program).fileName();
    if (name == QLatin1String("env"))
        for (const QString& argument : arguments)
            if (!argument.contains(u'='))
                return QFileInfo(argument).fileName();
    if (!arguments.isEmpty() && arguments[0].endsWith(QLatin1String(".py")))
        return name + u' ' + QFileInfo(arguments[0]).fileName();
    return name;
}

// The end of a program's output, for a message.
QString Tail(const QByteArray& output)
{
    constexpr int Shown = 4000;
    // Keeps only the last 4000 bytes, marked with "[...]" when shortened.
    return QString::fromUtf8(output.size() > Shown ? "[...]" + output.right(Shown) : output);
}

} // namespace

void StopAtApplicationEnd(ServerProcess* process)
{
    // The post routine is registered only when the list is empty, so it is not added again for
    // every process.
    if (ToStop().empty())
        qAddPostRoutine(StopAll);
    ToStop().push_back(process);
}

ServerProcess::ServerProcess() = default;

ServerProcess::~ServerProcess()
{
    // The object leaves the output registry before it stops, so the failure printer never calls
    // Output on a destroyed object.
    ServerOutput::Remove(this);
    Stop();
}

bool ServerProcess::Start(const QString& program, const QStringList& arguments)
{
    if (!QFileInfo(program).isExecutable()) {
        error_ = program + " is not installed";
        return false;
    }
    process_.start(program, arguments);
    if (!process_.waitForStarted(10000)) {
        error_ = program + " did not start: " + process_.errorString();
        return false;
    }
    // The program is registered under its display name only once it has started.
    ServerOutput::Add(this, ProgramName(program, arguments), [this] { return Output(); });
    return true;
}

void ServerProcess::Drain()
{
    // Reading both channels means switching the read channel; the previous one is restored because
    // ReadLineStartingWith waits on the channel it has set.
    const QProcess::ProcessChannel current = process_.readChannel();
    for (const QProcess::ProcessChannel channel : {QProcess::StandardOutput, QProcess::StandardError}) {
        process_.setReadChannel(channel);
        const QByteArray data = process_.readAll();
        unread_[channel] += data;
        output_ += data;
    }
    process_.setReadChannel(current);
}

QByteArray ServerProcess::Output()
{
    Drain();
    return output_;
}

QString ServerProcess::ReadLineStartingWith(const QString& prefix, bool fromStderr, int timeoutMs)
{
    const QProcess::ProcessChannel channel = fromStderr ? QProcess::StandardError : QProcess::StandardOutput;
    QByteArray& unread = unread_[channel];
    QDeadlineTimer deadline(timeoutMs);
    while (true) {
        Drain();
        // Lines without the prefix are dropped; a trailing partial line stays in unread until its
        // newline arrives.
        for (qsizetype end = unread.indexOf('\n'); end >= 0; end = unread.indexOf('\n')) {
            const QString line = QString::fromUtf8(unread.left(end)).trimmed();
            unread.remove(0, end + 1);
            if (line.startsWith(prefix))
                return line;
        }
        // Output that came with the process's end is drained once more; if the program has ended
        // and wrote more, the loop scans it again before giving up.
        if (deadline.hasExpired() || process_.state() != QProcess::Running) {
            // The last lines of a program that ended may have come with its end.
            const qsizetype before = output_.size();
            Drain();
            if (process_.state() != QProcess::Running && output_.size() > before)
                continue;
            error_ = QStringLiteral("no line \"%1\" came from %2; it wrote:\n%3")
                         .arg(prefix, process_.program(), Tail(output_));
            return QString();
        }
        process_.setReadChannel(channel);
        // The wait is at least 1 ms: a remaining time of 0, or -1 for a deadline without limit,
        // would otherwise return at once or wait forever.
        process_.waitForReadyRead(int(std::max<qint64>(deadline.remainingTime(), 1)));
    }
}

void ServerProcess::WriteLine(const QString& line)
{
    process_.write((line + "\n").toUtf8());
}

bool ServerProcess::WaitForEnd(int timeoutMs)
{
    return process_.state() == QProcess::NotRunning || process_.waitForFinished(timeoutMs);
}

void ServerProcess::Stop()
{
    if (process_.state() == QProcess::NotRunning)
        return;
    // Standard input is closed first, then the program is asked to end; only after 5 s without an
    // end is it killed.
    process_.closeWriteChannel();
    process_.terminate();
    if (!process_.waitForFinished(5000)) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}
