#pragma once

#include <gtest/gtest.h>

// Gives every test of a GL test program the context as it was before the
// first test: a drawing test that enables depth testing, lighting or blending,
// or leaves matrices or bindings behind, cannot change what a later test
// draws, so a program passes whole, shuffled and one test at a time alike.
class GLStateReset : public ::testing::EmptyTestEventListener
{
public:
    void OnTestStart(const ::testing::TestInfo&) override;
    void OnTestEnd(const ::testing::TestInfo&) override;

private:
    int attribDepth = 0;
    int clientAttribDepth = 0;
    bool saved = false;
};
