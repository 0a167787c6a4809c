// SplitHostAndPort.
#include "dialogs/wizard/host_and_port.h"

namespace {

// The text must be at most five ASCII digits, so toInt cannot overflow, and the value must be 1 to
// 65535. "0" and "65536" fail; "02121" passes.
bool IsPortNumber(const QString& Text)
{
    if (Text.isEmpty() || Text.size() > 5)
        return false;
    for (const QChar c : Text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    const int port = Text.toInt();
    return port >= 1 && port <= 65535;
}

} // namespace

THostAndPort SplitHostAndPort(const QString& Typed)
{
    const QString text = Typed.trimmed();
    const qsizetype colon = text.lastIndexOf(QLatin1Char(':'));
    // colon <= 0 covers both "no colon" and "a colon first", so ":21" stays whole as the host.
    if (colon <= 0 || !IsPortNumber(text.mid(colon + 1)))
        return {text, {}};
    QString host = text.left(colon);
    // "[2001:db8::1]:2121" gives the host "2001:db8::1" and the port "2121".
    if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']')))
        host = host.mid(1, host.size() - 2);
    else if (host.contains(QLatin1Char(':'))) // an IPv6 address without brackets: its last group is no port
        return {text, {}};
    // "[]:21" leaves an empty host, so the whole text is returned as the host with no port.
    if (host.isEmpty())
        return {text, {}};
    return {host, text.mid(colon + 1)};
}
