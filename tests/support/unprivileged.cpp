// The child runs of tests that need an unprivileged user, and the privileges dropped in them.
#include "support/unprivileged.h"

#include "support/child_test_run.h"
#include "support/required.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>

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
    // The child's own run folder lies in a folder of its user inside this run's folder, which
    // others may read: the shell lists the folders above the ones a test works in.
    static int children = 0;
    const QString home = testRunFolder() + QStringLiteral("/unprivileged-%1").arg(++children);
    ASSERT_TRUE(QDir().mkpath(home));
    ASSERT_EQ(::chown(QFile::encodeName(home).constData(), user->pw_uid, user->pw_gid), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(testRunFolder()).constData(), 0755), 0);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(ChildVariable), QStringLiteral("1"));
    environment.insert(QStringLiteral("TMPDIR"), home);
    environment.insert(QStringLiteral("HOME"), home);
    RunCurrentTestInChild(environment, {}, QStringLiteral("as ") + QString::fromLatin1(User));
    QDir(home).removeRecursively();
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
