/*
 * Counts paint events and move or resize events of widgets by installing one event filter on the
 * application object, which sees the events of every object. The counters live in the filter;
 * destroying it with the owner ends the counting.
 */
#include "platform/testsupport/WidgetActivity.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace fw {

class WidgetActivity::Filter : public QObject {
public:
    int Draws = 0;
    int GeometryChanges = 0;

protected:
    // Non-widget objects also get paint and resize events, for instance windows, and are skipped.
    // Returning false lets every event go on to its receiver unchanged.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Paint:
            if (watched->isWidgetType())
                ++Draws;
            break;
        case QEvent::Move:
        case QEvent::Resize:
            if (watched->isWidgetType())
                ++GeometryChanges;
            break;
        default:
            break;
        }
        return false;
    }
};

WidgetActivity::WidgetActivity()
    : m_filter(std::make_unique<Filter>())
{
    // Needs an application object to exist already; the filter is installed on it alone.
    QCoreApplication::instance()->installEventFilter(m_filter.get());
}

WidgetActivity::~WidgetActivity() = default;

int WidgetActivity::Draws() const
{
    return m_filter->Draws;
}

int WidgetActivity::GeometryChanges() const
{
    return m_filter->GeometryChanges;
}

void WidgetActivity::Reset()
{
    m_filter->Draws = 0;
    m_filter->GeometryChanges = 0;
}

void WidgetActivity::PaintPending()
{
    // Queued update requests are what make widgets repaint, so delivering only those draws what is
    // pending while leaving timers and other posted events queued.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

} // namespace fw
