// PyFtpServer.
#include "support/ftp_server_fixture.h"

#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {
QString& PyFtpStartError()
{
    static QString error;
    return error;
}
} // namespace

// The lambda runs once, on the first call. A failed start gives null to every later call, and its
// reason is kept for StartError.
PyFtpServer* PyFtpServer::Instance()
{
    static PyFtpServer* server = [] {
        auto* started = new PyFtpServer;
        if (started->Start()) {
            StopAtApplicationEnd(&started->process_);
            return started;
        }
        PyFtpStartError() = started->process_.Error();
        delete started;
        return static_cast<PyFtpServer*>(nullptr);
    }();
    return server;
}

QString PyFtpServer::StartError()
{
    return PyFtpStartError();
}

bool PyFtpServer::Start()
{
    if (!process_.Start(QStringLiteral("/usr/bin/python3"),
                        {QStringLiteral(HFTP_SOURCE_DIR "/tests/support/ftp_server.py")}))
        return false;
    // The script announces its port as "port N", and mid(5) drops "port ". So "port 2121" gives
    // 2121, while a line with no number gives 0 and a failed start.
    const QString line = process_.ReadLineStartingWith(QStringLiteral("port "));
    port_ = line.mid(5).toInt();
    return port_ > 0;
}

// One command line gets one answer line. Any answer but "ok" records a non-fatal test failure
// naming the command and gives false.
bool PyFtpServer::Command(const QString& line)
{
    process_.WriteLine(line);
    const QString answer = process_.ReadLineStartingWith(QString());
    EXPECT_EQ(answer, "ok") << line.toStdString();
    return answer == QLatin1String("ok");
}

FtpAccount PyFtpServer::AddUser()
{
    // users_ numbers the name, password and home, so the third call gives user3, secret3 and
    // ftp-home-3 in the run folder.
    ++users_;
    FtpAccount account{QStringLiteral("user%1").arg(users_), QStringLiteral("secret%1").arg(users_),
                       testRunFolder() + QStringLiteral("/ftp-home-%1").arg(users_)};
    QDir().mkpath(account.home);
    // The home folder exists before the server hears of it.
    Command(QStringLiteral("user %1 %2 %3").arg(account.user, account.password, account.home));
    return account;
}

void PyFtpServer::MakeReadOnly(const FtpAccount& Account)
{
    Command(QStringLiteral("rights %1 elr").arg(Account.user));
}

void PyFtpServer::DenyModeChanges(const FtpAccount& Account)
{
    Command(QStringLiteral("rights %1 elradfmwT").arg(Account.user));
}

void PyFtpServer::ThrottleUploads(const FtpAccount& Account, int BytesPerSecond)
{
    Command(QStringLiteral("throttle %1 %2").arg(Account.user).arg(BytesPerSecond));
}

void PyFtpServer::ThrottleDownloads(const FtpAccount& Account, int BytesPerSecond)
{
    Command(QStringLiteral("throttle-downloads %1 %2").arg(Account.user).arg(BytesPerSecond));
}

void PyFtpServer::CutDownloads(const FtpAccount& Account, int Percent)
{
    Command(QStringLiteral("cuts %1 %2").arg(Account.user).arg(Percent));
}

void PyFtpServer::SetBanner(const QString& banner)
{
    Command(QStringLiteral("banner ") + banner);
}

void PyFtpServer::SetListing(const QString& Folder, const QStringList& Lines)
{
    // A new file per call, canned-listing-1, -2 and so on, so a listing set earlier is not
    // overwritten.
    static int listings = 0;
    const QString file = testRunFolder() + QStringLiteral("/canned-listing-%1").arg(++listings);
    QFile listing(file);
    // ASSERT_TRUE returns from this function on failure, so no command names a file that was not
    // written.
    ASSERT_TRUE(listing.open(QIODevice::WriteOnly)) << file.toStdString();
    for (const QString& line : Lines)
        listing.write(line.toUtf8() + "\r\n");
    listing.close();
    Command(QStringLiteral("listing %1 %2").arg(Folder, file));
}
