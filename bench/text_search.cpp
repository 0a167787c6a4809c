// Find and replace in the editor beside GNU grep and sed, on one generated 20 MB HTML file of
// HTML highlighted by the "Web Documents" parser: counting a rare and a common word (plain, without case,
// whole words) beside "grep -c -F -i -w", counting two regular expressions beside "grep -c -E",
// and replacing every "<td>" with "<TD>" as one undo step beside "sed", with its highlighting (the
// changed lines are read on several threads, and what is left in idle time, timed apart and
// together), with one undo and one redo after it, the same replacement in an editor without a
// parser, and highlighting the whole page again (on several threads, as loading does).
// Each is run Rounds times, ours and the peer's in turn; the medians of the wall times are
// reported with our time over the peer's, and the load average before and after.
//   build/bench_text_search [size in MB] [rounds]
#include "editor/custom_syntax_memo.h"
#include "editor/language/sm_settings.h"
#include "editor/search/memo_search.h"
#include "highlighter/language_parsers.h"
#include "highlighter/syntax_memo_parser.h"
#include "platform/rtl/object.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

namespace {

// Rows of a table with links, pictures and text; "quagga" is rare, "the" common.
std::string HtmlDocument(std::size_t Size)
{
    static const char* const words[] = {"the", "site", "files", "upload", "server", "page", "the", "list",
                                        "editor", "folder", "the", "transfer"};
    std::mt19937 random(7);
    std::string text = "<html><body><table>\r\n";
    while (text.size() < Size) {
        text += "<tr><td>";
        for (int i = 0; i < 8; ++i) {
            text += words[random() % 12];
            text += ' ';
        }
        if (random() % 3000 == 0)
            text += "quagga ";
        text += "</td><td><a href=\"/pages/p" + std::to_string(random() % 10000) + ".html\">link</a></td>";
        if (random() % 4 == 0)
            text += "<td><img src=\"i" + std::to_string(random() % 100) + ".gif\" alt=\"x\"></td>";
        text += "</tr>\r\n";
    }
    return text + "</table></body></html>\r\n";
}

double Milliseconds(const QElapsedTimer& Timer)
{
    return double(Timer.nsecsElapsed()) / 1e6;
}

// Runs a peer; returns its wall time and (through Output) what it wrote. GNU grep stops at the
// first match when its output is the null device, so a counting grep must give its output back.
double RunPeer(const QString& Program, const QStringList& Arguments, QByteArray* Output = nullptr)
{
    QProcess process;
    QElapsedTimer timer;
    timer.start();
    if (!Output)
        process.setStandardOutputFile(QProcess::nullDevice());
    process.start(Program, Arguments);
    process.waitForFinished(-1);
    const double ms = Milliseconds(timer);
    if (Output)
        *Output = process.readAllStandardOutput().trimmed();
    return ms;
}

double Median(std::vector<double> Times)
{
    std::sort(Times.begin(), Times.end());
    const std::size_t n = Times.size();
    return n % 2 ? Times[n / 2] : (Times[n / 2 - 1] + Times[n / 2]) / 2;
}

void Report(const char* What, const std::vector<double>& Ours, const std::vector<double>& Peer,
            const char* PeerName, double Goal)
{
    const double ours = Median(Ours);
    const double peer = Median(Peer);
    std::printf("%-38s ours %9.1f ms  %-5s %9.1f ms  ratio %5.2f (goal <= %g)\n", What, ours, PeerName, peer,
                ours / peer, Goal);
}

void PrintLoad(const char* When)
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (file.open(QIODevice::ReadOnly))
        std::printf("load average %s: %s\n", When, file.readLine().trimmed().constData());
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qt(argc, argv);
    const std::size_t megabytes = argc > 1 ? std::size_t(std::atoi(argv[1])) : 20;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    PrintLoad("before");
    const std::string document = HtmlDocument(megabytes * 1000 * 1000);
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("page.html"));
    {
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        out.write(document.data(), qint64(document.size()));
    }
    TComponent owner;
    const std::vector<TSyntaxMemoParser*> parsers = CreateLanguageParsers(&owner);
    TCustomSyntaxMemo memo;
    memo.SetParser(1, parsers.front());
    QElapsedTimer loading;
    loading.start();
    memo.SetText(document);
    const double load = Milliseconds(loading);
    TMemoSearch& search = memo.Search();
    std::printf("document: %d characters, %d lines, loaded and highlighted by \"%s\" in %.1f ms; %d rounds\n",
                memo.TextLength(), memo.LineCount(), qPrintable(parsers.front()->Settings().Name), load, rounds);

    const auto count = [&](unsigned Options, const std::string& Find, int& Found) {
        Found = 0;
        QElapsedTimer timer;
        timer.start();
        search.ForEachMatch(memo.TextLength(), 0, Options, Find, [&](int, int) { ++Found; });
        return Milliseconds(timer);
    };
    // Ours and the peer's in turn, Rounds times.
    const auto compare = [&](const char* What, unsigned Options, const std::string& Ours, const QStringList& Grep,
                             double Goal) {
        std::vector<double> ours;
        std::vector<double> grep;
        int found = 0;
        QByteArray lines;
        for (int round = 0; round < rounds; ++round) {
            ours.push_back(count(Options, Ours, found));
            grep.push_back(RunPeer("grep", Grep + QStringList{file}, &lines));
        }
        std::printf("  %s: %d matches (grep: %s lines)\n", What, found, lines.constData());
        Report(What, ours, grep, "grep", Goal);
    };
    for (const char* word : {"quagga", "the"})
        compare(word, foWholeWord, word, {"-c", "-F", "-i", "-w", word}, 1);
    const std::pair<const char*, const char*> expressions[] = {{"<img[^>]*>", "<img[^>]*>"},
                                                               {"href=\\\"[^\"]*\\\"", "href=\"[^\"]*\""}};
    for (const auto& [ours, theirs] : expressions)
        compare(theirs, foRegularExpression, ours, {"-c", "-E", theirs}, 5);

    // Each round replaces, undoes, redoes and undoes again, so that the next finds the text as it was.
    std::vector<double> replace;
    std::vector<double> idle;
    std::vector<double> replaceAndIdle;
    std::vector<double> sed;
    std::vector<double> undo;
    std::vector<double> redo;
    int replaced = 0;
    QElapsedTimer timer;
    for (int round = 0; round < rounds; ++round) {
        timer.start();
        replaced = memo.ReplaceAll(memo.TextLength(), 0, foMatchCase, "<TD>", "<td>");
        replace.push_back(Milliseconds(timer));
        timer.start();
        memo.FinishHighlighting();
        idle.push_back(Milliseconds(timer));
        replaceAndIdle.push_back(replace.back() + idle.back());
        sed.push_back(RunPeer("sed", {"s/<td>/<TD>/g", file}, nullptr));
        timer.start();
        memo.Undo();
        undo.push_back(Milliseconds(timer));
        timer.start();
        memo.Redo();
        redo.push_back(Milliseconds(timer));
        memo.Undo();
    }
    // The same edits in an editor without a parser: what the replacement costs without
    // highlighting the changed lines again.
    std::vector<double> plain;
    {
        TCustomSyntaxMemo unhighlighted;
        unhighlighted.SetText(document);
        for (int round = 0; round < rounds; ++round) {
            timer.start();
            unhighlighted.ReplaceAll(unhighlighted.TextLength(), 0, foMatchCase, "<TD>", "<td>");
            plain.push_back(Milliseconds(timer));
            unhighlighted.Undo();
        }
    }
    // What highlighting every line once costs: a replacement on nearly every line has to
    // highlight them all again.
    std::vector<double> highlight;
    for (int round = 0; round < rounds; ++round) {
        memo.TextStore().ClearHighlighting();
        timer.start();
        memo.HighlightAll();
        highlight.push_back(Milliseconds(timer));
    }
    std::printf("  <td>: %d replaced, %d processors\n", replaced, QThread::idealThreadCount());
    Report("replace <td> with <TD>, highlighted", replaceAndIdle, sed, "sed", 1.5);
    std::printf("  of which the call %.1f ms and the rest of its highlighting, in idle time, %.1f ms\n",
                Median(replace), Median(idle));
    Report("  the same without a parser", plain, sed, "sed", 1.5);
    Report("  highlighting all", highlight, sed, "sed", 1.5);
    std::printf("undo %.1f ms, redo %.1f ms (goal: no slower than the replacement, %.1f ms)\n", Median(undo),
                Median(redo), Median(replace));
    PrintLoad("after");
    return 0;
}
