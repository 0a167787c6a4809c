// Zip benchmark: a generated tree (1,000 files, 200 MiB, half compressible text, half random
// bytes) packed by the zip control, side by side in one run with Info-ZIP's `zip -r -q` and
// `/usr/bin/python3 -m zipfile -c`. The packers run in turn five times over, each into a fresh
// archive; the median wall time of each counts, with the processor time (user and system) of that
// run: the whole process's for the peers, this process's during the call for the zip control. For
// the zip control it also prints the GUI thread's longest stall while packing (median and worst of
// the runs): the longest gap between the ticks of a 1 ms timer running through the call, with the
// part of it the thread ran and the part it waited for a processor, beside the same timer's longest
// gap on an idle second. The load average is printed before and after.
//
// Usage: bench_zip_archive [MiB]   (default 200)
#include "platform/threads/thread.h"
#include "platform/zip/zip_control.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <sys/resource.h>
#include <vector>

namespace {

constexpr int FileCount = 1000;

// Text of common words in a random order: deflate brings it to about a third.
QByteArray TextBytes(std::mt19937_64& random, qint64 size)
{
    static const char* const words[] = {"the ",   "folder ", "server ", "transfer ", "of ",     "listing ",
                                        "file ",  "remote ", "local ",  "archive ",  "and ",    "queue ",
                                        "name\n", "size ",   "date ",   "session ",  "reply\n", "to "};
    QByteArray text;
    text.reserve(size + 16);
    while (text.size() < size)
        text += words[random() % (sizeof words / sizeof *words)];
    text.truncate(size);
    return text;
}

QByteArray RandomBytes(std::mt19937_64& random, qint64 size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qint64 i = 0; i + 8 <= size; i += 8) {
        const quint64 word = random();
        std::memcpy(bytes.data() + i, &word, 8);
    }
    return bytes;
}

// The tree below root: ten folders of a hundred files each, even files text, odd files random.
void MakeTree(const QString& root, qint64 totalBytes)
{
    std::mt19937_64 random(42);
    const qint64 fileSize = totalBytes / FileCount;
    for (int i = 0; i < FileCount; ++i) {
        const QString folder = QString("%1/part%2").arg(root).arg(i / 100);
        QDir().mkpath(folder);
        QFile file(QString("%1/file%2.%3").arg(folder).arg(i).arg(i % 2 ? "bin" : "txt"));
        if (!file.open(QIODevice::WriteOnly))
            std::exit(2);
        file.write(i % 2 ? RandomBytes(random, fileSize) : TextBytes(random, fileSize));
    }
}

struct Run {
    double seconds = 0;
    double userSeconds = 0;
    double systemSeconds = 0;
    double stallMs = 0;
    double stallRunningMs = 0; // of the longest stall, the GUI thread running
    double stallWaitingMs = 0; // and waiting for a processor
};

struct Figures {
    Run median;
    double worstStallMs = 0;
    qint64 size = 0;
};

double Seconds(const timeval& time)
{
    return double(time.tv_sec) + double(time.tv_usec) / 1e6;
}

// The processor time of this process (Who RUSAGE_SELF) or of its children waited for.
std::pair<double, double> ProcessorSeconds(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    return {Seconds(usage.ru_utime), Seconds(usage.ru_stime)};
}

Run RunProcess(const QString& program, const QStringList& args, const QString& folder)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    const auto [user, system] = ProcessorSeconds(RUSAGE_CHILDREN);
    QElapsedTimer clock;
    clock.start();
    process.start(program, args);
    if (!process.waitForFinished(-1) || process.exitCode() != 0) {
        std::fprintf(stderr, "%s failed\n", qPrintable(program));
        std::exit(1);
    }
    Run run;
    run.seconds = clock.nsecsElapsed() / 1e9;
    const auto [userAfter, systemAfter] = ProcessorSeconds(RUSAGE_CHILDREN);
    run.userSeconds = userAfter - user;
    run.systemSeconds = systemAfter - system;
    return run;
}

using Packer = std::function<Run(const QString& archive)>;

// Runs the packers in turn, Rounds times over (so a change in the machine's load touches them
// alike); for each, the run of the median wall time counts.
std::vector<Figures> Medians(const std::vector<Packer>& packers, const QString& archive)
{
    constexpr int Rounds = 5;
    std::vector<std::vector<Run>> runs(packers.size());
    std::vector<Figures> figures(packers.size());
    for (int round = 0; round < Rounds; ++round) {
        for (size_t i = 0; i < packers.size(); ++i) {
            QFile::remove(archive);
            runs[i].push_back(packers[i](archive));
            figures[i].size = QFileInfo(archive).size();
            figures[i].worstStallMs = std::max(figures[i].worstStallMs, runs[i].back().stallMs);
        }
    }
    QFile::remove(archive);
    for (size_t i = 0; i < packers.size(); ++i) {
        std::sort(runs[i].begin(), runs[i].end(), [](const Run& a, const Run& b) { return a.seconds < b.seconds; });
        figures[i].median = runs[i][runs[i].size() / 2];
        std::vector<Run> byStall = runs[i];
        std::sort(byStall.begin(), byStall.end(), [](const Run& a, const Run& b) { return a.stallMs < b.stallMs; });
        const Run& medianStall = byStall[byStall.size() / 2];
        figures[i].median.stallMs = medianStall.stallMs;
        figures[i].median.stallRunningMs = medianStall.stallRunningMs;
        figures[i].median.stallWaitingMs = medianStall.stallWaitingMs;
    }
    return figures;
}

// The GUI thread's time on a processor and waiting for one, in ns, as the scheduler counts them.
std::pair<qint64, qint64> ThreadSchedule()
{
    QFile file("/proc/thread-self/schedstat");
    if (!file.open(QIODevice::ReadOnly))
        return {0, 0};
    const QList<QByteArray> fields = file.readAll().split(' ');
    return {fields.value(0).toLongLong(), fields.value(1).toLongLong()};
}

// The longest gap between the ticks of a 1 ms timer on the GUI thread while it lives, and how much
// of it the thread spent running and waiting for a processor (the rest it slept or was blocked).
class StallMeter {
public:
    StallMeter()
    {
        ticker_.setInterval(1);
        QObject::connect(&ticker_, &QTimer::timeout, [this] { Tick(); });
        ticker_.start();
        sinceTick_.start();
        last_ = ThreadSchedule();
    }
    double LongestMs()
    {
        Tick();
        return longest_ / 1e6;
    }
    double LongestRunningMs() const { return longestRunning_ / 1e6; }
    double LongestWaitingMs() const { return longestWaiting_ / 1e6; }

private:
    void Tick()
    {
        const std::pair<qint64, qint64> now = ThreadSchedule();
        if (const qint64 gap = sinceTick_.nsecsElapsed(); gap > longest_) {
            longest_ = gap;
            longestRunning_ = now.first - last_.first;
            longestWaiting_ = now.second - last_.second;
        }
        last_ = now;
        sinceTick_.restart();
    }

    QTimer ticker_;
    QElapsedTimer sinceTick_;
    std::pair<qint64, qint64> last_;
    qint64 longest_ = 0;
    qint64 longestRunning_ = 0;
    qint64 longestWaiting_ = 0;
};

// The same timer over an idle second: what the machine's load alone costs.
double IdleStallMs()
{
    StallMeter meter;
    QEventLoop loop;
    QTimer::singleShot(1000, &loop, &QEventLoop::quit);
    loop.exec();
    return meter.LongestMs();
}

Run PackWithControl(const QString& tree, const QString& archive)
{
    TZipControl zip;
    zip.ZipFilename = archive;
    zip.BasePath = tree;
    zip.FilesToProcess = "*.*";
    zip.ProcessSubfolders = true;
    zip.PreservePaths = true;
    zip.UseTempFile = true;

    StallMeter meter;
    const auto [user, system] = ProcessorSeconds(RUSAGE_SELF);
    QElapsedTimer clock;
    clock.start();
    const int result = zip.Zip();
    Run run;
    run.seconds = clock.nsecsElapsed() / 1e9;
    run.stallMs = meter.LongestMs();
    run.stallRunningMs = meter.LongestRunningMs();
    run.stallWaitingMs = meter.LongestWaitingMs();
    const auto [userAfter, systemAfter] = ProcessorSeconds(RUSAGE_SELF);
    run.userSeconds = userAfter - user;
    run.systemSeconds = systemAfter - system;
    if (result != 0) {
        std::fprintf(stderr, "Zip: %d %s\n", result, qPrintable(zip.ErrorDescription(0, result)));
        std::exit(1);
    }
    return run;
}

QString LoadAverage()
{
    QFile file("/proc/loadavg");
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).section(' ', 0, 2) : QString("?");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    initThreads();
    const qint64 mib = argc > 1 ? std::atoll(argv[1]) : 200;

    QTemporaryDir work;
    const QString tree = work.path() + "/tree";
    MakeTree(tree, mib * 1024 * 1024);
    std::printf("tree: %d files, %lld MiB (half text, half random bytes)\n", FileCount, mib);

    const QString archive = work.path() + "/out.zip";
    std::printf("load average before: %s\n", qPrintable(LoadAverage()));
    const std::vector<Figures> figures =
        Medians({[&](const QString& a) { return PackWithControl(tree, a); },
                 [&](const QString& a) { return RunProcess("zip", {"-r", "-q", a, "."}, tree); },
                 [&](const QString& a) {
                     return RunProcess("/usr/bin/python3", {"-m", "zipfile", "-c", a, "."}, tree);
                 }},
                archive);
    std::printf("load average after:  %s\n", qPrintable(LoadAverage()));
    const Figures& ours = figures[0];
    const Figures& zip = figures[1];
    const Figures& python = figures[2];

    std::printf("%-24s %8s %8s %8s %12s %9s %9s\n", "packer (median of 5)", "wall s", "user s", "sys s", "bytes",
                "zip/this", "size/zip");
    const auto row = [&](const char* name, const Figures& f) {
        std::printf("%-24s %8.3f %8.3f %8.3f %12lld %9.2f %9.3f\n", name, f.median.seconds, f.median.userSeconds,
                    f.median.systemSeconds, f.size, zip.median.seconds / f.median.seconds,
                    double(f.size) / double(zip.size));
    };
    row("TZipControl", ours);
    row("zip -r -q", zip);
    row("python3 -m zipfile -c", python);
    std::printf("ratio (zip -r's time / the zip control's): %.2fx\n", zip.median.seconds / ours.median.seconds);
    std::printf("GUI thread's longest stall while packing: median %.1f ms (in it running %.1f ms, waiting for a "
                "processor %.1f ms), worst %.1f ms; idle, the same timer: %.1f ms\n",
                ours.median.stallMs, ours.median.stallRunningMs, ours.median.stallWaitingMs, ours.worstStallMs,
                IdleStallMs());
    std::printf("goal: ratio at least 1.5, stall under 8 ms, size within 5%% of zip's\n");
    return 0;
}
