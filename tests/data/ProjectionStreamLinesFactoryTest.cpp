/*
 * Tests that CreateProjectionStreamLines makes plain ProjectionStreamLines until a factory is
 * installed, makes the factory's subclass while it is set, and goes back to plain sets once an
 * empty function is installed.
 */
#include "data/ProjectionStreamLinesFactory.h"

#include <gtest/gtest.h>

namespace {

class MarkedStreamLines : public ProjectionStreamLines
{
};

TEST(ProjectionStreamLinesFactory, MakesPlainSetsUntilAFactoryIsInstalled)
{
    std::shared_ptr<ProjectionStreamLines> plain = CreateProjectionStreamLines();
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(dynamic_cast<MarkedStreamLines*>(plain.get()), nullptr);
    EXPECT_TRUE(plain->GetLines().empty());

    SetProjectionStreamLinesFactory([] { return std::make_shared<MarkedStreamLines>(); });
    EXPECT_NE(dynamic_cast<MarkedStreamLines*>(CreateProjectionStreamLines().get()), nullptr);

    SetProjectionStreamLinesFactory({});
    EXPECT_EQ(dynamic_cast<MarkedStreamLines*>(CreateProjectionStreamLines().get()), nullptr);
}

}
