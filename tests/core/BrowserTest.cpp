#include "core/Browser.h"

#include "platform/UrlLauncher.h"
#include "support/ProcessState.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class RecordingLauncher : public UrlLauncher
{
public:
    bool Open(const std::string& url) override
    {
        opened.push_back(url);
        return true;
    }
    std::vector<std::string> opened;
};

TEST(OpenUrlInBrowser, HandsTheCanonicalUrlToTheLauncher)
{
    auto launcher = std::make_shared<RecordingLauncher>();
    SetUrlLauncher(launcher);
    OpenUrlInBrowser("http://example.org/search?q=gene name");
    OpenUrlInBrowser("");
    OpenUrlInBrowser(nullptr);
    ResetProcessState();
    EXPECT_EQ(launcher->opened, std::vector<std::string>{"http://example.org/search?q=gene%20name"});
}

}
