#include "app/CompactSlider.h"

#include <wx/slider.h>

#include <gtk/gtk.h>

void MakeSliderCompact(wxSlider& slider)
{
    GtkCssProvider* provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(provider, "scale { padding-top: 0; padding-bottom: 0; }", -1, nullptr);
    gtk_style_context_add_provider(gtk_widget_get_style_context(slider.m_scale), GTK_STYLE_PROVIDER(provider),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(provider);
    slider.InvalidateBestSize();
}
