// Loading and highlighting a generated 20 MB web page: LoadFromFile into an offscreen editor
// with the "Web Documents" parser, which colours the whole text once it is in, beside
// kate-syntax-highlighter colouring the same file as HTML into /dev/null (when it is installed).
// Each is run Rounds times, ours and the peer's in turn, each in a process of its own started for
// it, as the peer is; the medians of the wall times, their ratio, our peak resident memory, and
// the load average before and after. Beside ours, apart and in a process of its own, the same load
// into an editor without a parser: what building the text store takes of it.
//   build/bench_page_highlight [size in MB] [rounds]
#include "editor/document/text_store.h"
#include "editor/language/sm_settings.h"
#include "editor/syntax_memo.h"
#include "highlighter/language_parsers.h"
#include "highlighter/syntax_memo_parser.h"
#include "platform/rtl/object.h"
#include "web_page.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <vector>

namespace {

double PeakMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

double Median(std::vector<double> Times)
{
    std::sort(Times.begin(), Times.end());
    const std::size_t n = Times.size();
    return n % 2 ? Times[n / 2] : (Times[n / 2 - 1] + Times[n / 2]) / 2;
}

void PrintLoad(const char* When)
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (file.open(QIODevice::ReadOnly))
        std::printf("load average %s: %s\n", When, file.readLine().trimmed().constData());
}

// The lines of the memo that have their tokens.
int HighlightedLines(TSyntaxMemo& Memo)
{
    int lines = 0;
    for (const TLineRecord* line = Memo.TextStore().FirstLine(); line; line = line->Next)
        lines += line->Tokens != nullptr;
    return lines;
}

// One load in this process, into an editor with the "Web Documents" parser (Parser) or without
// one: prints the milliseconds it took, then what it made of the page and the peak resident memory
// of the process.
int LoadOnce(const QString& File, bool Parser)
{
    TComponent owner;
    const std::vector<TSyntaxMemoParser*> parsers = CreateLanguageParsers(&owner);
    const double before = PeakMiB();
    TSyntaxMemo memo;
    if (Parser)
        memo.SetParser(1, parsers.front());
    QElapsedTimer timer;
    timer.start();
    memo.LoadFromFile(File);
    std::printf("%.3f\n", double(timer.nsecsElapsed()) / 1e6);
    if (Parser) {
        std::printf("ours: %d characters, %d lines, %d of them highlighted by \"%s\", in %d parts; peak %.0f MiB "
                    "(goal <= 140; %.0f MiB before loading)\n",
                    memo.TextLength(), memo.LineCount(), HighlightedLines(memo),
                    qPrintable(parsers.front()->Settings().Name), memo.LastHighlightParts(), PeakMiB(), before);
    } else {
        std::printf("the text store alone: %d lines; peak %.0f MiB (%.0f MiB before loading)\n", memo.LineCount(),
                    PeakMiB(), before);
    }
    return 0;
}

// The wall time of a program run with its output to the null device, or with Output its output.
double Run(const QString& Program, const QStringList& Arguments, QByteArray* Output = nullptr)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    if (!Output)
        process.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(Program, Arguments);
    process.waitForFinished(-1);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    if (Output)
        *Output = process.readAllStandardOutput();
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qt(argc, argv);
    if (argc > 2 && (qstrcmp(argv[1], "--load") == 0 || qstrcmp(argv[1], "--plain") == 0))
        return LoadOnce(QString::fromLocal8Bit(argv[2]), qstrcmp(argv[1], "--load") == 0);
    const std::size_t megabytes = argc > 1 ? std::size_t(std::atoi(argv[1])) : 20;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    PrintLoad("before");
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("page.html"));
    {
        const std::string page = TPageWriter().Page(megabytes * 1000 * 1000);
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        out.write(page.data(), qint64(page.size()));
    }
    const QString peer = QStandardPaths::findExecutable(QStringLiteral("kate-syntax-highlighter"));
    std::vector<double> ours;
    std::vector<double> store;
    std::vector<double> theirs;
    // Our time is the load's own, taken in the child, without starting the process.
    const auto load = [&file](const char* Mode, std::vector<double>& Times, bool Report) {
        QByteArray report;
        Run(QCoreApplication::applicationFilePath(), {QString::fromLatin1(Mode), file}, &report);
        const qsizetype firstLine = report.indexOf('\n');
        Times.push_back(report.left(firstLine).toDouble());
        if (Report)
            std::printf("%s", report.mid(firstLine + 1).constData());
    };
    for (int round = 0; round < rounds; ++round) {
        load("--load", ours, round == 0);
        load("--plain", store, round == 0);
        if (!peer.isEmpty()) {
            theirs.push_back(Run(peer, {QStringLiteral("--syntax"), QStringLiteral("HTML"),
                                        QStringLiteral("--output-format"), QStringLiteral("html"), file}));
        }
    }
    std::printf("load and highlight, median of %d: ours %.1f ms", rounds, Median(ours));
    if (peer.isEmpty())
        std::printf("; kate-syntax-highlighter: not installed\n");
    else
        std::printf("  kate-syntax-highlighter %.1f ms  ratio %.2f (goal <= 0.2)\n", Median(theirs),
                    Median(ours) / Median(theirs));
    std::printf("  the text store alone (the same load without a parser) %.1f ms\n", Median(store));
    PrintLoad("after");
    return 0;
}
