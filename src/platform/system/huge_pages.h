// AdviseHugePages: asks the system to back a range of memory with huge pages.
#pragma once

#include <cstddef>
#include <memory_resource>

// The huge page of x86-64 (and of ARM with 4 KiB pages).
constexpr std::size_t HugePageBytes = 2 * 1024 * 1024;

// Advises the system to back the whole huge pages inside the Bytes at Start with huge pages: one
// page fault then brings 2 MiB instead of 4 KiB. Only advice: where the system has no huge pages
// to give, the range keeps small ones.
void AdviseHugePages(void* Start, std::size_t Bytes);

// Blocks for pools that hold many small objects: a block of a huge page or more comes aligned to
// one and advised as huge pages, so that filling it costs a page fault per 2 MiB instead of one
// per 4 KiB; a smaller block comes from the heap. May be used from any thread.
std::pmr::memory_resource& HugePageBlocks();
