#pragma once

#include <QtGlobal>

// The machine's memory status as the client reports it: the load in percent
// and the totals and free amounts of physical memory, of the commit space
// (physical memory plus swap, this platform's paging file) and of this
// process's virtual address space, in bytes.
struct TMemoryStatus {
    int MemoryLoad = 0; // percent of physical memory in use
    quint64 TotalPhys = 0;
    quint64 AvailPhys = 0;
    quint64 TotalPageFile = 0;
    quint64 AvailPageFile = 0;
    quint64 TotalVirtual = 0;
    quint64 AvailVirtual = 0;
};

// Reads /proc/meminfo (MemTotal, MemAvailable, SwapTotal, SwapFree) and
// /proc/self/status (VmSize); the virtual address space is the 47-bit user
// space of x86-64. Fields it cannot read stay 0.
TMemoryStatus ReadMemoryStatus();
