/*
 * Throttles progress reports to one per 0.1 s and turns the task's cancel flag into a false return
 * before the next pass.
 */
#include "atlas/SliceProgress.h"

#include "core/Clock.h"
#include "core/TaskProgress.h"

namespace {

const double kReportInterval = 0.1;

}

SliceProgress::SliceProgress(TaskProgress* progress, unsigned sliceCount)
    : progress(progress), sliceCount(sliceCount), lastReport(CurrentTimeSeconds())
{
}

bool SliceProgress::BeforePass(unsigned slicesDoneAfterPass)
{
    if (!progress)
        return true;
    double now = CurrentTimeSeconds();
    if (now - lastReport > kReportInterval) {
        // With sliceCount 200 and 50 slices done after the pass, this reports 25.
        progress->SetProgress(static_cast<float>(100.0 * slicesDoneAfterPass / sliceCount));
        lastReport = now;
    }
    return !progress->IsCancelled();
}
