// The few drawing operations the picture is made of, on a cairo context
// whose unit is the point: lines, boxes, marks and texts in the style's
// font. Texts are made valid UTF-8 first, as cairo draws nothing more
// once it has been given anything else.
#ifndef PAVLEX_AUDIT_PLOT_CANVAS_H_
#define PAVLEX_AUDIT_PLOT_CANVAS_H_

#include <cairo.h>

#include <string>

#include "audit/plot/layout.h"
#include "audit/plot/style.h"
#include "audit/text/text.h"

namespace pavlex::audit {

enum class Align { kLeft, kCentre, kRight };

class Canvas {
 public:
  explicit Canvas(cairo_t* context) : context_(context) {}

  cairo_t* context() const { return context_; }

  void font(double size, bool bold = false);
  double textWidth(const std::string& text) const;
  TextWidth measure() const;

  void text(double x, double baseline, const std::string& text, Align align,
            const Colour& colour);
  // Upwards, centred on (x, y): the residual axis's title.
  void upwardText(double x, double y, const std::string& text,
                  const Colour& colour);

  void line(double x1, double y1, double x2, double y2, double width,
            const Colour& colour);
  void filledBox(const Box& box, const Colour& colour);
  void framedBox(const Box& box, double width, const Colour& colour);

  void pavlexMark(double x, double y);
  void exactMark(double x, double y);

 private:
  void colour(const Colour& colour);

  cairo_t* context_;
};

}  // namespace pavlex::audit

#endif  // PAVLEX_AUDIT_PLOT_CANVAS_H_
