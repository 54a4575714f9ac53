#include "ui/TabStyle.h"

#include <gtk/gtk.h>

void TightenNotebookTabs() {
    // GTK's default tab padding leaves room for one of "Instructions", "Registers" and
    // "Data" at the 200-pixel sash; the others would hide behind scroll arrows.
    static const bool applied = [] {
        GdkScreen* screen = gdk_screen_get_default();
        if (!screen) return false;
        GtkCssProvider* provider = gtk_css_provider_new();
        gtk_css_provider_load_from_data(
            provider, "notebook tab { padding: 2px 3px; min-width: 0; margin: 0; } notebook header tabs { margin: 0; }",
            -1, nullptr);
        gtk_style_context_add_provider_for_screen(screen, GTK_STYLE_PROVIDER(provider),
                                                  GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
        g_object_unref(provider);
        return true;
    }();
    (void)applied;
}
