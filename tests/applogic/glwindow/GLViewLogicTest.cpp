/*
 * Checks the decision helpers behind the OpenGL view against fixed cases. It covers how a
 * multisample count is chosen from the counts a probe accepts, and how wx key codes and modifier
 * flags become navigation codes and bits. It also covers how code points become UTF-16 units, and
 * which missing display capabilities throw or produce slow-display warnings. The last two tests
 * run OfferOptimizeVideoSettings against real UserPreferences kept in a private temporary config
 * folder, with the message-box answers queued in advance.
 */
#include "app/glwindow/DisplayFormatCheck.h"
#include "app/glwindow/GLViewInput.h"
#include "app/glwindow/MultisampleChoice.h"

#include "core/UserPreferences.h"
#include "gl/SoftwareRenderer.h"

#include "support/ProcessState.h"
#include "support/ScopedEnvironment.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/TemporaryFolder.h"
#include "support/ThrownText.h"

#include <gtest/gtest.h>

#include <wx/defs.h>

#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

TEST(MultisampleChoiceTest, LowersTheRequestToTheLargestOfferedAndUsesAFormatOnlyWhereOneWasOffered)
{
    // One row per request: the count asked for, the counts the probe accepts, and the samples,
    // maxSamples and useFormat the chooser must return.
    struct Case
    {
        int requested;
        std::set<int> offered;
        int samples;
        int maxSamples;
        bool useFormat;
    };
    // Traced: request 8 with {6, 4, 2} accepted drops to 6, the largest accepted. Request 3 with
    // {4, 2} stays 3 because it is not above the maximum 4, yet useFormat is false since 3 was
    // never accepted.
    const Case cases[] = {
        {8, {6, 4, 2}, 6, 6, true},
        {8, {4, 2}, 4, 4, true},
        {4, {6, 4, 2}, 4, 6, true},
        {2, {4, 2}, 2, 4, true},
        // One sample is none.
        {1, {6, 4, 2}, 0, 6, false},
        {0, {6, 4, 2}, 0, 6, false},
        {6, {}, 0, 0, false},
        // Counts that no candidate gave a format for stay on the ordinary
        // format, lowered or not.
        {4, {6, 2}, 4, 6, false},
        {3, {4, 2}, 3, 4, false},
        {8, {6}, 6, 6, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.requested);
        std::vector<int> asked;
        // The probe records every count it is asked about and accepts only those in the row's
        // offered set.
        MultisampleChoice choice = ChooseMultisampleCount(test.requested, [&](int samples) {
            asked.push_back(samples);
            return test.offered.count(samples) > 0;
        });
        // The probe sequence is the same 6, 4, 2 in every row, so all three counts are asked even
        // when the request is 0 or the first count is accepted.
        EXPECT_EQ(asked, (std::vector<int>{6, 4, 2}));
        EXPECT_EQ(choice.samples, test.samples);
        EXPECT_EQ(choice.maxSamples, test.maxSamples);
        EXPECT_EQ(choice.useFormat, test.useFormat);
    }
}

TEST(GLViewInputTest, NavigationKeysAndModifiers)
{
    struct Case
    {
        int wxKey;
        int navigationKey;
    };
    const Case cases[] = {
        {WXK_UP, 1},        {WXK_DOWN, 2},          {WXK_LEFT, 3},          {WXK_RIGHT, 4},
        {WXK_PAGEUP, 5},    {WXK_PAGEDOWN, 6},      {WXK_HOME, 7},          {WXK_END, 8},
        {WXK_NUMPAD_UP, 1}, {WXK_NUMPAD_PAGEUP, 5}, {WXK_NUMPAD_END, 8},    {'A', 0},
        {WXK_RETURN, 0},    {WXK_F1, 0},            {WXK_NUMPAD_INSERT, 0}, {WXK_NONE, 0},
    };
    for (const Case& test : cases)
        EXPECT_EQ(NavigationKeyOfWxKey(test.wxKey), test.navigationKey) << test.wxKey;

    // Each flag owns one bit: the first argument 1, the second 2, the third 4, so all three give
    // 7.
    EXPECT_EQ(ModifierBits(false, false, false), 0);
    EXPECT_EQ(ModifierBits(true, false, false), 1);
    EXPECT_EQ(ModifierBits(false, true, false), 2);
    EXPECT_EQ(ModifierBits(false, false, true), 4);
    EXPECT_EQ(ModifierBits(true, true, true), 7);
}

TEST(GLViewInputTest, TypedCharactersArriveAsUtf16Units)
{
    EXPECT_EQ(Utf16UnitsOfCharacter(U'a'), u"a");
    EXPECT_EQ(Utf16UnitsOfCharacter(U'\u00e9'), u"\u00e9");
    EXPECT_EQ(Utf16UnitsOfCharacter(U'\uffff'), u"\uffff");
    // From U+10000 up a character needs a surrogate pair, so these rows expect two-unit strings.
    EXPECT_EQ(Utf16UnitsOfCharacter(U'\U00010000'), u"\U00010000");
    EXPECT_EQ(Utf16UnitsOfCharacter(U'\U0001F600'), u"\U0001F600");
    EXPECT_EQ(Utf16UnitsOfCharacter(U'\U0010FFFF'), u"\U0010FFFF");
    // Values past U+10FFFF and lone surrogate values such as 0xD800 yield an empty string.
    EXPECT_EQ(Utf16UnitsOfCharacter(0x110000), u"");
    EXPECT_EQ(Utf16UnitsOfCharacter(0xD800), u"");
}

TEST(DisplayFormatCheckTest, TheFirstMissingNecessityIsTheError)
{
    struct Case
    {
        WindowFormatSupport support;
        const char* error;
    };
    // Only the first three flags are checked, in order, and the first false one picks the message.
    // The last two rows expect no text, so the fourth flag never changes the outcome.
    const Case cases[] = {
        {{false, false, false, false}, "Error initializing OpenGL: OpenGL not supported by the display."},
        {{true, false, false, false}, "Error initializing OpenGL: could not initialize 32-bit color display."},
        {{true, true, false, false}, "Error initializing OpenGL: the display does not support double-buffering."},
        {{true, true, true, false}, ""},
        {{true, true, true, true}, ""},
    };
    for (const Case& test : cases)
        EXPECT_EQ(ThrownText<std::runtime_error>([&] { CheckWindowFormat(test.support); }), test.error);
}

TEST(DisplayFormatCheckTest, SlowDisplaysAreNamedInTheOrderOfTheChecks)
{
    for (const char* renderer : {"llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe", "Mesa swrast"})
        EXPECT_TRUE(IsSoftwareRenderer(renderer)) << renderer;
    // The first name mentions LLVM yet must not count as software, so matching cannot rest on that
    // word; an empty name is not software either.
    for (const char* renderer : {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", "", "Zink"})
        EXPECT_FALSE(IsSoftwareRenderer(renderer)) << renderer;

    // SlowDisplayWarnings(true, false) yields both lines, acceleration first, so a true first
    // argument adds the acceleration line and a false second one adds the bit-depth line; (false,
    // true) adds none.
    EXPECT_TRUE(SlowDisplayWarnings(false, true).empty());
    EXPECT_EQ(SlowDisplayQuestion(SlowDisplayWarnings(true, false)),
              "Warning: it is likely this application will not run at a usable speed.\n\n"
              "The display is not hardware accelerated.\n"
              "The display bit depth is too low. Please set the display to 32 bits per pixel (millions of colors).\n"
              "\nDo you want to continue?");
    // Memory is shown in whole megabytes: 3 GiB plus half a megabyte prints as 3072, dropping the
    // remainder, and 8 GiB prints as 8192.
    EXPECT_EQ(DisplayDiagnosticText("Mesa", "llvmpipe", "4.5", (3ull << 30) + (1ull << 19), 8ull << 30),
              "Diagnostic\n\nMesa\nllvmpipe\nVersion: 4.5\nSystem memory: 3072/8192 MB");
}

class OptimizeVideoSettingsTest : public testing::Test
{
protected:
    // XDG_CONFIG_HOME is set before UserPreferences::Instance is taken, so the instance is created
    // while the variable names the test's own empty folder.
    OptimizeVideoSettingsTest()
    {
        environment.Set("XDG_CONFIG_HOME", folder.Path().string());
        ResetProcessState();
        SetMessageBoxes(boxes);
        preferences = UserPreferences::Instance();
    }
    ~OptimizeVideoSettingsTest() override { ResetProcessState(); }

    TemporaryFolder folder;
    ScopedEnvironment environment;
    std::shared_ptr<ScriptedMessageBoxes> boxes = std::make_shared<ScriptedMessageBoxes>();
    UserPreferences* preferences = nullptr;
};

TEST_F(OptimizeVideoSettingsTest, YesTradesQualityForSpeedAndTheOfferIsMadeOnce)
{
    boxes->QueueAnswer(true);
    EXPECT_TRUE(OfferOptimizeVideoSettings());
    ASSERT_EQ(boxes->shown.size(), 1u);
    EXPECT_EQ(boxes->shown[0].text.substr(0, 62), "Corvane can optimize its video settings for a better frame rat");
    EXPECT_TRUE(preferences->GetFasterLowerQualityExpressorDrawing());
    EXPECT_FALSE(preferences->GetVerticalSync());
    EXPECT_TRUE(preferences->GetAskedOptimizeVideoSettings());

    // Turning faster drawing off again would make the offer applicable, so the false result and
    // the unchanged box count show that the remembered asked flag alone stops a second prompt.
    preferences->SetFasterLowerQualityExpressorDrawing(false);
    EXPECT_FALSE(OfferOptimizeVideoSettings());
    EXPECT_EQ(boxes->shown.size(), 1u);
}

TEST_F(OptimizeVideoSettingsTest, NoChangesNothingButIsRemembered)
{
    boxes->QueueAnswer(false);
    // A refusal leaves vertical sync on and faster drawing off, yet still records that the
    // question was asked.
    EXPECT_FALSE(OfferOptimizeVideoSettings());
    EXPECT_FALSE(preferences->GetFasterLowerQualityExpressorDrawing());
    EXPECT_TRUE(preferences->GetVerticalSync());
    EXPECT_TRUE(preferences->GetAskedOptimizeVideoSettings());

    // Already drawing faster: nothing to offer, and nothing is remembered.
    UserPreferences::DestroyInstance();
    // With the old instance destroyed and a new empty config folder named, the next Instance call
    // starts with the asked flag unset, so only the faster-drawing setting can explain the missing
    // prompt.
    TemporaryFolder other;
    environment.Set("XDG_CONFIG_HOME", other.Path().string());
    UserPreferences::Instance()->SetFasterLowerQualityExpressorDrawing(true);
    EXPECT_FALSE(OfferOptimizeVideoSettings());
    EXPECT_FALSE(UserPreferences::Instance()->GetAskedOptimizeVideoSettings());
    EXPECT_EQ(boxes->shown.size(), 1u);
}

}
