#include "core/TaskProgress.h"

#include <gtest/gtest.h>

namespace {

int CountCall(TaskProgress* progress)
{
    ++*static_cast<int*>(progress->GetUserData());
    return 7;
}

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

    TaskProgress oneStep(0);
    oneStep.SetProgress(99.5f);
    EXPECT_EQ(oneStep.GetPercent(), 99);
}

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

TEST(TaskProgress, ZeroStepCountResetsTheProgress)
{
    TaskProgress progress(1);
    progress.SetProgress(40);
    progress.SetStepCount(0);
    EXPECT_EQ(progress.GetPercent(), 0);
}

}
