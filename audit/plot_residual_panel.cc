/*
 * Draws the residual plot from a PlotModel: title, legend, axes, points, and notes on a missing
 * fit. The notes are wrapped first, because their height decides how much room the axes leave
 * above the highest residual. The same axes then place the ticks and the points, which keeps marks
 * and grid in agreement. Later steps paint over earlier ones, so the order of the calls is part of
 * the result.
 */
#include "audit/plot_residual_panel.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace pavlex::audit {

namespace {

constexpr double kTickLength = 3;
// The least room between two labels of the fitted values.
constexpr double kLabelGap = 6;

void drawTicks(Canvas& canvas, const Box& panel, const ResidualAxes& axes) {
  canvas.font(kLabelSize);
  // Every label, or every second or fifth, as far apart as they need.
  double widestFitted = 0;
  for (const double tick : axes.fitted.ticks) {
    // Measured in the label font set above; another font would give a wrong spacing.
    widestFitted =
        std::max(widestFitted, canvas.textWidth(tickLabel(tick, axes.fitted.step)));
  }
  // The distance between two ticks: the axis's low end cancels out. On a panel 300 wide, an axis
  // from 0 to 10 with step 1 gives 30 points.
  const double spacing = axes.fitted.place(axes.fitted.step, panel.left, panel.right()) -
                         axes.fitted.place(0, panel.left, panel.right());
  long every = 1;
  for (const long candidate : {1L, 2L, 5L, 10L}) {
    every = candidate;
    // With 30 points between ticks and labels 40 wide, 30 is less than 46 but 60 is enough, so
    // every second tick gets a label. If no candidate suffices, every tenth does.
    if (spacing * static_cast<double>(candidate) >= widestFitted + kLabelGap) break;
  }
  for (const double tick : axes.fitted.ticks) {
    const double x = axes.fitted.place(tick, panel.left, panel.right());
    canvas.line(x, panel.top, x, panel.bottom(), 0.5, kGrid);
    canvas.line(x, panel.bottom(), x, panel.bottom() + kTickLength, 0.8, kInk);
    // Counted in steps from zero, not from the first tick, so a tick at 0 keeps its label.
    // Rounding absorbs the error of the division, which could otherwise drop a step.
    if (std::lround(tick / axes.fitted.step) % every != 0) continue;
    canvas.text(x, panel.bottom() + 12, tickLabel(tick, axes.fitted.step),
                Align::kCentre, kInk);
  }
  double widest = 0;
  for (const double tick : axes.residual.ticks) {
    const double y = axes.residual.place(tick, panel.bottom(), panel.top);
    const std::string label = tickLabel(tick, axes.residual.step);
    canvas.line(panel.left, y, panel.right(), y, 0.5, kGrid);
    canvas.line(panel.left - kTickLength, y, panel.left, y, 0.8, kInk);
    canvas.text(panel.left - 5, y + 3, label, Align::kRight, kInk);
    // The widest label sets how far left the upright axis title must stand to clear them all.
    widest = std::max(widest, canvas.textWidth(label));
  }
  // Zero is on the axis even if all residuals have one sign, since residualAxes starts its range
  // at 0.
  const double zero = axes.residual.place(0, panel.bottom(), panel.top);
  canvas.line(panel.left, zero, panel.right(), zero, 0.9, kGrey);
  canvas.font(kNoteSize);
  canvas.text(panel.left + panel.width / 2, panel.bottom() + 26, "fitted value",
              Align::kCentre, kInk);
  canvas.upwardText(panel.left - widest - 14, panel.top + panel.height / 2,
                    "residual", kInk);
}

// Without a point, the frame stays empty but for the notes.
void drawAxes(Canvas& canvas, const Box& panel, const PlotModel& model,
              const ResidualAxes& axes) {
  if (!model.pavlex.empty() || !model.exact.empty()) drawTicks(canvas, panel, axes);
  // Drawn after the ticks, so the frame covers the ends of the grid lines.
  canvas.framedBox(panel, 0.8, kInk);
}

// Rings first, so that every disc of the exact fit shows whole.
void drawPoints(Canvas& canvas, const PageLayout& layout, const ResidualAxes& axes,
                const PlotModel& model) {
  const Box& panel = layout.residualPanel;
  cairo_t* context = canvas.context();
  // Cairo's clip can only be narrowed, so the saved state is what lifts it again; without the
  // restore, later drawing outside the panel would be cut off.
  cairo_save(context);
  cairo_rectangle(context, panel.left, panel.top, panel.width, panel.height);
  cairo_clip(context);
  for (const ResidualPoint& point : model.pavlex) {
    const PagePoint place = residualPlace(layout, axes, point);
    canvas.pavlexMark(place.x, place.y);
  }
  for (const ResidualPoint& point : model.exact) {
    const PagePoint place = residualPlace(layout, axes, point);
    canvas.exactMark(place.x, place.y);
  }
  cairo_restore(context);
}

// An entry for each fit that has points.
void drawLegend(Canvas& canvas, const Box& panel, const PlotModel& model) {
  canvas.font(kLabelSize);
  const double baseline = panel.top - 5;
  double x = panel.left + 4;
  if (!model.pavlex.empty()) {
    canvas.pavlexMark(x, baseline - 3);
    const std::string pavlex = "PAVLEX (its residual file)";
    canvas.text(x + 7, baseline, pavlex, Align::kLeft, kInk);
    // Moves on only past an entry that was drawn, so the exact fit's entry stands at the left when
    // it is alone.
    x += 7 + canvas.textWidth(pavlex) + 14;
  }
  if (!model.exact.empty()) {
    canvas.exactMark(x, baseline - 3);
    canvas.text(x + 6, baseline, "exact fit of the data as written", Align::kLeft, kInk);
  }
}

constexpr double kNoteLeading = 11;
constexpr double kNoteTop = 12;

struct NoteLine {
  std::string text;
  Colour colour;
};

// What is missing, in the colour of its fit, line by line.
std::vector<NoteLine> noteLines(Canvas& canvas, const Box& panel, const PlotModel& model) {
  canvas.font(kLabelSize);
  const double width = panel.width - 12;
  // The added words promise an exact fit, so they appear only when it has points. If both fits are
  // missing, each note stands by itself.
  const std::pair<std::string, Colour> notes[] = {
      {model.pavlexNote.empty() || model.exact.empty()
           ? model.pavlexNote
           : model.pavlexNote + ": the exact fit alone",
       kPavlexColour},
      {model.exactNote, kExactColour}};
  std::vector<NoteLine> lines;
  for (const auto& [note, colour] : notes) {
    if (note.empty()) continue;
    // The lines belong to a temporary vector that lives as long as the loop, so they can be moved
    // out.
    for (std::string& line : wrappedLines(note, width, canvas.measure())) {
      lines.push_back({std::move(line), colour});
    }
  }
  return lines;
}

// The notes at the panel's top, above every point (the axes keep room
// for them), on a white ground over the grid.
void drawNotes(Canvas& canvas, const Box& panel, const std::vector<NoteLine>& lines) {
  canvas.font(kLabelSize);
  double baseline = panel.top + kNoteTop;
  for (const NoteLine& line : lines) {
    // The ground reaches from 8 above the baseline to 3 below, 11 in all like the leading, so the
    // grounds of successive lines meet without a gap.
    canvas.filledBox({panel.left + 4, baseline - 8, canvas.textWidth(line.text) + 4, 11},
                     kPaper);
    canvas.text(panel.left + 6, baseline, line.text, Align::kLeft, line.colour);
    baseline += kNoteLeading;
  }
}

}  // namespace

void drawResidualPanel(Canvas& canvas, const PageLayout& layout,
                       const PlotModel& model) {
  const Box& panel = layout.residualPanel;
  const std::vector<NoteLine> notes = noteLines(canvas, panel, model);
  // Two lines take 12 + 2 * 11 = 34 points, which is about 0.14 of a panel 240 high.
  const double noteHeight =
      notes.empty() ? 0 : kNoteTop + kNoteLeading * static_cast<double>(notes.size());
  const ResidualAxes axes = residualAxes(model, noteHeight / panel.height);
  canvas.font(kPanelTitleSize, true);
  canvas.text(panel.left, panel.top - 18, "Residuals against fitted values",
              Align::kLeft, kInk);
  drawLegend(canvas, panel, model);
  drawAxes(canvas, panel, model, axes);
  drawPoints(canvas, layout, axes, model);
  // Last, because the white ground would otherwise lie under the grid lines.
  drawNotes(canvas, panel, notes);
}

}  // namespace pavlex::audit
