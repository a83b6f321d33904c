#pragma once

#include "support/GLStateReset.h"
#include "support/OffscreenGLContext.h"

#include <gtest/gtest.h>

#include <memory>

// Makes the program's offscreen context before the first GL test and ends it
// after the last; a program registers it once, from one of its own sources.
// Every test starts from the context's state before the first test.
class OffscreenGLEnvironment : public ::testing::Environment
{
public:
    OffscreenGLEnvironment() { ::testing::UnitTest::GetInstance()->listeners().Append(new GLStateReset); }

    void SetUp() override { context = std::make_unique<OffscreenGLContext>(); }
    void TearDown() override { context.reset(); }

private:
    std::unique_ptr<OffscreenGLContext> context;
};
