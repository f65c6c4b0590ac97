/*
 * Draws on a cairo context that the class borrows and does not destroy. The shapes and texts set
 * their own colour, and the strokes their own width, so the order of calls does not matter to
 * them. The font is the exception: what font() selects stays in the context and rules both the
 * measuring and the drawing of texts until the next call. No operation reports an error; cairo
 * keeps a failure in the context's status, to be read after the drawing.
 */
#include "audit/plot/canvas.h"

namespace pavlex::audit {

namespace {

// A full circle in radians, the unit of cairo's arcs and rotations.
constexpr double kTurn = 6.283185307179586;

}  // namespace

void Canvas::colour(const Colour& colour) {
  cairo_set_source_rgb(context_, colour.red, colour.green, colour.blue);
}

void Canvas::font(double size, bool bold) {
  cairo_select_font_face(
      context_, kFontFamily, CAIRO_FONT_SLANT_NORMAL,
      bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(context_, size);
}

double Canvas::textWidth(const std::string& text) const {
  cairo_text_extents_t extents;
  cairo_text_extents(context_, validUtf8(text).c_str(), &extents);
  // The advance, not the inked width, so that spaces at the ends count too.
  return extents.x_advance;
}

TextWidth Canvas::measure() const {
  // The function holds a pointer to this canvas, which must outlive it, and measures in the font
  // selected when it is called, not when it was made.
  return [this](const std::string& text) { return textWidth(text); };
}

void Canvas::text(double x, double baseline, const std::string& text,
                  Align align, const Colour& colour) {
  const std::string valid = validUtf8(text);
  const double width = textWidth(valid);
  // How far the start lies left of x: a text 40 wide at x = 100 starts at 100, 80 or 60.
  const double shift = align == Align::kLeft     ? 0
                       : align == Align::kCentre ? width / 2
                                                 : width;
  this->colour(colour);
  cairo_move_to(context_, x - shift, baseline);
  cairo_show_text(context_, valid.c_str());
  // Showing a text leaves the current point at its end; it is dropped so that no later path starts
  // from there.
  cairo_new_path(context_);
}

void Canvas::upwardText(double x, double y, const std::string& text,
                        const Colour& colour) {
  cairo_save(context_);
  cairo_translate(context_, x, y);
  // Positive angles turn clockwise on the page, as y grows downwards, so a quarter turn back makes
  // the text run upwards. The origin was moved to (x, y) first, hence the text at (0, 0).
  cairo_rotate(context_, -kTurn / 4);
  this->text(0, 0, text, Align::kCentre, colour);
  cairo_restore(context_);
}

void Canvas::line(double x1, double y1, double x2, double y2, double width,
                  const Colour& colour) {
  this->colour(colour);
  cairo_set_line_width(context_, width);
  cairo_move_to(context_, x1, y1);
  cairo_line_to(context_, x2, y2);
  cairo_stroke(context_);
}

void Canvas::filledBox(const Box& box, const Colour& colour) {
  this->colour(colour);
  cairo_rectangle(context_, box.left, box.top, box.width, box.height);
  cairo_fill(context_);
}

void Canvas::framedBox(const Box& box, double width, const Colour& colour) {
  this->colour(colour);
  cairo_set_line_width(context_, width);
  cairo_rectangle(context_, box.left, box.top, box.width, box.height);
  cairo_stroke(context_);
}

void Canvas::pavlexMark(double x, double y) {
  colour(kPavlexColour);
  cairo_set_line_width(context_, kPavlexRingWidth);
  // Without a new sub-path, cairo would join a current point to the start of the arc with a line.
  cairo_new_sub_path(context_);
  cairo_arc(context_, x, y, kPavlexRingRadius, 0, kTurn);
  cairo_stroke(context_);
}

void Canvas::exactMark(double x, double y) {
  colour(kExactColour);
  cairo_new_sub_path(context_);
  cairo_arc(context_, x, y, kExactDiscRadius, 0, kTurn);
  cairo_fill(context_);
}

}  // namespace pavlex::audit
