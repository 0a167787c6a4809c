// ScriptedServer.
#include "support/scripted_server.h"

#include <QDeadlineTimer>
#include <climits>

namespace {
// How long one step waits for the client before the script fails.
constexpr int StepTimeoutMs = 10000;
// How often a waiting step looks at the stop flag.
constexpr int StepSliceMs = 20;
} // namespace

// The server's steps run only after Start, on its own thread; nothing listens for the script until
// then.
ScriptedServer::ScriptedServer() = default;

// Setting stop_ ends a waiting Accept or read within one StepSliceMs slice, so the join does not
// wait out the 10 s step timeout.
ScriptedServer::~ScriptedServer()
{
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
}

// Each builder call only records a step and returns the server, so a script reads as a chain; Run
// executes the steps in the order they were added.
ScriptedServer& ScriptedServer::Send(const QByteArray& bytes)
{
    steps_.push_back({SendStep, bytes});
    return *this;
}

ScriptedServer& ScriptedServer::Expect(const QByteArray& bytes)
{
    steps_.push_back({ExpectStep, bytes});
    return *this;
}

ScriptedServer& ScriptedServer::ExpectLine(const QByteArray& line)
{
    steps_.push_back({LineStep, line});
    return *this;
}

ScriptedServer& ScriptedServer::ExpectLineStartingWith(const QByteArray& prefix, QByteArray* line)
{
    steps_.push_back({LinePrefixStep, prefix, line});
    return *this;
}

ScriptedServer& ScriptedServer::Do(std::function<QString()> action)
{
    steps_.push_back({DoStep, {}, nullptr, std::move(action)});
    return *this;
}

ScriptedServer& ScriptedServer::Close()
{
    steps_.push_back({CloseStep, {}});
    return *this;
}

ScriptedServer& ScriptedServer::Reset()
{
    steps_.push_back({ResetStep, {}});
    return *this;
}

ScriptedServer& ScriptedServer::AwaitClose()
{
    steps_.push_back({AwaitCloseStep, {}});
    return *this;
}

ScriptedServer& ScriptedServer::Accept()
{
    steps_.push_back({AcceptStep, {}});
    return *this;
}

// Run copies the recorded steps when the thread starts, so the whole script is expected to be
// built before this call.
void ScriptedServer::Start()
{
    thread_ = std::thread([this] { Run(); });
}

QString ScriptedServer::Failure() const
{
    std::lock_guard lock(mutex_);
    return failure_;
}

QByteArray ScriptedServer::Received() const
{
    std::lock_guard lock(mutex_);
    return received_;
}

// Only the first failure is kept, so Failure() names the step that broke the script rather than a
// later consequence of it.
void ScriptedServer::Fail(const QString& why)
{
    std::lock_guard lock(mutex_);
    if (failure_.isEmpty())
        failure_ = why;
}

// Every script begins with an implicit Accept, so the first scripted step already has the client's
// connection; the first step that fails ends the script.
void ScriptedServer::Run()
{
    PeerConnection peer;
    std::vector<Step> script = steps_;
    script.insert(script.begin(), Step{AcceptStep, {}});
    for (const Step& step : script) {
        if (!RunStep(step, peer))
            break;
    }
    finished_ = true;
}

bool ScriptedServer::RunStep(const Step& step, PeerConnection& peer)
{
    bool ended = false;
    switch (step.kind) {
    case AcceptStep: {
        // Closing the current peer first lets an explicit Accept step take a second connection in
        // place of the first.
        peer.Close();
        QDeadlineTimer deadline(StepTimeoutMs);
        while (!stop_ && !deadline.hasExpired()) {
            peer = listener_.Accept(StepSliceMs);
            if (peer.Valid())
                return true;
        }
        Fail(QStringLiteral("no connection came"));
        return false;
    }
    case SendStep:
        if (!peer.Write(step.data)) {
            Fail(QStringLiteral("could not send ") + QString::fromLatin1(step.data.toHex(' ')));
            return false;
        }
        return true;
    case ExpectStep:
    case LineStep: {
        // A LineStep reads up to and including CRLF and compares it with data plus CRLF:
        // ExpectLine("USER a") wants the bytes "USER a\r\n". An ExpectStep reads exactly as many
        // bytes as it expects. A short read still reaches the comparison and fails there.
        const QByteArray got = ReadBytes(peer, step.kind == LineStep ? -1 : int(step.data.size()), ended);
        const QByteArray want = step.kind == LineStep ? step.data + "\r\n" : step.data;
        if (got != want) {
            Fail(QStringLiteral("expected %1, got %2")
                     .arg(QString::fromLatin1(want.toHex(' ')), QString::fromLatin1(got.toHex(' '))));
            return false;
        }
        return true;
    }
    case LinePrefixStep: {
        const QByteArray got = ReadBytes(peer, -1, ended);
        if (!got.startsWith(step.data) || !got.endsWith("\r\n")) {
            Fail(QStringLiteral("expected a line starting with %1, got %2")
                     .arg(QString::fromLatin1(step.data), QString::fromLatin1(got.toHex(' '))));
            return false;
        }
        // The matched line is handed back without its CRLF, for the test to parse.
        if (step.line)
            *step.line = got.chopped(2);
        return true;
    }
    case DoStep: {
        // An action reports success with an empty string; any other text becomes the failure.
        const QString why = step.action();
        if (!why.isEmpty())
            Fail(why);
        return why.isEmpty();
    }
    case CloseStep:
        // The sending side is ended before the socket is closed, so the client sees the end of the
        // stream.
        peer.ShutdownWrite();
        peer.Close();
        return true;
    case ResetStep: peer.Reset(); return true;
    case AwaitCloseStep:
        // Reads until the client ends the stream or the step times out; bytes that arrive
        // meanwhile are still added to Received().
        ReadBytes(peer, INT_MAX, ended);
        if (!ended)
            Fail(QStringLiteral("the client did not close"));
        return ended;
    }
    // Reached only for a step kind the switch does not handle.
    return false;
}

QByteArray ScriptedServer::ReadBytes(PeerConnection& peer, int count, bool& ended)
{
    QByteArray data;
    QDeadlineTimer deadline(StepTimeoutMs);
    while (!stop_ && !deadline.hasExpired()) {
        // A negative count means "up to CRLF"; reading one byte at a time then leaves anything
        // after the line unread, for the next step.
        if (count < 0 ? data.endsWith("\r\n") : data.size() >= count)
            break;
        const PeerConnection::Chunk chunk = peer.ReadSome(count < 0 ? 1 : count - int(data.size()), StepSliceMs);
        data += chunk.data;
        {
            // Received() is read from the test thread, so every chunk is appended under the mutex.
            std::lock_guard lock(mutex_);
            received_ += chunk.data;
        }
        if (chunk.ended) {
            ended = true;
            break;
        }
    }
    return data;
}
