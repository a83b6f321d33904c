#pragma once

#include "core/TaskProgress.h"

#include <functional>
#include <vector>

// A progress object of one step that keeps every reported percentage and
// counts the cancel checks; a check may run a test's action first (for
// example to look around, or to cancel).
class RecordingProgress : public TaskProgress
{
public:
    RecordingProgress()
        : TaskProgress(1)
    {
    }

    int SetProgress(float percent) override
    {
        reports.push_back(percent);
        return TaskProgress::SetProgress(percent);
    }

    bool IsCancelled() override
    {
        ++cancelChecks;
        if (beforeCancelCheck)
            beforeCancelCheck();
        return TaskProgress::IsCancelled();
    }

    std::vector<float> reports;
    int cancelChecks = 0;
    std::function<void()> beforeCancelCheck;
};
