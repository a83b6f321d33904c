#include "core/Browser.h"

#include "platform/UrlLauncher.h"
#include "support/ProcessState.h"
#include "support/RecordingDesktop.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

TEST(OpenUrlInBrowser, HandsTheCanonicalUrlToTheLauncher)
{
    auto launcher = std::make_shared<RecordingUrlLauncher>();
    SetUrlLauncher(launcher);
    OpenUrlInBrowser("http://example.org/search?q=gene name");
    OpenUrlInBrowser("");
    OpenUrlInBrowser(nullptr);
    ResetProcessState();
    EXPECT_EQ(launcher->opened, std::vector<std::string>{"http://example.org/search?q=gene%20name"});
}

}
