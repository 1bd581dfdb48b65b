#pragma once

#include "WireFrameFilter.h"

#include <QByteArray>

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

// Puts the filters on a run of payloads (compression, then the cipher) on a
// thread of its own, in the order they were given, so that the thread that
// makes the payloads -- a server session stepping a query -- goes on with
// the next one meanwhile. The frames come back in the same order for the
// giver to write: the socket stays with its own thread.
//
// A payload over the frame limit is refused when given (EWireError, Usage),
// as TWireFrameFilter::Pack refuses it; a failure of the filters on the
// worker comes back, in its place in the order, from Take().
class TWireFramePacker
{
public:
    explicit TWireFramePacker(const TWireFrameFilter &filter);
    // Drops what is still queued and waits for the worker.
    ~TWireFramePacker();
    TWireFramePacker(const TWireFramePacker &) = delete;
    TWireFramePacker &operator=(const TWireFramePacker &) = delete;

    void Give(QByteArray payload);
    // The frames packed so far, in order, once no more than `unpacked`
    // payloads given are still waiting for the filters (0: all are packed).
    // Rethrows a failure of the filters once the frames before it have been
    // taken.
    std::vector<TWireFrame> Take(size_t unpacked);

private:
    void Work();

    const TWireFrameFilter m_filter;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<QByteArray> m_queue;
    std::vector<TWireFrame> m_done;
    std::exception_ptr m_failure;
    size_t m_given = 0;
    size_t m_taken = 0;
    bool m_stop = false;
    std::thread m_worker;
};
