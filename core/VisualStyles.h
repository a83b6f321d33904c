#pragma once

#include <cstdint>
#include <functional>

// Handles of the desktop's visual-styles library, opaque to the program.
struct ThemeData;
struct NativeWindow;
struct DrawingContext;
using ThemeHandle = ThemeData*;
using WindowHandle = NativeWindow*;
using DrawingContextHandle = DrawingContext*;

struct ThemeRect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// 0 is success, and also what a missing function gives.
using ThemeResult = long;

// Each calls the library's function of the same name and returns its result.
// When the library or the function is missing, nothing happens and the
// result is 0 (a null handle). GTK themes wx's controls itself, so this
// desktop has no such library. GUI thread only.
ThemeHandle UxOpenThemeData(WindowHandle window, const wchar_t* classList);
ThemeResult UxCloseThemeData(ThemeHandle theme);
ThemeResult UxDrawThemeBackground(ThemeHandle theme, DrawingContextHandle context, int part, int state,
                                  const ThemeRect* rect, const ThemeRect* clip);
ThemeResult UxEnableThemeDialogTexture(WindowHandle window, std::uint32_t flags);

// The library's functions; an empty one is missing.
struct VisualStylesFunctions
{
    std::function<ThemeHandle(WindowHandle, const wchar_t*)> openThemeData;
    std::function<ThemeResult(ThemeHandle)> closeThemeData;
    std::function<ThemeResult(ThemeHandle, DrawingContextHandle, int, int, const ThemeRect*, const ThemeRect*)>
        drawThemeBackground;
    std::function<ThemeResult(WindowHandle, std::uint32_t)> enableThemeDialogTexture;
};

// Looks for the library once, at the first wrapper call, whatever it finds.
// Installing a loader (null: the desktop's, which finds nothing) makes the
// next wrapper call look again.
using VisualStylesLoader = std::function<VisualStylesFunctions()>;
void SetVisualStylesLoader(VisualStylesLoader loader);
