// The child runs of tests that need an unprivileged user, and the privileges dropped in them.
#include "support/unprivileged.h"

#include "support/required.h"
#include "support/test_env.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <cstdio>
#include <cstdlib>
#include <grp.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* const User = "nobody";
// Set in the child's environment: drop the privileges at start.
const char* const ChildVariable = "HFTP_UNPRIVILEGED_CHILD";

// Runs the current test in a child as User and records its outcome on the current test.
void RunInChild()
{
    const passwd* user = getpwnam(User);
    HFTP_NEED(user != nullptr, "the user \"nobody\" to run the test as");
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString name = QString::fromUtf8(test->test_suite_name()) + QLatin1Char('.') + QString::fromUtf8(test->name());

    // The child's own run folder lies in a folder of its user inside this run's folder, which
    // others may read: the shell lists the folders above the ones a test works in.
    static int children = 0;
    const QString home = testRunFolder() + QStringLiteral("/unprivileged-%1").arg(++children);
    ASSERT_TRUE(QDir().mkpath(home));
    ASSERT_EQ(::chown(QFile::encodeName(home).constData(), user->pw_uid, user->pw_gid), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(testRunFolder()).constData(), 0755), 0);

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(ChildVariable), QStringLiteral("1"));
    environment.insert(QStringLiteral("TMPDIR"), home);
    environment.insert(QStringLiteral("HOME"), home);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=" + name, "--gtest_color=no"});
    const bool ended = child.waitForFinished(240000);
    if (!ended)
        child.kill();
    const std::string output = QString::fromLocal8Bit(child.readAll()).toStdString();
    QDir(home).removeRecursively();

    const bool passed = output.find("[  PASSED  ] 1 test.") != std::string::npos;
    if (ended && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0 && passed)
        return;
    if (ended && output.find("[  SKIPPED ] 1 test") != std::string::npos)
        GTEST_SKIP() << "skipped as " << User << ":\n" << output;
    ADD_FAILURE() << "the test failed as " << User << (ended ? "" : " (killed after 240 s)") << ":\n" << output;
}

} // namespace

bool RanUnprivilegedInChild()
{
    if (::geteuid() != 0)
        return false;
    RunInChild();
    return true;
}

void DropPrivilegesInChild()
{
    if (!std::getenv(ChildVariable) || ::geteuid() != 0)
        return;
    const passwd* user = getpwnam(User);
    if (!user || ::setgroups(0, nullptr) != 0 || ::setgid(user->pw_gid) != 0 || ::setuid(user->pw_uid) != 0) {
        std::perror("dropping the privileges of the test");
        std::exit(3);
    }
    // A process whose user changed may not trace itself or read its own /proc files, which the
    // sanitizer build's leak check does at exit.
    ::prctl(PR_SET_DUMPABLE, 1);
}
