// The child runs of tests.
#include "support/child_test_run.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>

#include <string>

// The child gets a filter naming only this test, as "Suite.Name", and no colour codes, so the
// summary lines searched below appear as plain text.
void RunCurrentTestInChild(const QProcessEnvironment& Environment, const QStringList& Launcher, const QString& Who)
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString name = QString::fromUtf8(test->test_suite_name()) + QLatin1Char('.') + QString::fromUtf8(test->name());
    const QStringList arguments{"--gtest_filter=" + name, QStringLiteral("--gtest_color=no")};

    QProcess child;
    child.setProcessEnvironment(Environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    if (Launcher.isEmpty())
        child.start(QCoreApplication::applicationFilePath(), arguments);
    else
        child.start(Launcher.first(), Launcher.mid(1) + QStringList{QCoreApplication::applicationFilePath()} + arguments);
    // After 240 s the child is killed, and whatever it wrote is still read and shown in the
    // failure.
    const bool ended = child.waitForFinished(240000);
    if (!ended)
        child.kill();
    const std::string output = QString::fromLocal8Bit(child.readAll()).toStdString();
    const std::string who = Who.toStdString();

    // Passing needs four things: the child ended, exited normally, returned 0, and gtest reported
    // one passed test. So a filter that matched nothing counts as a failure.
    const bool passed = output.find("[  PASSED  ] 1 test.") != std::string::npos;
    if (ended && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0 && passed)
        return;
    // GTEST_SKIP returns from this function, so a skipped child never reaches ADD_FAILURE.
    if (ended && output.find("[  SKIPPED ] 1 test") != std::string::npos)
        GTEST_SKIP() << "skipped " << who << ":\n" << output;
    ADD_FAILURE() << "the test failed " << who << (ended ? "" : " (killed after 240 s)") << ":\n" << output;
}
