// A printing library whose printer fails where a test asks it to, for the
// failures a real printer shows only when it jams, runs dry or loses its
// connection. It prints onto a page-sized image and forgets it. The
// environment variable TAVRINE_FAILING_PRINTER, read when a job opens, says
// where: "start" (the printer does not start), "page" (it refuses the second
// page), "end" (it cannot finish the document); anything else prints well.
// The game loads it in place of its own printing library: through
// SubstitutePluginLibraryForTests, or renamed into a copied application
// folder.
#include <cstdlib>
#include <memory>
#include <string>

#include <QImage>
#include <QPainter>

#include "platform/plugins/PrintingFunctions.h"

namespace {

struct Job {
    std::string Fails;
    QImage Page { 540, 720, QImage::Format_ARGB32_Premultiplied };
    QPainter Painter;
};

Job& JobOf(void* job)
{
    return *static_cast<Job*>(job);
}

void* Open(const char*)
{
    auto job = std::make_unique<Job>();
    if (const char* fails = std::getenv("TAVRINE_FAILING_PRINTER"))
        job->Fails = fails;
    job->Page.fill(Qt::white);
    if (job->Fails != "start")
        job->Painter.begin(&job->Page);
    return job.release();
}

void* Painter(void* job)
{
    return JobOf(job).Painter.isActive() ? &JobOf(job).Painter : nullptr;
}

bool NewPage(void* job)
{
    JobOf(job).Page.fill(Qt::white);
    return JobOf(job).Fails != "page";
}

bool Close(void* job)
{
    std::unique_ptr<Job> owned(&JobOf(job));
    const bool ended = owned->Painter.isActive() && owned->Painter.end();
    return ended && owned->Fails != "end";
}

} // namespace

TAVRINE_PLUGIN_TABLE(PrintingFunctions { .Open = &Open, .Painter = &Painter, .NewPage = &NewPage, .Close = &Close })
