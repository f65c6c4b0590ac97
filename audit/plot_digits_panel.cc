/*
 * The panel's box gives both scales: digits run from its left edge to its right one, and its
 * height is shared equally among the model's figures. The axis goes down first, so that the bars
 * and marks lie over the grid, and the legend comes last, below the axis numbers. A model without
 * figures gets its note inside the empty axis instead, with no legend. The font is shared through
 * the canvas, so each step sets its own before it writes.
 */
#include "audit/plot_digits_panel.h"

#include <algorithm>

#include "audit/digits_rule.h"

namespace pavlex::audit {

namespace {

constexpr double kBarLabelSize = 6.5;
constexpr double kStub = 2.5;

// Linear from 0 at the left edge to kMostDigits at the right one; half of kMostDigits falls in the
// middle. `digits` is a double, so the division keeps its fraction.
double digitsPlace(const Box& panel, double digits) {
  return panel.left + digits / kMostDigits * panel.width;
}

void drawAxis(Canvas& canvas, const Box& panel) {
  for (int digits = 0; digits <= kMostDigits; ++digits) {
    const double x = digitsPlace(panel, digits);
    canvas.line(x, panel.top, x, panel.bottom(), 0.5, kGrid);
  }
  canvas.font(kLabelSize);
  for (const int digits : {0, 5, 10, 15, kMostDigits}) {
    const double x = digitsPlace(panel, digits);
    canvas.line(x, panel.bottom(), x, panel.bottom() + 3, 0.8, kInk);
    canvas.text(x, panel.bottom() + 12, std::to_string(digits), Align::kCentre, kInk);
  }
  canvas.framedBox(panel, 0.8, kInk);
}

// `written` picks the pair of colours and `bar.wrong` the one within it, so a wrong print still
// shows which comparison the bar belongs to.
Colour barColour(const DigitsBar& bar, bool written) {
  if (bar.wrong) return written ? kWrongWrittenColour : kWrongStoredColour;
  return written ? kRightWrittenColour : kRightStoredColour;
}

// One bar from `top` with `height`, its count after its end.
void drawBar(Canvas& canvas, const Box& panel, double top, double height,
             const std::optional<DigitsBar>& bar, bool written) {
  canvas.font(kBarLabelSize);
  const double baseline = top + height / 2 + 2.3;
  // No value is not the same as no right digit: it gets a word and no bar, while 0 digits gets the
  // stub and the number 0.
  if (!bar) {
    canvas.text(panel.left + 3, baseline, "undefined", Align::kLeft, kGrey);
    return;
  }
  // A bar of no digit keeps a stub, so that its colour shows.
  const double end = std::max(digitsPlace(panel, bar->digits), panel.left + kStub);
  canvas.filledBox({panel.left, top, end - panel.left, height},
                   barColour(*bar, written));
  canvas.text(end + 2, baseline, std::to_string(bar->digits), Align::kLeft,
              bar->wrong ? kWrongWrittenColour : kInk);
}

void drawFigure(Canvas& canvas, const Box& band, const Box& panel,
                const FigureDigits& figure) {
  canvas.font(kLabelSize);
  canvas.text(panel.left - 6, band.top + band.height / 2 + 3, figure.label,
              Align::kRight, kInk);
  // In a band 20 high the upper bar runs from 3.2 to 9.6 and the lower one from 10.4 to 16.8,
  // which leaves 0.8 between them and 3.2 to each neighbouring band's edge.
  drawBar(canvas, panel, band.top + 0.16 * band.height, 0.32 * band.height,
          figure.written, true);
  drawBar(canvas, panel, band.top + 0.52 * band.height, 0.32 * band.height,
          figure.stored, false);
  // The mark comes after the bars so that it stays visible across both; in a band 20 high it runs
  // from 1.6 to 18.4. A figure without a count of printed digits keeps its bars and has no mark.
  if (!figure.printedDigits) return;
  const double x = digitsPlace(panel, *figure.printedDigits);
  canvas.line(x, band.top + 0.08 * band.height, x, band.bottom() - 0.08 * band.height,
              1.3, kInk);
}

void drawLegend(Canvas& canvas, const Box& panel) {
  canvas.font(kLabelSize);
  const double left = panel.left - 60;
  double baseline = panel.bottom() + 26;
  // Draws two squares side by side and returns where the text starts, 4 past their 12. `baseline`
  // is captured by reference, so raising it by 10 moves the next row's squares too.
  const auto swatch = [&](double x, const Colour& right, const Colour& wrong) {
    canvas.filledBox({x, baseline - 6, 6, 6}, right);
    canvas.filledBox({x + 6, baseline - 6, 6, 6}, wrong);
    return x + 16;
  };
  double x = swatch(left, kRightWrittenColour, kWrongWrittenColour);
  canvas.text(x, baseline, "against the data as written", Align::kLeft, kInk);
  baseline += 10;
  x = swatch(left, kRightStoredColour, kWrongStoredColour);
  canvas.text(x, baseline, "against the stored values", Align::kLeft, kInk);
  baseline += 10;
  canvas.line(left + 3, baseline - 7, left + 3, baseline + 1, 1.3, kInk);
  canvas.text(left + 16, baseline, "digits the field prints; red: printed wrong",
              Align::kLeft, kInk);
}

}  // namespace

void drawDigitsPanel(Canvas& canvas, const PageLayout& layout,
                     const PlotModel& model) {
  const Box& panel = layout.digitsPanel;
  canvas.font(kPanelTitleSize, true);
  canvas.text(panel.left - 60, panel.top - 18, "Right digits of each printed figure",
              Align::kLeft, kInk);
  drawAxis(canvas, panel);
  if (model.figures.empty()) {
    canvas.font(kLabelSize);
    double baseline = panel.top + 14;
    // The lines are broken by the width they have in the font just set, so the font call has to
    // stay ahead of measure()'s use. The 12 taken off the width is a margin of 6 on each side.
    for (const std::string& line :
         wrappedLines(model.figuresNote, panel.width - 12, canvas.measure())) {
      canvas.text(panel.left + 6, baseline, line, Align::kLeft, kPavlexColour);
      baseline += 11;
    }
    return;
  }
  // Ten figures in a panel 200 high get bands of 20, the first at the top.
  const double bandHeight = panel.height / static_cast<double>(model.figures.size());
  for (std::size_t f = 0; f < model.figures.size(); ++f) {
    const Box band{panel.left, panel.top + static_cast<double>(f) * bandHeight,
                   panel.width, bandHeight};
    drawFigure(canvas, band, panel, model.figures[f]);
  }
  drawLegend(canvas, panel);
}

}  // namespace pavlex::audit
