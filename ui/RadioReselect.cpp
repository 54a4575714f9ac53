#include "ui/RadioReselect.h"

#include <gtk/gtk.h>
#include <wx/menu.h>

namespace {

constexpr const char* ToggledKey = "corvane-toggled";

// GTK runs the item's own activation (which toggles radio items that change)
// before these handlers, so a choice that toggled nothing is a repeated one.
void OnToggled(GtkCheckMenuItem* widget, gpointer) {
    g_object_set_data(G_OBJECT(widget), ToggledKey, GINT_TO_POINTER(1));
}

void OnActivate(GtkMenuItem* widget, gpointer data) {
    const bool toggled = g_object_get_data(G_OBJECT(widget), ToggledKey) != nullptr;
    g_object_set_data(G_OBJECT(widget), ToggledKey, nullptr);
    auto* item = static_cast<wxMenuItem*>(data);
    if (toggled || !gtk_check_menu_item_get_active(GTK_CHECK_MENU_ITEM(widget)) || !item->IsEnabled()) return;
    if (wxMenu* menu = item->GetMenu()) menu->SendEvent(item->GetId(), 1);
}

}  // namespace

void SendEventWhenRechosen(wxMenuItem* item) {
    GtkWidget* widget = item ? item->GetMenuItem() : nullptr;
    if (!widget || !GTK_IS_CHECK_MENU_ITEM(widget)) return;
    g_signal_connect(widget, "toggled", G_CALLBACK(OnToggled), nullptr);
    g_signal_connect(widget, "activate", G_CALLBACK(OnActivate), item);
}
