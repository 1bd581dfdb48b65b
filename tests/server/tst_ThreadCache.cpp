#include "TestRegistry.h"
#include "ThreadCache.h"

#include <QTest>

#include <cstdlib>
#include <thread>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
#define OMBRIL_OWN_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OMBRIL_OWN_ALLOCATOR 1
#endif
#endif

// A session's thread that has freed many small blocks (a closed
// connection's schema) keeps them for its own next allocations, unseen by
// the heap's trim; once it gives them back, the heap holds them as free.
class TestThreadCache : public QObject
{
    Q_OBJECT
private slots:
    void aThreadsFreedBlocksGoBackToTheHeap()
    {
#if !defined(__GLIBC__) || defined(OMBRIL_OWN_ALLOCATOR)
        QSKIP("only glibc's own allocator keeps freed blocks per thread");
#else
        qint64 kept = 0, givenBack = 0;
        std::thread([&] {
            // Blocks of every small size, freed: the thread's cache fills.
            std::vector<void *> blocks;
            for (int round = 0; round < 20; ++round)
                for (std::size_t size = 24; size <= 1032; size += 16)
                    blocks.push_back(std::malloc(size));
            for (void *p : blocks)
                std::free(p);
            const auto inUse = [] { return qint64(mallinfo2().uordblks); };
            const qint64 before = inUse();
            GiveBackThreadCache();
            const qint64 after = inUse();
            kept = before;
            givenBack = before - after;
        }).join();
        // Seven blocks of each of 64 sizes: some 230 KB.
        QVERIFY2(givenBack > 150 * 1024,
                 qPrintable(
                     QStringLiteral("%1 of %2 bytes in use given back").arg(givenBack).arg(kept)));
#endif
    }
};

OMBRIL_TEST(TestThreadCache)
#include "tst_ThreadCache.moc"
