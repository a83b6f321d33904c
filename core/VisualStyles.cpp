/*
 * Loads the visual-styles functions lazily through an installable loader and caches them. Each
 * wrapper triggers the load once, then calls the matching function if present, or returns 0 or
 * null. SetVisualStylesLoader discards the cache so the next wrapper call loads again.
 */
#include "core/VisualStyles.h"

namespace {

// A single shared record of the loader, whether it has already run, and what it found.
struct VisualStylesLibrary
{
    VisualStylesLoader loader;
    bool looked = false;
    VisualStylesFunctions functions;
};

VisualStylesLibrary& Library()
{
    // A function-local static, constructed on first use.
    static VisualStylesLibrary library;
    return library;
}

const VisualStylesFunctions& LoadUxTheme()
{
    VisualStylesLibrary& library = Library();
    if (!library.looked) {
        // Marked before the loader runs, so a loader that finds nothing is not asked again.
        library.looked = true;
        // With no loader installed, the functions stay empty and every wrapper returns 0.
        if (library.loader)
            library.functions = library.loader();
    }
    return library.functions;
}

}

ThemeHandle UxOpenThemeData(WindowHandle window, const wchar_t* classList)
{
    const VisualStylesFunctions& functions = LoadUxTheme();
    return functions.openThemeData ? functions.openThemeData(window, classList) : nullptr;
}

ThemeResult UxCloseThemeData(ThemeHandle theme)
{
    const VisualStylesFunctions& functions = LoadUxTheme();
    return functions.closeThemeData ? functions.closeThemeData(theme) : 0;
}

ThemeResult UxDrawThemeBackground(ThemeHandle theme, DrawingContextHandle context, int part, int state,
                                  const ThemeRect* rect, const ThemeRect* clip)
{
    const VisualStylesFunctions& functions = LoadUxTheme();
    return functions.drawThemeBackground ? functions.drawThemeBackground(theme, context, part, state, rect, clip) : 0;
}

ThemeResult UxEnableThemeDialogTexture(WindowHandle window, std::uint32_t flags)
{
    const VisualStylesFunctions& functions = LoadUxTheme();
    return functions.enableThemeDialogTexture ? functions.enableThemeDialogTexture(window, flags) : 0;
}

void SetVisualStylesLoader(VisualStylesLoader loader)
{
    VisualStylesLibrary& library = Library();
    library.loader = std::move(loader);
    library.looked = false;
    // Clears the old functions so that none outlive the loader that supplied them.
    library.functions = VisualStylesFunctions();
}
