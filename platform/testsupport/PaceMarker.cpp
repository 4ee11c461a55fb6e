/*
 * A fixed-period Qt timer whose ticks only bump a counter, so a test can wait for a number of
 * ticks instead of a fixed time. The state lives behind a pointer so the header needs no Qt
 * include.
 */
#include "platform/testsupport/PaceMarker.h"

#include <QTimer>

#include "platform/HTTPSocket.h"

namespace fw {

class PaceMarkerImpl {
public:
    QTimer m_timer;
    int32_t m_ticks = 0;
};

PaceMarker::PaceMarker(int32_t periodMilliseconds)
    : m_impl(std::make_unique<PaceMarkerImpl>())
{
    PaceMarkerImpl& impl = *m_impl;
    // The timer is also the connection's context, so the connection ends with the timer, before
    // the captured object it refers to goes.
    QObject::connect(&impl.m_timer, &QTimer::timeout, &impl.m_timer, [&impl] { ++impl.m_ticks; });
    impl.m_timer.start(periodMilliseconds);
}

PaceMarker::~PaceMarker() = default;

bool PaceMarker::WaitForTicks(int32_t count, int32_t limitMilliseconds)
{
    // The target counts from the ticks seen so far, so ticks before the call do not count toward
    // `count`.
    const int32_t until = m_impl->m_ticks + count;
    return RunEventLoopUntil([this, until] { return m_impl->m_ticks >= until; }, limitMilliseconds);
}

int32_t PaceMarker::Ticks() const
{
    return m_impl->m_ticks;
}

} // namespace fw
