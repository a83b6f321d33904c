/*
 * Tests how TaskProgress turns the progress in the current of several equal steps into a
 * percentage for the whole task. That progress is set directly or counted in ticks, and the result
 * is truncated to a whole number. Changes are reported through an optional callback whose return
 * value SetProgress, Tick, NextStep and Cancel pass back.
 */
#include "core/TaskProgress.h"

#include <gtest/gtest.h>

namespace {

// Counts calls through the user-data pointer. It returns 7 so the tests can see that the
// callback's result is passed back.
int CountCall(TaskProgress* progress)
{
    ++*static_cast<int*>(progress->GetUserData());
    return 7;
}

// With two steps, 50 in step one is 25 overall. NextStep on the last step keeps the step and
// resets its progress to 0, which gives 50. Values are clamped, so 150 gives 100 and -5 gives 50.
TEST(TaskProgress, PercentSpansTheSteps)
{
    TaskProgress progress(2);
    progress.SetProgress(50);
    EXPECT_EQ(progress.GetPercent(), 25);
    progress.NextStep();
    EXPECT_EQ(progress.GetPercent(), 50);
    progress.SetProgress(100);
    EXPECT_EQ(progress.GetPercent(), 100);
    progress.NextStep();
    EXPECT_EQ(progress.GetPercent(), 50) << "the last step stays, its progress resets";

    progress.SetProgress(150);
    EXPECT_EQ(progress.GetPercent(), 100);
    progress.SetProgress(-5);
    EXPECT_EQ(progress.GetPercent(), 50);

    // A step count of 0 still gives 99 for 99.5, as one step would, truncating rather than
    // rounding.
    TaskProgress oneStep(0);
    oneStep.SetProgress(99.5f);
    EXPECT_EQ(oneStep.GetPercent(), 99);
}

TEST(TaskProgress, TicksShareOutTheStepTheyBelongTo)
{
    struct Case
    {
        int tickCount;
        int ticks;
        int steps;
        int percent;
    };
    // Ticks fill the current step: 2 of 3 ticks in one step is 66, and 5 of 10 ticks in the first
    // of two steps is 25. Extra ticks stop at 100, fewer than 1% truncate to 0, and a tick count
    // of 0 or below gives 0.
    const Case cases[] = {
        {1, 1, 1, 100},       {3, 1, 1, 33},        {3, 2, 1, 66},        {3, 3, 1, 100},       {7, 7, 1, 100},
        {10, 4, 1, 40},       {10, 11, 1, 100},     {10, 5, 2, 25},       {10, 10, 2, 50},      {49, 49, 1, 100},
        {100, 1, 1, 1},       {100, 99, 1, 99},     {100, 100, 4, 25},    {1000, 1, 1, 0},      {1000, 999, 1, 99},
        {1000, 1000, 1, 100}, {0, 5, 1, 0},         {-2, 5, 1, 0},
    };
    for (const Case& c : cases) {
        TaskProgress progress(c.steps);
        progress.SetTickCount(c.tickCount);
        for (int i = 0; i < c.ticks; ++i)
            progress.Tick();
        EXPECT_EQ(progress.GetPercent(), c.percent) << c.ticks << " of " << c.tickCount << " ticks, "
                                                    << c.steps << " steps";
    }
}

// One tick of ten adds 10% of the step to the 50% already set, giving 60% of step one, or 30
// overall. Ticks add to reported progress rather than replacing it.
TEST(TaskProgress, ATickCountLeavesReportedPercentagesAlone)
{
    TaskProgress progress(2);
    progress.SetTickCount(10);
    progress.SetProgress(50);
    EXPECT_EQ(progress.GetPercent(), 25);
    progress.Tick();
    EXPECT_EQ(progress.GetPercent(), 30);
    progress.NextStep();
    for (int i = 0; i < 10; ++i)
        progress.Tick();
    EXPECT_EQ(progress.GetPercent(), 100) << "the ticks of the last step end the task";
}

// SetMessage, SetStepCount and SetTickCount do not call back, so only three calls are counted
// before Cancel.
TEST(TaskProgress, CallbackRunsOnProgressChangesAndCancelOnly)
{
    TaskProgress progress(3);
    int calls = 0;
    progress.SetCallback(&CountCall, &calls);
    EXPECT_EQ(progress.SetProgress(10), 7);
    EXPECT_EQ(progress.Tick(), 7);
    EXPECT_EQ(progress.NextStep(), 7);
    progress.SetMessage("Installing");
    progress.SetStepCount(4);
    progress.SetTickCount(10);
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(progress.IsCancelled());
    EXPECT_EQ(progress.Cancel(), 7);
    EXPECT_EQ(calls, 4);
    EXPECT_TRUE(progress.IsCancelled());
    EXPECT_STREQ(progress.GetMessageText(), "Installing");
}

TEST(TaskProgress, WithoutCallbackReportsZero)
{
    TaskProgress progress(1);
    EXPECT_EQ(progress.SetProgress(10), 0);
    EXPECT_EQ(progress.Cancel(), 0);
}

// Setting the step count to 0 clears progress already made, so 40 drops to 0.
TEST(TaskProgress, ZeroStepCountResetsTheProgress)
{
    TaskProgress progress(1);
    progress.SetProgress(40);
    progress.SetStepCount(0);
    EXPECT_EQ(progress.GetPercent(), 0);
}

}
