#pragma once

#include <string>

typedef struct _GtkWidget GtkWidget;

// Gives one GTK widget style rules of its own, above the theme's.
void AddWidgetCss(GtkWidget* widget, const std::string& css);
