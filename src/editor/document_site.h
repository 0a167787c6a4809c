// TDocumentSite: the server a server document came from: the name of its server profile, and the
// host, port and user of the session that opened it.
#pragma once

#include <QString>

struct TDocumentSite {
    QString Name;
    QString Host;
    QString Port;
    QString User;

    // The same account on the same server, whatever the profiles are called.
    bool SameServer(const TDocumentSite& Other) const
    {
        return Host.compare(Other.Host, Qt::CaseInsensitive) == 0 && Port == Other.Port && User == Other.User;
    }
    // "Name (user@host)", the port after the host when it is not 21.
    QString Description() const
    {
        const QString port = Port.isEmpty() || Port == QLatin1String("21") ? QString() : QLatin1Char(':') + Port;
        return QStringLiteral("%1 (%2@%3%4)").arg(Name, User, Host, port);
    }
};
