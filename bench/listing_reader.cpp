// The reading process of the listing benchmark: a small program, as mawk is, that reads a listing
// file, makes every entry, and ends without freeing what it made.
//
// Usage: bench_listing_reader --entries <file>  (prints the count of entries and the heap used)
//        bench_listing_reader --again <file>    (reads twice; prints the CPU seconds of the second)
#include "ftp/listing/listing_file.h"
#include "ftp/listing/listing_texts.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <malloc.h>
#include <unistd.h>

namespace {

double CpuSeconds()
{
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// The bytes of the heap in use, also those of the large blocks it maps on their own.
std::size_t HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    const QString file = QString::fromLocal8Bit(argv[2]);
    if (std::strcmp(argv[1], "--again") == 0) {
        // The heap keeps what the first reading gave back, also its large blocks, which it would
        // otherwise map on their own and unmap when they are freed.
        mallopt(M_TRIM_THRESHOLD, 1 << 30);
        mallopt(M_MMAP_THRESHOLD, 32 << 20);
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
    const std::size_t before = HeapInUse();
    TListingTexts texts;
    TListingFile listing;
    listing.LoadFromFile(file, texts);
    std::printf("%zu %zu\n", listing.Entries().size(), HeapInUse() - before);
    std::fflush(stdout);
    _exit(0);
}
