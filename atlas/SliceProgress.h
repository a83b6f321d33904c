#pragma once

class TaskProgress;

// Progress of an operation that goes through the slices of a volume in
// passes: reported at most every 0.1 s on the monotonic clock, so a fast
// operation is not slowed by its progress display.
class SliceProgress
{
public:
    // `progress` may be null: then nothing is reported and nothing cancels.
    SliceProgress(TaskProgress* progress, unsigned sliceCount);

    // Called before each pass with the number of slices done once it ends;
    // false when the task has been cancelled and the pass must not run.
    bool BeforePass(unsigned slicesDoneAfterPass);

private:
    TaskProgress* progress;
    unsigned sliceCount;
    double lastReport;
};
