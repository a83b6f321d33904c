/*
 * Checks GLExtensionSet, which starts out holding the current context's extension names and can
 * take further blank-separated lists. Contains matches whole names only, case-sensitively, and
 * never matches the empty name.
 */
#include "gl/GLExtensionSet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(GLExtensionSet, ReadsTheCurrentContextsExtensions)
{
    GLExtensionSet extensions;
    EXPECT_TRUE(extensions.Contains("GL_ARB_texture_non_power_of_two"));
    // A prefix of a name that is present does not count as a match.
    EXPECT_FALSE(extensions.Contains("GL_ARB_texture_non_power_of_"));
    EXPECT_FALSE(extensions.Contains(""));
}

TEST(GLExtensionSet, AddsBlankSeparatedNamesInOrder)
{
    struct Case
    {
        const char* list;
        std::vector<std::string> names;
    };
    // Runs of blanks and leading or trailing blanks add no empty names, and an empty, all-blank or
    // null list adds nothing.
    const Case cases[] = {
        {"EGL_A EGL_B", {"EGL_A", "EGL_B"}},
        {"EGL_A  EGL_B ", {"EGL_A", "EGL_B"}},
        {"  EGL_B EGL_A", {"EGL_B", "EGL_A"}},
        {"", {}},
        {"   ", {}},
        {nullptr, {}},
    };
    for (const Case& c : cases)
    {
        GLExtensionSet extensions;
        // A fresh set already holds the context's names, so only the names added after them are
        // compared.
        const std::size_t before = extensions.Names().size();
        extensions.Add(c.list);
        const std::vector<std::string> added(extensions.Names().begin() + static_cast<std::ptrdiff_t>(before),
                                             extensions.Names().end());
        EXPECT_EQ(added, c.names) << (c.list ? c.list : "(null)");
    }

    GLExtensionSet extensions;
    extensions.Add("WGL_ARB_multisample  WGL_EXT_swap_control");
    EXPECT_TRUE(extensions.Contains("WGL_EXT_swap_control"));
    EXPECT_FALSE(extensions.Contains("WGL_ARB_multi"));
    // Only the case differs from an added name, so there is no match.
    EXPECT_FALSE(extensions.Contains("wgl_ext_swap_control"));
    EXPECT_FALSE(extensions.Contains(""));
}

}
