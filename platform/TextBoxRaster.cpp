/*
 * Lays out and draws text with Pango into a Cairo image surface. The constructor builds a layout
 * from a fresh context at the given resolution and font, measures one empty line to size the
 * surface, and keeps layout, surface and drawing context together in Pango, which releases them.
 * Render reuses that layout for each new text, and GetRow reads the pixels Cairo wrote.
 */
#include "platform/TextBoxRaster.h"

#include <pango/pangocairo.h>

#include <algorithm>

namespace {

// Any value other than 1 or 2, negative ones included, gives left alignment.
PangoAlignment ToPangoAlignment(int alignment)
{
    switch (alignment) {
    case 1:
        return PANGO_ALIGN_CENTER;
    case 2:
        return PANGO_ALIGN_RIGHT;
    default:
        return PANGO_ALIGN_LEFT;
    }
}

}

struct TextBoxRaster::Pango
{
    // Each pointer may still be null when the constructor stopped early, so each is checked before
    // release.
    ~Pango()
    {
        if (layout)
            g_object_unref(layout);
        if (cairo)
            cairo_destroy(cairo);
        if (surface)
            cairo_surface_destroy(surface);
    }

    PangoLayout* layout = nullptr;
    cairo_surface_t* surface = nullptr;
    cairo_t* cairo = nullptr;
};

TextBoxRaster::TextBoxRaster(int width, int lines, const std::string& fontDescription, int dotsPerInch,
                             int alignment)
    : pango(std::make_unique<Pango>())
{
    PangoContext* context = pango_font_map_create_context(pango_cairo_font_map_get_default());
    pango_cairo_context_set_resolution(context, dotsPerInch);
    // Whole-pixel metrics keep every line exactly one line height high.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    pango->layout = pango_layout_new(context);
    // The layout keeps its own reference to the context, so dropping this one leaves the context
    // alive for as long as the layout.
    g_object_unref(context);

    PangoFontDescription* font = pango_font_description_from_string(fontDescription.c_str());
    pango_layout_set_font_description(pango->layout, font);
    pango_font_description_free(font);
    // Pango widths are in units of 1/PANGO_SCALE pixel, so 200 pixels become 200 * 1024.
    pango_layout_set_width(pango->layout, std::max(width, 0) * PANGO_SCALE);
    pango_layout_set_wrap(pango->layout, PANGO_WRAP_WORD);
    pango_layout_set_alignment(pango->layout, ToPangoAlignment(alignment));

    // An empty layout is one line of the font high.
    PangoRectangle logical;
    pango_layout_get_pixel_extents(pango->layout, nullptr, &logical);
    int height = logical.height * std::max(lines, 1);
    pango->surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    // On failure cairo stays null and width, height and lineHeight keep 0, which is what Render
    // checks.
    if (cairo_surface_status(pango->surface) != CAIRO_STATUS_SUCCESS)
        return;
    pango->cairo = cairo_create(pango->surface);
    this->width = width;
    this->height = height;
    lineHeight = logical.height;
}

TextBoxRaster::~TextBoxRaster() = default;

void TextBoxRaster::Render(const std::string& text)
{
    if (!pango->cairo)
        return;
    cairo_t* cairo = pango->cairo;
    // Painting the whole surface black erases the previous text before the new one is drawn.
    cairo_set_source_rgb(cairo, 0.0, 0.0, 0.0);
    cairo_paint(cairo);

    // -1 makes Pango read up to the first NUL, so anything after an embedded NUL is dropped.
    pango_layout_set_text(pango->layout, text.c_str(), -1);
    PangoRectangle logical;
    pango_layout_get_pixel_extents(pango->layout, nullptr, &logical);
    // Measured from the layout, not the surface, so these can exceed width or height when text is
    // cut off.
    textWidth = logical.width;
    textHeight = logical.height;

    cairo_set_source_rgb(cairo, 1.0, 1.0, 1.0);
    cairo_move_to(cairo, 0.0, 0.0);
    pango_cairo_show_layout(cairo, pango->layout);
    // Flushing completes Cairo's drawing so that GetRow's direct reads of the data see it.
    cairo_surface_flush(pango->surface);
}

const std::uint8_t* TextBoxRaster::GetRow(int y) const
{
    // Rows lie stride bytes apart, and the stride can exceed 4 * width; y must lie in 0 to height
    // - 1.
    return cairo_image_surface_get_data(pango->surface) +
           static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(pango->surface);
}
