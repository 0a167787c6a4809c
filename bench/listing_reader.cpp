// The reading process of the listing benchmark: a small program, as mawk is, that reads a listing
// file, makes every entry, and ends without freeing what it made.
//
// Usage: bench_listing_reader --entries <file>  (prints the count of entries)
//        bench_listing_reader --again <file>    (reads twice; prints the CPU seconds of the second,
//                                                which the start of the process is not part of)
#include "ftp/listing/listing_file.h"
#include "ftp/listing/listing_texts.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <unistd.h>

namespace {

double CpuSeconds()
{
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    const QString file = QString::fromLocal8Bit(argv[2]);
    if (std::strcmp(argv[1], "--again") == 0) {
        {
            TListingTexts texts;
            TListingFile first;
            first.LoadFromFile(file, texts);
        }
        const double start = CpuSeconds();
        TListingTexts texts;
        TListingFile listing;
        listing.LoadFromFile(file, texts);
        std::printf("%.4f\n", CpuSeconds() - start);
        std::fflush(stdout);
        _exit(0);
    }
    TListingTexts texts;
    TListingFile listing;
    listing.LoadFromFile(file, texts);
    std::printf("%zu\n", listing.Entries().size());
    std::fflush(stdout);
    _exit(0);
}
