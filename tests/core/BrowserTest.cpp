#include "core/Browser.h"

#include "platform/UrlLauncher.h"
#include "support/ProcessState.h"
#include "support/RecordingDesktop.h"
#include "support/ScriptedMessageBoxes.h"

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

// A desktop without a browser.
class RefusingUrlLauncher : public UrlLauncher
{
public:
    bool Open(const std::string&) override { return false; }
};

TEST(OpenUrlInBrowser, AnAddressThatNothingOpensIsGivenToTheUser)
{
    auto boxes = std::make_shared<ScriptedMessageBoxes>();
    SetMessageBoxes(boxes);
    SetUrlLauncher(std::make_shared<RefusingUrlLauncher>());
    OpenUrlInBrowser("http://example.org/gene page");
    const std::vector<ScriptedMessageBoxes::Shown> shown = boxes->shown;
    ResetProcessState();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text,
              "The page cannot be opened from Corvane. Please open a web browser at http://example.org/gene%20page");
}

}
