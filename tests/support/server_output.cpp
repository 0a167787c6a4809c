// The registry of server outputs and the test listener that prints them after a failed test.
#include "support/server_output.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>

namespace {

struct Source {
    QString name;
    std::function<QByteArray()> read;
    qsizetype mark = 0; // the size of the output when the running test started
};

std::map<const void*, Source>& Sources()
{
    static std::map<const void*, Source> sources;
    return sources;
}

// The last part of a long output is the one that tells what went wrong.
constexpr qsizetype MaxPrinted = 20000;

class FailurePrinter : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override
    {
        for (auto& [key, source] : Sources())
            source.mark = source.read().size();
    }
    void OnTestEnd(const ::testing::TestInfo& Test) override
    {
        if (!Test.result()->Failed())
            return;
        for (auto& [key, source] : Sources()) {
            QByteArray output = source.read().mid(source.mark);
            if (output.isEmpty())
                continue;
            if (output.size() > MaxPrinted)
                output = "[...]" + output.right(MaxPrinted);
            std::printf("--- what %s wrote during the test:\n%s%s--- end of %s\n", qPrintable(source.name),
                        output.constData(), output.endsWith('\n') ? "" : "\n", qPrintable(source.name));
        }
        std::fflush(stdout);
    }
};

} // namespace

void ServerOutput::Add(const void* Source, const QString& Name, std::function<QByteArray()> Read)
{
    Sources()[Source] = {Name, std::move(Read), 0};
}

void ServerOutput::Remove(const void* Source)
{
    Sources().erase(Source);
}

void ServerOutput::PrintForFailedTests()
{
    ::testing::UnitTest::GetInstance()->listeners().Append(new FailurePrinter);
}
