#pragma once

#include <memory>

namespace fw {

// What the toolkit does to the application's widgets, counted for tests and
// benchmarks while an instance lives: each widget drawn (one paint of one
// widget) and each change of a widget's place or size.
class WidgetActivity {
public:
    WidgetActivity();
    ~WidgetActivity();
    WidgetActivity(const WidgetActivity&) = delete;
    WidgetActivity& operator=(const WidgetActivity&) = delete;

    int Draws() const;
    int GeometryChanges() const;
    void Reset();

    // Draws now what waits to be drawn, as the event loop would on its next
    // pass, and nothing else: no timer fires.
    static void PaintPending();

private:
    class Filter;
    std::unique_ptr<Filter> m_filter;
};

} // namespace fw
