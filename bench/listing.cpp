// Listing benchmark: a generated 1,000,000-line Standard UNIX or DOS/Windows listing file read by a
// whole process (start, read the file, detect the format, split every line into its fields and
// make the entry of every line that makes one: its name, attributes, size, date), side by side
// with mawk splitting the same file into fields (mawk '{print $5, $9}'), the fastest awk there is.
// The reading process is bench_listing_reader, a small program beside this one, as mawk is a small
// program.
//
// The processes run in turn, mawk then ours, seven times; the medians count, and the ratio is
// mawk's time divided by ours (above 1: we are faster). Times are the CPU seconds (user and
// system) the process used, which stay comparable on a busy machine where wall-clock times do not;
// the wall-clock times are printed beside them. Memory is the peak resident size of the reading
// process, also per entry (the room a listing takes for its entries at once is mostly never
// touched, so the heap's own count says little). The reading process ends without freeing
// anything, as mawk ends once it has printed. Further figures: the same reading again in one
// process, timed without the start of the process (the gap to the whole process is mostly the
// loading of the shared libraries the reader links); the same with the heap on transparent huge
// pages (glibc's "hugetlb" tunable); and what the program does with the file: the remote list
// filled with a row for each entry (its type and icon), timed inside a process that started the
// offscreen platform first.
// The load of the machine is printed beside the figures.
//
// Usage: bench_listing [lines]        (default 1000000)
#include "ftp/listing/listing_file.h"
#include "platform/platform_init.h"
#include "session/remote_list_model.h"
#include "session/session_log.h"
#include "shell/shell_init.h"

#include "plain_session_window.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

const char* const Months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

long long SizeOf(int i)
{
    return (long long)i * 7919 % 6000000000LL;
}

// Folders every tenth line, names with blanks every third, dates with a time or with a year.
QByteArray UnixLine(int i)
{
    char line[160];
    const bool folder = i % 10 == 0;
    char when[8];
    if (i % 2 == 0)
        std::snprintf(when, sizeof when, "%02d:%02d", i % 24, i % 60);
    else
        std::snprintf(when, sizeof when, " %d", 1995 + i % 30);
    std::snprintf(line, sizeof line, "%s   1 owner    group    %10lld %s %2d %s %s%07d%s\r\n",
                  folder ? "drwxr-xr-x" : "-rw-r--r--", folder ? 4096LL : SizeOf(i), Months[i % 12],
                  1 + i % 28, when, i % 3 == 0 ? "my file " : "name", i, folder ? "" : ".txt");
    return line;
}

QByteArray DosLine(int i)
{
    char line[160];
    const char* half = i % 2 ? "PM" : "AM";
    if (i % 10 == 0)
        std::snprintf(line, sizeof line, "%02d-%02d-%02d  %02d:%02d%s       <DIR>          folder %d\r\n",
                      1 + i % 12, 1 + i % 28, i % 100, 1 + i % 12, i % 60, half, i);
    else
        std::snprintf(line, sizeof line, "%02d-%02d-%02d  %02d:%02d%s %20lld %s%07d.txt\r\n", 1 + i % 12,
                      1 + i % 28, i % 100, 1 + i % 12, i % 60, half, SizeOf(i),
                      i % 3 == 0 ? "my file " : "name", i);
    return line;
}

QString WriteListing(const QString& folder, const std::string& kind, int lines)
{
    const QString name = folder + "/" + QString::fromStdString(kind) + ".txt";
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly))
        std::abort();
    QByteArray chunk;
    for (int i = 0; i < lines; ++i) {
        chunk += kind == "unix" ? UnixLine(i) : DosLine(i);
        if (chunk.size() > (1 << 20)) {
            file.write(chunk);
            chunk.clear();
        }
    }
    file.write(chunk);
    return name;
}

struct Run {
    double cpu = 0;  // user and system seconds
    double wall = 0; // seconds
    long peakKiB = 0;
    std::string output;
};

double Seconds(const timeval& t)
{
    return double(t.tv_sec) + double(t.tv_usec) / 1e6;
}

// Runs argv with its output into a pipe (or /dev/null), with Setting ("NAME=value") added to its
// environment when given, and measures it.
Run RunProcess(const std::vector<std::string>& argv, bool keepOutput, const char* Setting = nullptr)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        std::abort();
    timeval start, end;
    gettimeofday(&start, nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        const int out = keepOutput ? pipeFds[1] : ::open("/dev/null", O_WRONLY);
        dup2(out, 1);
        close(pipeFds[0]);
        if (Setting)
            putenv(const_cast<char*>(Setting));
        std::vector<char*> args;
        for (const std::string& arg : argv)
            args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    close(pipeFds[1]);
    Run run;
    char buffer[4096];
    ssize_t n;
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0)
        run.output.append(buffer, size_t(n));
    close(pipeFds[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    gettimeofday(&end, nullptr);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed\n", argv[0].c_str());
        std::exit(1);
    }
    run.cpu = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
    run.wall = Seconds(end) - Seconds(start);
    run.peakKiB = usage.ru_maxrss;
    return run;
}

// The run of median CPU time.
Run Median(std::vector<Run> runs)
{
    std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.cpu < b.cpu; });
    return runs[runs.size() / 2];
}

double MedianOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

std::string LoadAverage()
{
    char text[64] = {};
    if (FILE* file = std::fopen("/proc/loadavg", "r")) {
        if (!std::fgets(text, sizeof text, file))
            text[0] = 0;
        std::fclose(file);
    }
    std::string load(text);
    return load.substr(0, load.find(' ', load.find(' ', load.find(' ') + 1) + 1));
}

double CpuSeconds()
{
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Fills the remote list from the file and prints the CPU seconds that took and the rows it made.
int FillRemoteList(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    initPlatform();
    initShell();
    TPlainWindow window;
    TSessionLog log(window.Listeners);
    TRemoteListModel model(window.Listeners, log);
    const double start = CpuSeconds();
    model.LoadListingFile(QString::fromLocal8Bit(argv[2]));
    std::printf("%.4f %d\n", CpuSeconds() - start, model.Count());
    std::fflush(stdout);
    _exit(0);
}

// The reading process again with glibc's heap on transparent huge pages: where the kernel hands
// them out only on request, one page fault then brings 2 MiB instead of 4 KiB.
const char* const HugePageHeap = "GLIBC_TUNABLES=glibc.malloc.hugetlb=1";

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--fill") == 0)
        return FillRemoteList(argc, argv);
    const int lines = argc > 1 ? std::atoi(argv[1]) : 1000000;
    QTemporaryDir folder(QDir::tempPath() + "/hftp-bench-XXXXXX");
    const char* self = "/proc/self/exe";
    char ourPath[4096] = {};
    if (readlink(self, ourPath, sizeof ourPath - 1) < 0)
        return 1;
    // The reading processes run the small reader that lies beside this program.
    const std::string reader = std::string(ourPath).substr(0, std::string(ourPath).rfind('/') + 1) + "bench_listing_reader";

    constexpr int Runs = 7;
    for (const std::string kind : {"unix", "dos"}) {
        const std::string file = WriteListing(folder.path(), kind, lines).toStdString();
        std::vector<Run> mawkRuns, ourRuns, hugePageRuns;
        std::vector<double> again, fill;
        int rows = 0;
        for (int i = 0; i < Runs; ++i) {
            mawkRuns.push_back(RunProcess({"mawk", "{print $5, $9}", file}, false));
            ourRuns.push_back(RunProcess({reader, "--entries", file}, true));
            hugePageRuns.push_back(RunProcess({reader, "--entries", file}, true, HugePageHeap));
            again.push_back(std::atof(RunProcess({reader, "--again", file}, true).output.c_str()));
            double seconds = 0;
            std::sscanf(RunProcess({ourPath, "--fill", file}, true).output.c_str(), "%lf %d", &seconds, &rows);
            fill.push_back(seconds);
        }
        const Run mawk = Median(mawkRuns), ours = Median(ourRuns), hugePages = Median(hugePageRuns);
        std::size_t entries = 0;
        std::sscanf(ours.output.c_str(), "%zu", &entries);
        const double perEntry = double(std::max<std::size_t>(entries, 1));
        long peakKiB = 0;
        for (const Run& run : ourRuns)
            peakKiB = std::max(peakKiB, run.peakKiB);
        const double peakMiB = double(peakKiB) / 1024;
        std::printf("%s, %d lines, medians of %d runs in turn (load %s): mawk %.3f s CPU (%.3f s wall); ours, every "
                    "entry made, %.3f s CPU (%.3f s wall): %.2fx mawk (mawk's time / ours); %zu entries, peak "
                    "resident %.0f MiB (%.0f bytes per entry); again in the same "
                    "process %.3f s CPU: %.2fx mawk; with %s %.3f s CPU (%.3f s wall): %.2fx mawk; the remote list "
                    "filled from the file, %d rows: %.3f s CPU: %.2fx mawk\n",
                    kind.c_str(), lines, Runs, LoadAverage().c_str(), mawk.cpu, mawk.wall, ours.cpu, ours.wall,
                    mawk.cpu / ours.cpu, entries, peakMiB, peakMiB * 1024 * 1024 / perEntry,
                    MedianOf(again), mawk.cpu / MedianOf(again), HugePageHeap, hugePages.cpu, hugePages.wall,
                    mawk.cpu / hugePages.cpu, rows, MedianOf(fill), mawk.cpu / MedianOf(fill));
        std::fflush(stdout);
    }
    return 0;
}
