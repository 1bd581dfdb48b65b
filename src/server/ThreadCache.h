#pragma once

// Hands the blocks the calling thread's allocator keeps for its own next
// allocations back to the shared heap, from where a trim can give whole
// pages to the system. glibc keeps up to seven freed blocks of every small
// size per thread, some 230 KB once a thread has done real work (SQLite's
// schema, freed as a connection closes, fills them all); a server with a
// thread per session would otherwise hold that much for every idle
// session. Nothing where the allocator has no such cache.
void GiveBackThreadCache();
