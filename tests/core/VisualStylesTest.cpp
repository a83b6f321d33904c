/*
 * Tests the Ux wrappers for theme functions that are loaded on demand through a replaceable
 * loader, with process state reset around each test. When no functions are usable, every wrapper
 * returns zero or null, and the loader runs once however many calls follow. When the loader
 * supplies functions, each call is forwarded with its arguments and its result is passed back. A
 * function left unset in VisualStylesFunctions makes its wrapper return zero.
 */
#include "core/VisualStyles.h"

#include "support/ProcessState.h"

#include <gtest/gtest.h>

namespace {

class VisualStylesTest : public ::testing::Test
{
protected:
    void SetUp() override { ResetProcessState(); }
    void TearDown() override { ResetProcessState(); }

    // Calls the four wrappers in order, open, close, draw and texture; close and draw use whatever
    // open returned.
    void CallEveryWrapper(ThemeHandle& opened, ThemeResult results[3])
    {
        ThemeRect rect{1, 2, 3, 4};
        opened = UxOpenThemeData(window, L"BUTTON");
        results[0] = UxCloseThemeData(opened);
        results[1] = UxDrawThemeBackground(opened, context, 1, 2, &rect, nullptr);
        results[2] = UxEnableThemeDialogTexture(window, 6);
    }

    // Arbitrary non-null values, only compared for identity by the functions the loader supplies
    // below.
    WindowHandle window = reinterpret_cast<WindowHandle>(0x10);
    DrawingContextHandle context = reinterpret_cast<DrawingContextHandle>(0x20);
};

TEST_F(VisualStylesTest, WithoutTheLibraryEveryWrapperGivesZeroAndItIsLookedForOnce)
{
    // Even before any loader is set, these calls return null and zero.
    EXPECT_EQ(UxOpenThemeData(window, L"BUTTON"), nullptr);
    EXPECT_EQ(UxEnableThemeDialogTexture(window, 6), 0);

    int lookups = 0;
    // The loader returns an empty set of functions; lookups shows that it runs once across both
    // rounds.
    SetVisualStylesLoader([&] {
        ++lookups;
        return VisualStylesFunctions();
    });
    for (int round = 0; round < 2; ++round) {
        // The starting values differ from the expected ones, so the checks show that each wrapper
        // really wrote its result.
        ThemeHandle opened = reinterpret_cast<ThemeHandle>(1);
        ThemeResult results[3] = {-1, -1, -1};
        CallEveryWrapper(opened, results);
        EXPECT_EQ(opened, nullptr);
        EXPECT_EQ(results[0], 0);
        EXPECT_EQ(results[1], 0);
        EXPECT_EQ(results[2], 0);
    }
    EXPECT_EQ(lookups, 1);
}

TEST_F(VisualStylesTest, FoundFunctionsAreCalledWithTheArgumentsAndAMissingOneGivesZero)
{
    ThemeHandle theme = reinterpret_cast<ThemeHandle>(0x30);
    std::vector<std::string> calls;
    SetVisualStylesLoader([&] {
        // closeThemeData is never set, so that wrapper returns 0, while the other three pass back
        // their own results, including draw's negative code unchanged.
        VisualStylesFunctions functions;
        functions.openThemeData = [&](WindowHandle w, const wchar_t* classes) {
            calls.push_back(std::string("open ") + (w == window && std::wstring(classes) == L"BUTTON" ? "ok" : "bad"));
            return theme;
        };
        functions.drawThemeBackground = [&](ThemeHandle t, DrawingContextHandle c, int part, int state,
                                            const ThemeRect* rect, const ThemeRect* clip) {
            bool ok = t == theme && c == context && part == 1 && state == 2 && rect->right == 3 && !clip;
            calls.push_back(std::string("draw ") + (ok ? "ok" : "bad"));
            return ThemeResult(-2147467259);
        };
        functions.enableThemeDialogTexture = [&](WindowHandle w, std::uint32_t flags) {
            calls.push_back(std::string("texture ") + (w == window && flags == 6 ? "ok" : "bad"));
            return ThemeResult(1);
        };
        return functions;
    });
    ThemeHandle opened = nullptr;
    ThemeResult results[3] = {-1, -1, -1};
    CallEveryWrapper(opened, results);
    EXPECT_EQ(opened, theme);
    EXPECT_EQ(results[0], 0);
    EXPECT_EQ(results[1], -2147467259);
    EXPECT_EQ(results[2], 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"open ok", "draw ok", "texture ok"}));
}

}
