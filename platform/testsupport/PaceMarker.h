#pragma once

#include <cstdint>
#include <memory>

namespace fw {

class PaceMarkerImpl;

// A plain timer of a given period, started when the marker is made, whose
// ticks a test counts. A check that a timer of that period never ticks waits
// for a few marker ticks rather than for a fixed time: a timer of the same
// period that did run would tick about as often in the same span, however
// slow or loaded the machine is. The marker's ticks go through no handler of
// the framework, so they come while a dialog is up or after a fatal error.
class PaceMarker {
public:
    explicit PaceMarker(int32_t periodMilliseconds);
    ~PaceMarker();
    PaceMarker(const PaceMarker&) = delete;
    PaceMarker& operator=(const PaceMarker&) = delete;

    // Runs the event loop until the marker has ticked `count` more times;
    // false when the limit passes first (it only bounds a loop that went
    // wrong).
    bool WaitForTicks(int32_t count, int32_t limitMilliseconds = 15000);
    int32_t Ticks() const;

private:
    std::unique_ptr<PaceMarkerImpl> m_impl;
};

} // namespace fw
