#include "linux/WindowLook.h"

#include <gtk/gtk.h>

#include <cmath>

#include "text/Cp1252.h"

extern const unsigned char MorvaneIcon[];
extern const std::size_t MorvaneIconSize;

namespace desktop {
namespace {

// The style of the main window's controls only; the message boxes keep the desktop's. CSS numbers
// have a full stop whatever the locale's number format.
std::string StyleSheet(const std::string& family, double fontPixels) {
  char size[G_ASCII_DTOSTR_BUF_SIZE];
  g_ascii_formatd(size, sizeof size, "%.2f", fontPixels);
  const std::string font = "font-family: \"" + family + "\"; font-size: " + size + "px;";
  return "#MainForm, #MainForm * { " + font +
         " }\n"
         "#MainForm button { padding: 0 2px; min-height: 0; min-width: 0; }\n"
         "#MainForm button label { padding: 0; margin: 0; }\n"
         "#MainForm entry { padding: 0 2px; min-height: 0; min-width: 0; }\n"
         "#MainForm scrolledwindow, #MainForm scrollbar, #MainForm scrollbar slider { min-height: 0; }\n"
         // A row is as high as the font's line, as in a list box: no space between the rows, and
         // no room kept for the expanders that a list never shows.
         "#MainForm treeview { padding: 0; -GtkTreeView-vertical-separator: 0; -GtkTreeView-expander-size: 0; }\n";
}

int MeasureZero(GtkWidget* window, const std::string& family, double fontPixels) {
  PangoLayout* text = gtk_widget_create_pango_layout(window, "0");
  PangoFontDescription* font = pango_font_description_new();
  pango_font_description_set_family(font, family.c_str());
  pango_font_description_set_absolute_size(font, fontPixels * PANGO_SCALE);
  pango_layout_set_font_description(text, font);
  PangoRectangle logical{};
  pango_layout_get_pixel_extents(text, nullptr, &logical);
  pango_font_description_free(font);
  g_object_unref(text);
  return logical.height;
}

gboolean DrawBevel(GtkWidget* panel, cairo_t* cr, gpointer) {
  const int w = gtk_widget_get_allocated_width(panel);
  const int h = gtk_widget_get_allocated_height(panel);
  cairo_set_line_width(cr, 1);
  cairo_set_source_rgb(cr, 1, 1, 1);  // the highlight, top and left
  cairo_move_to(cr, 0.5, h - 1);
  cairo_line_to(cr, 0.5, 0.5);
  cairo_line_to(cr, w - 1, 0.5);
  cairo_stroke(cr);
  cairo_set_source_rgb(cr, 160 / 255.0, 160 / 255.0, 160 / 255.0);  // the shadow, bottom and right
  cairo_move_to(cr, w - 0.5, 0);
  cairo_line_to(cr, w - 0.5, h - 0.5);
  cairo_line_to(cr, 0, h - 0.5);
  cairo_stroke(cr);
  return FALSE;  // the controls are drawn after the bevel
}

GdkPixbuf* LoadIcon() {
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type("png", nullptr);
  if (!loader) return nullptr;
  GdkPixbuf* icon = nullptr;
  if (gdk_pixbuf_loader_write(loader, MorvaneIcon, MorvaneIconSize, nullptr) &&
      gdk_pixbuf_loader_close(loader, nullptr)) {
    icon = gdk_pixbuf_loader_get_pixbuf(loader);
    if (icon) g_object_ref(icon);
  }
  g_object_unref(loader);
  return icon;
}

void OnRealize(GtkWidget* window, gpointer data) {
  const unsigned icons = GPOINTER_TO_UINT(data);
  int functions = GDK_FUNC_MOVE;
  int decorations = GDK_DECOR_BORDER | GDK_DECOR_TITLE;
  if (icons & description::biSystemMenu) functions |= GDK_FUNC_CLOSE, decorations |= GDK_DECOR_MENU;
  if (icons & description::biMinimize) functions |= GDK_FUNC_MINIMIZE, decorations |= GDK_DECOR_MINIMIZE;
  if (icons & description::biMaximize) functions |= GDK_FUNC_MAXIMIZE, decorations |= GDK_DECOR_MAXIMIZE;
  GdkWindow* frame = gtk_widget_get_window(window);
  gdk_window_set_functions(frame, static_cast<GdkWMFunction>(functions));
  gdk_window_set_decorations(frame, static_cast<GdkWMDecoration>(decorations));
}

}  // namespace

FormLook ApplyFormLook(GtkWidget* window, const description::FormModel& layout) {
  gtk_widget_set_name(window, layout.name.c_str());
  double dpi = gdk_screen_get_resolution(gtk_widget_get_screen(window));
  if (dpi <= 0) dpi = 96;
  // A negative height is the character height in pixels at PixelsPerInch.
  const int designPixels = layout.font.height < 0 ? -layout.font.height : (layout.font.height * 3 + 2) / 4;
  const int ppi = layout.pixelsPerInch > 0 ? layout.pixelsPerInch : 96;
  FormLook look{};
  const std::string family = text::Cp1252ToUtf8(layout.font.name);
  // The design font is rarely installed here, and what takes its place is often taller. At the
  // design resolution the font gets the largest size, up to the designed one, whose "0" is as high
  // as TextHeight says; at the screen's resolution it grows in proportion, and the layout follows
  // the height it then measures, as on Windows.
  double designSize = designPixels;
  while (designSize > designPixels / 2.0 && MeasureZero(window, family, designSize) > layout.textHeight)
    designSize -= 0.25;
  look.fontPixels = designSize * dpi / ppi;

  GtkCssProvider* style = gtk_css_provider_new();
  gtk_css_provider_load_from_data(style, StyleSheet(family, look.fontPixels).c_str(), -1, nullptr);
  gtk_style_context_add_provider_for_screen(gtk_widget_get_screen(window), GTK_STYLE_PROVIDER(style),
                                            GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_object_unref(style);
  look.measuredTextHeight = MeasureZero(window, family, look.fontPixels);

  if (GdkPixbuf* icon = LoadIcon()) {
    gtk_window_set_icon(GTK_WINDOW(window), icon);
    g_object_unref(icon);
  }
  return look;
}

GtkWidget* NewPanel() {
  GtkWidget* panel = gtk_fixed_new();
  g_signal_connect(panel, "draw", G_CALLBACK(&DrawBevel), nullptr);
  return panel;
}

void SetWindowFunctions(GtkWidget* window, unsigned borderIcons) {
  const unsigned icons = (borderIcons & description::biSystemMenu) ? borderIcons : 0;
  g_signal_connect(window, "realize", G_CALLBACK(&OnRealize), GUINT_TO_POINTER(icons));
}

}  // namespace desktop
