// Shell list benchmark: a TPTShellList in report view over a generated folder of 100,000 files
// (mixed name lengths, sizes and times): the first visit of the folder (a fresh process whose list
// shows the desktop, then goes to the folder: until its rows are painted) and the fill of the
// folder shown again, each five times, in turn with `ls -l` on the same folder (the medians and
// their ratios count); sorted by name, size and modified; refreshed through its folder watch after
// 1,000 files were added (the watch names them), then refreshed whole after 1,000 more; then 1,000
// files written one by one, each row brought up to date as a download does it (RefreshEntry), in
// this folder and in a folder of 100 files: the time a file must not grow with the folder. Every
// step checks the rows it should give. Beside it, on the same folder:
// `ls -l --sort=size` and `ls -lt` (wall and CPU time), and pcmanfm-qt opened on the same X server (wall time
// until its window shows and its CPU falls idle, then its resident memory; pcmanfm-qt is not
// installed by the set-up: install it by hand to compare with it).
//
// Run it on an X server with a window manager, as a person would see it:
//   xvfb-run -a -s "-screen 0 1280x1024x24" sh -c 'openbox & sleep 1; bench_shell_list [count]'
// Each of our steps reports wall time, CPU time (this process) and the peak resident memory so
// far (VmHWM); the last lines give the ratios to the peers.
#include "shell/shell_list.h"

#include "platform/platform_init.h"
#include "platform/rtl/application.h"
#include "platform/widgets/platform_widgets_init.h"
#include "shell/shell_init.h"
#include "shell/shell_list_data.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// A field of /proc/<pid>/status in kB.
long StatusKb(qint64 Pid, const char* Field)
{
    QFile file(Pid ? QStringLiteral("/proc/%1/status").arg(Pid) : QStringLiteral("/proc/self/status"));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.startsWith(Field))
            return line.mid(int(qstrlen(Field)) + 1).trimmed().split(' ').first().toLong();
    }
    return 0;
}

// utime + stime of a process, in clock ticks.
long long ProcessTicks(qint64 Pid)
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(Pid));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray stat = file.readAll();
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 12 ? fields[11].toLongLong() + fields[12].toLongLong() : -1;
}

// Files with names of 1 to 60 characters, sizes up to 100 MB (sparse) and times over ten years.
void MakeFiles(const QString& Folder, int First, int Count)
{
    std::mt19937 random(unsigned(First) + 7);
    for (int index = First; index < First + Count; ++index) {
        const int length = 1 + int(random() % 60);
        QByteArray name = QByteArray::number(index) + '-';
        while (name.size() < length + 8)
            name.append(char('a' + random() % 26));
        name.append(index % 3 ? ".txt" : ".png");
        const QByteArray path = QFile::encodeName(Folder) + '/' + name;
        const int fd = ::open(path.constData(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
        if (fd < 0)
            continue;
        if (::ftruncate(fd, off_t(random() % 100000000)) != 0) {
            // an empty file is as good
        }
        const timespec times[2] = {{1300000000 + long(random() % 315000000), 0},
                                   {1300000000 + long(random() % 315000000), 0}};
        ::futimens(fd, times);
        ::close(fd);
    }
}

struct TStep {
    const char* Name;
    double Wall;
    double Cpu;
    long PeakKb;
};

// Runs Work, then the event loop until the list's rows were painted again.
TStep Measure(const char* Name, TPTShellList& List, bool& Painted, const std::function<void()>& Work)
{
    QElapsedTimer wall;
    wall.start();
    const double cpu = CpuSeconds();
    Painted = false;
    Work();
    List.View()->viewport()->update();
    // processEvents with a time limit never waits, so the loop would spin and take the processor
    // from the work it measures; the tick wakes a waiting loop for a paint no other event reports.
    QTimer tick;
    tick.start(50);
    while (!Painted)
        QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    return {Name, double(wall.nsecsElapsed()) / 1e9, CpuSeconds() - cpu, StatusKb(0, "VmHWM:")};
}

// CPU time of the children waited for so far.
double ChildCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct TRun {
    double Wall = 0;
    double Cpu = 0;
};

TRun RunCommand(const QString& Command)
{
    QElapsedTimer wall;
    wall.start();
    const double cpu = ChildCpuSeconds();
    QProcess::execute(QStringLiteral("sh"), {QStringLiteral("-c"), Command + QStringLiteral(" > /dev/null")});
    return {double(wall.nsecsElapsed()) / 1e9, ChildCpuSeconds() - cpu};
}

double Median(std::vector<double> Values)
{
    std::sort(Values.begin(), Values.end());
    return Values[Values.size() / 2];
}

QByteArray LoadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? file.readAll().split(' ').mid(0, 3).join(' ') : QByteArray("?");
}

struct TPeer {
    double Wall = 0;
    double Cpu = 0;
    long RssKb = 0;
    long PeakKb = 0;
};

// pcmanfm-qt on Folder: until its window is there and its CPU has been idle for half a second.
TPeer RunFileManager(const QString& Folder)
{
    TPeer peer;
    QProcess manager;
    QElapsedTimer wall;
    wall.start();
    manager.start(QStringLiteral("pcmanfm-qt"), {QStringLiteral("--new-window"), Folder});
    if (!manager.waitForStarted(10000))
        return peer;
    const qint64 pid = manager.processId();
    // pcmanfm-qt ends at once when it cannot run (no session bus): no window comes then.
    const int found = QProcess::execute(QStringLiteral("timeout"),
                      {QStringLiteral("20"), QStringLiteral("xdotool"), QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                       QStringLiteral("--pid"), QString::number(pid)});
    if (found != 0) {
        manager.kill();
        manager.waitForFinished(5000);
        return peer;
    }
    long long last = -1;
    QElapsedTimer idle;
    idle.start();
    while (idle.elapsed() < 500 && wall.elapsed() < 120000) {
        QThread::msleep(50);
        const long long ticks = ProcessTicks(pid);
        if (ticks != last) {
            last = ticks;
            idle.restart();
        }
    }
    peer.Wall = double(wall.nsecsElapsed() - 500000000) / 1e9;
    peer.Cpu = double(last) / double(sysconf(_SC_CLK_TCK));
    peer.RssKb = StatusKb(pid, "VmRSS:");
    peer.PeakKb = StatusKb(pid, "VmHWM:");
    manager.terminate();
    manager.waitForFinished(5000);
    return peer;
}

// A list in report view, shown, with a spy that tells when its rows were painted.
struct TShownList {
    TPTShellList List;
    bool Painted = false;
    struct TPaintSpy : QObject {
        bool* Painted;
        bool eventFilter(QObject*, QEvent* Event) override
        {
            if (Event->type() == QEvent::Paint)
                *Painted = true;
            return false;
        }
    } Spy;
    TShownList()
    {
        List.SetOptions(List.Options() & ~ptsloDynamicRefresh);
        List.SetViewStyle(vsReport);
        List.resize(1000, 800);
        Spy.Painted = &Painted;
        List.View()->viewport()->installEventFilter(&Spy);
        List.show();
        QApplication::processEvents();
    }
};

// The first visit, in this fresh process: the list shows the desktop, then goes to Folder.
// Prints the seconds until its rows were painted and the rows.
int FirstVisit(const QString& Folder)
{
    TShownList shown;
    const TStep visit = Measure("first visit", shown.List, shown.Painted, [&] { shown.List.Folder()->SetPath(Folder); });
    std::printf("%.6f %.6f %d\n", visit.Wall, visit.Cpu, shown.List.Count());
    return 0;
}

// Writes Count files into the folder List shows, one by one, each followed by RefreshEntry as a
// download does it; the median time of one file (seconds). The window paints at most once a frame
// (its paint pacer), whatever the files: the list is painted once a frame here too, apart from the
// files' times. Ok is cleared when a file's row is missing or does not show its size.
double WriteFilesOneByOne(TPTShellList& List, const QString& Folder, int Count, bool& Ok)
{
    std::vector<double> times;
    QElapsedTimer frame;
    frame.start();
    for (int index = 0; index < Count; ++index) {
        const QString path = Folder + QStringLiteral("/written-%1.bin").arg(index);
        QElapsedTimer wall;
        wall.start();
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray(2048, 'w')) != 2048)
            Ok = false;
        file.close();
        List.RefreshEntry(path);
        times.push_back(double(wall.nsecsElapsed()) / 1e9);
        if (frame.elapsed() >= 40) {
            QApplication::processEvents();
            frame.restart();
        }
    }
    QApplication::processEvents();
    int found = 0;
    for (int row = 0; row < List.Count(); ++row) {
        TPTShListData* data = List.GetItemData(row);
        if (data && data->GetFileName().startsWith(QStringLiteral("written-")) && data->GetSizeText() == QStringLiteral("2KB"))
            ++found;
    }
    Ok = Ok && found == Count;
    return Median(times);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication qt(argc, argv);
    TApplication app;
    initPlatform();
    initPlatformWidgets();
    initShell();
    if (argc > 2 && QByteArray(argv[1]) == "--first-visit")
        return FirstVisit(QString::fromLocal8Bit(argv[2]));
    const int count = argc > 1 ? std::atoi(argv[1]) : 100000;
    bool whole = true;

    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/hftp-bench-shell-XXXXXX"));
    MakeFiles(folder.path(), 0, count);
    std::printf("folder: %d files\n", count);

    const TRun lsSize = RunCommand(QStringLiteral("ls -l --sort=size '%1'").arg(folder.path()));
    const TRun lsTime = RunCommand(QStringLiteral("ls -lt '%1'").arg(folder.path()));
    const TPeer manager = RunFileManager(folder.path());

    TShownList shown;
    TPTShellList& list = shown.List;
    bool& painted = shown.Painted;

    // The first visit (a fresh process), `ls -l` and the fill again in turn, five times over, so
    // that a change in the machine's load touches them alike.
    std::printf("load average before: %s\n", LoadAverage().constData());
    constexpr int Rounds = 5;
    std::vector<double> visits, visitCpus, fills, lists, fillCpus, listCpus;
    for (int round = 0; round < Rounds; ++round) {
        QProcess visit;
        visit.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--first-visit"), folder.path()});
        visit.waitForFinished(-1);
        const QList<QByteArray> figures = visit.readAllStandardOutput().trimmed().split(' ');
        if (figures.size() != 3 || figures[2].toInt() != count)
            whole = false;
        visits.push_back(figures.value(0).toDouble());
        visitCpus.push_back(figures.value(1).toDouble());
        const TRun peer = RunCommand(QStringLiteral("ls -l '%1'").arg(folder.path()));
        lists.push_back(peer.Wall);
        listCpus.push_back(peer.Cpu);
        const TStep fill = Measure("fill until painted", list, painted, [&] {
            if (round == 0)
                list.Folder()->SetPath(folder.path());
            else
                list.Fill();
        });
        fills.push_back(fill.Wall);
        fillCpus.push_back(fill.Cpu);
        if (list.Count() != count)
            whole = false;
    }
    std::printf("load average after the fills: %s\n", LoadAverage().constData());

    std::vector<TStep> steps;
    steps.push_back({"first visit (median)", Median(visits), Median(visitCpus), 0});
    steps.push_back({"fill again (median)", Median(fills), Median(fillCpus), StatusKb(0, "VmHWM:")});
    steps.push_back(Measure("sort by name (descending)", list, painted, [&] { list.SetSignedSortColumn(-1); }));
    steps.push_back(Measure("sort by size", list, painted, [&] { list.SetSignedSortColumn(2); }));
    steps.push_back(Measure("sort by modified", list, painted, [&] { list.SetSignedSortColumn(4); }));
    // The watch reports the names of the new files; the refresh reads those entries alone.
    list.SetChangeDelays(1, 1);
    list.HasFocus = [] { return true; };
    list.SetOptions(list.Options() | ptsloDynamicRefresh);
    MakeFiles(folder.path(), count, 1000);
    steps.push_back(Measure("watch refresh, 1,000 new files", list, painted, [&] {
        while (list.Count() < count + 1000)
            QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }));
    list.SetOptions(list.Options() & ~ptsloDynamicRefresh);
    MakeFiles(folder.path(), count + 1000, 1000);
    steps.push_back(Measure("refresh after 1,000 new files", list, painted, [&] { list.Refresh(); }));
    if (list.Count() != count + 2000)
        whole = false;
    std::printf("rows: %d\n\n", list.Count());

    // A download's files, one by one, in this folder and in a small one.
    const double perFileLarge = WriteFilesOneByOne(list, folder.path(), 1000, whole);
    QTemporaryDir small(QDir::tempPath() + QStringLiteral("/hftp-bench-shell-XXXXXX"));
    MakeFiles(small.path(), 0, 100);
    list.Folder()->SetPath(small.path());
    const double perFileSmall = WriteFilesOneByOne(list, small.path(), 1000, whole);

    std::printf("%-32s %9s %9s %12s\n", "step (ours)", "wall s", "cpu s", "VmHWM kB");
    for (const TStep& step : steps)
        std::printf("%-32s %9.3f %9.3f %12ld\n", step.Name, step.Wall, step.Cpu, step.PeakKb);
    std::printf("\n%-32s %9.3f %9.3f\n", "ls -l (median)", Median(lists), Median(listCpus));
    std::printf("%-32s %9.3f %9.3f\n", "ls -l --sort=size", lsSize.Wall, lsSize.Cpu);
    std::printf("%-32s %9.3f %9.3f\n", "ls -lt", lsTime.Wall, lsTime.Cpu);
    std::printf("%-32s %9.3f %9.3f %12ld (VmRSS %ld)\n", "pcmanfm-qt open until idle", manager.Wall, manager.Cpu,
                manager.PeakKb, manager.RssKb);
    std::printf("\none file written and its row brought up to date (median of 1,000): %.1f us among %d rows, "
                "%.1f us among 100 (%.2fx)\n",
                perFileLarge * 1e6, count + 2000, perFileSmall * 1e6, perFileLarge / perFileSmall);
    std::printf("\nratios (ours / peer):\n");
    std::printf("first visit wall / ls -l wall:     %.2f (medians of %d, in turn)\n", steps[0].Wall / Median(lists), Rounds);
    std::printf("fill again wall / ls -l wall:      %.2f\n", steps[1].Wall / Median(lists));
    std::printf("fill again cpu / ls -l cpu:        %.2f\n", steps[1].Cpu / std::max(Median(listCpus), 0.001));
    std::printf("ratio (ls -l's time / the first visit's): %.2fx (goal: at least 2); the fill again's: %.2fx\n",
                Median(lists) / steps[0].Wall, Median(lists) / steps[1].Wall);
    std::printf("sort by size wall / ls --sort=size: %.2f\n", steps[3].Wall / lsSize.Wall);
    std::printf("sort by modified wall / ls -lt:    %.2f\n", steps[4].Wall / lsTime.Wall);
    if (manager.Wall > 0) {
        std::printf("first visit wall / pcmanfm-qt wall: %.2f\n", steps[0].Wall / manager.Wall);
        std::printf("first visit cpu / pcmanfm-qt cpu:  %.2f\n", steps[0].Cpu / std::max(manager.Cpu, 0.001));
        std::printf("peak memory / pcmanfm-qt VmRSS:    %.2f (goal at most 0.5)\n",
                    double(steps.back().PeakKb) / double(std::max(manager.RssKb, 1L)));
    } else {
        std::printf("pcmanfm-qt did not start: no ratios to it\n");
    }
    std::printf("%s\n", whole ? "every step gave the rows it should: whole" : "A STEP DID NOT GIVE THE ROWS IT SHOULD");
    return whole ? 0 : 1;
}
