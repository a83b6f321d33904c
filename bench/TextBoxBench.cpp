// SetText of a window's text box with the one- to three-line labels that the
// views show, against the floor: the same texts laid out by Pango and drawn
// with a bare pango_cairo_show_layout into a surface of the same size and
// font, in the same run. SetText adds clearing the image, measuring and
// copying the image into the texture's buffer with alpha from green.

#include "BenchSupport.h"

#include "app/glwindow/GDIGLTextBox.h"

#include "support/OffscreenGLContext.h"

#include <pango/pangocairo.h>

#include <string>
#include <vector>

namespace {

constexpr int kWidth = 220;
constexpr int kLines = 3;
const TextBoxFonts kFonts{"Sans 10", 96};

const std::vector<std::string> kLabels = {
    "Detail View",
    "Caudoputamen\nExpression energy 0.53",
    "Primary somatosensory area, lower limb, layer 5",
    "Isocortex (left)\nEnergy 1.23, density 0.44\nSection 212 of 456",
};

}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    OffscreenGLContext context;

    GDIGLTextBox box(kWidth, kLines, false, 0, kFonts);
    benchmark::RegisterBenchmark("text_box_set_text", [&box](benchmark::State& state) {
        std::size_t next = 0;
        for (const std::string& label : kLabels)
            box.SetText(label);
        for (auto _ : state) {
            box.SetText(kLabels[next]);
            next = (next + 1) % kLabels.size();
        }
    })->Unit(benchmark::kMicrosecond)->UseRealTime();

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, box.GetHeight());
    cairo_t* cairo = cairo_create(surface);
    PangoLayout* layout = pango_cairo_create_layout(cairo);
    pango_cairo_context_set_resolution(pango_layout_get_context(layout), kFonts.dotsPerInch);
    PangoFontDescription* font = pango_font_description_from_string(kFonts.guiFont.c_str());
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
    pango_layout_set_width(layout, kWidth * PANGO_SCALE);
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD);
    cairo_set_source_rgb(cairo, 1.0, 1.0, 1.0);
    benchmark::RegisterBenchmark("pango_cairo_show_layout", [&](benchmark::State& state) {
        std::size_t next = 0;
        auto show = [&] {
            pango_layout_set_text(layout, kLabels[next].c_str(), -1);
            cairo_move_to(cairo, 0.0, 0.0);
            pango_cairo_show_layout(cairo, layout);
            cairo_surface_flush(surface);
            next = (next + 1) % kLabels.size();
        };
        for (std::size_t i = 0; i < kLabels.size(); ++i)
            show();
        for (auto _ : state)
            show();
    })->Unit(benchmark::kMicrosecond)->UseRealTime();

    bench::TimeRecorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    benchmark::Shutdown();
    g_object_unref(layout);
    cairo_destroy(cairo);
    cairo_surface_destroy(surface);

    bench::PrintRatiosTo(recorder, "pango_cairo_show_layout", "a bare pango_cairo_show_layout",
                         {{"SetText of 1-3-line labels", "text_box_set_text"}});
    return 0;
}
