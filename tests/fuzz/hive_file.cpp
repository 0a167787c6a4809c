// Fuzz target: the registry file reader takes any bytes without crashing, and whatever it reads
// is written back into a text that reads whole to the same keys and writes to the same text again.
#include "platform/registry/hive_file.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const THiveText read = ReadHiveText(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    for (const THiveDroppedLines& run : read.Dropped) {
        if (run.First < 1 || run.First > run.Last || run.Last > read.Lines || run.Problem.isEmpty())
            std::abort();
    }
    const QByteArray text = WriteHiveText(read.Root);
    const THiveText again = ReadHiveText(text);
    if (again.Damaged() || !(again.Root == read.Root) || WriteHiveText(again.Root) != text)
        std::abort();
    return 0;
}
