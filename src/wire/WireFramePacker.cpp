/*
 * Payloads given on the caller's thread are queued under m_mutex and packed one at a time by a
 * worker thread started in the constructor; finished frames collect in m_done until Take swaps
 * them out. m_given, m_taken and m_done together tell how many payloads are still waiting. A
 * filter failure parks the worker until Take has handed out the frames before it and rethrown the
 * failure.
 */
#include "WireFramePacker.h"

#include "WireError.h"

// m_worker is declared last, so the mutex, queue and counters all exist before Work starts
// running.
TWireFramePacker::TWireFramePacker(const TWireFrameFilter &filter)
    : m_filter(filter), m_worker([this] { Work(); })
{
}

TWireFramePacker::~TWireFramePacker()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
        m_queue.clear();
    }
    m_changed.notify_all();
    m_worker.join();
}

void TWireFramePacker::Give(QByteArray payload)
{
    if (payload.size() > m_filter.MaxFrameSize())
        throw EWireError(
            TWireErrorKind::Usage,
            QStringLiteral("Mensagem de %1 bytes excede o limite de %2 bytes do canal.")
                .arg(payload.size())
                .arg(m_filter.MaxFrameSize()));
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back(std::move(payload));
        ++m_given;
    }
    m_changed.notify_all();
}

std::vector<TWireFrame> TWireFramePacker::Take(size_t unpacked)
{
    std::unique_lock lock(m_mutex);
    // Payloads still queued or being packed: with 5 given, 2 taken and 1 in m_done, 2 are pending,
    // so Take(2) returns at once with one frame.
    m_changed.wait(lock,
                   [&] { return m_failure || m_given - m_taken - m_done.size() <= unpacked; });
    std::vector<TWireFrame> frames;
    frames.swap(m_done);
    m_taken += frames.size();
    if (frames.empty() && m_failure) {
        std::exception_ptr failure = m_failure;
        m_failure = nullptr;
        m_given = m_taken; // what followed the failure was dropped
        m_queue.clear();
        std::rethrow_exception(failure);
    }
    return frames;
}

void TWireFramePacker::Work()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_stop || (!m_queue.empty() && !m_failure); });
        if (m_stop)
            return;
        QByteArray payload = std::move(m_queue.front());
        m_queue.pop_front();
        // Pack runs unlocked so that Give and Take go on meanwhile.
        lock.unlock();
        TWireFrame frame;
        std::exception_ptr failure;
        try {
            frame = m_filter.Pack(std::move(payload));
        } catch (...) {
            failure = std::current_exception();
        }
        lock.lock();
        if (failure)
            m_failure = failure;
        else
            m_done.push_back(std::move(frame));
        m_changed.notify_all();
    }
}
