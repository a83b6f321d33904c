/*
 * Loads a CSS string into a new provider and attaches it to one widget's style context at
 * application priority.
 */
#include "app/widgets/WidgetCss.h"

#include <gtk/gtk.h>

void AddWidgetCss(GtkWidget* widget, const std::string& css)
{
    GtkCssProvider* provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(provider, css.c_str(), -1, nullptr);
    gtk_style_context_add_provider(gtk_widget_get_style_context(widget), GTK_STYLE_PROVIDER(provider),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    // The style context holds its own reference, so dropping this one leaves the provider in use.
    g_object_unref(provider);
}
