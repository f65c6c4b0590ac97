/*
 * Paints the page from back to front: paper, title, residual panel, digits panel, then the
 * sentences below them. Each panel has a namespace of its own, whose draw function calls its
 * helpers in an order that lets later strokes cover earlier ones. The layout gives the boxes and
 * the model the numbers and texts; what the model lacks becomes a note or is left out. All share
 * the canvas's current font, which counts for measuring as well as writing, so it must be set
 * before text is measured, wrapped or written.
 */
#include "audit/plot/page.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "audit/exact/digits_rule.h"
#include "audit/plot/canvas.h"

namespace pavlex::audit {

namespace {

// ---- The residuals against the fitted values.

namespace residual_panel {

constexpr double kTickLength = 3;
// The least room between two labels of the fitted values.
constexpr double kLabelGap = 6;

// The fitted labels are measured before any is written, to choose how many to leave out. The
// residual labels are measured as they are written, to place the axis title left of the widest.
void drawTicks(Canvas& canvas, const Box& panel, const ResidualAxes& axes) {
  canvas.font(kLabelSize);
  // Every label, or every second or fifth, as far apart as they need.
  double widestFitted = 0;
  for (const double tick : axes.fitted.ticks) {
    widestFitted = std::max(
        widestFitted, canvas.textWidth(tickLabel(tick, axes.fitted.step)));
  }
  // The place of one step less the place of 0 is the distance between neighbouring ticks, wherever
  // the axis starts.
  const double spacing =
      axes.fitted.place(axes.fitted.step, panel.left, panel.right()) -
      axes.fitted.place(0, panel.left, panel.right());
  // With ticks 20 points apart and a widest label of 30, one step is less than the 36 needed but
  // two steps are 40, so every second label stays. If even 10 steps are too narrow, 10 is kept.
  long every = 1;
  for (const long candidate : {1L, 2L, 5L, 10L}) {
    every = candidate;
    if (spacing * static_cast<double>(candidate) >= widestFitted + kLabelGap)
      break;
  }
  for (const double tick : axes.fitted.ticks) {
    const double x = axes.fitted.place(tick, panel.left, panel.right());
    canvas.line(x, panel.top, x, panel.bottom(), 0.5, kGrid);
    canvas.line(x, panel.bottom(), x, panel.bottom() + kTickLength, 0.8, kInk);
    // The tick's number counted from 0, rounded because the quotient may not come out whole. With
    // a step of 0.5 and every second label, -1, 0 and 1 are labelled; 0.5 keeps only its grid line
    // and tick.
    if (std::lround(tick / axes.fitted.step) % every != 0) continue;
    canvas.text(x, panel.bottom() + 12, tickLabel(tick, axes.fitted.step),
                Align::kCentre, kInk);
  }
  double widest = 0;
  for (const double tick : axes.residual.ticks) {
    // The bottom is passed first because y grows down the page: larger residuals stand higher.
    const double y = axes.residual.place(tick, panel.bottom(), panel.top);
    const std::string label = tickLabel(tick, axes.residual.step);
    canvas.line(panel.left, y, panel.right(), y, 0.5, kGrid);
    canvas.line(panel.left - kTickLength, y, panel.left, y, 0.8, kInk);
    canvas.text(panel.left - 5, y + 3, label, Align::kRight, kInk);
    widest = std::max(widest, canvas.textWidth(label));
  }
  const double zero = axes.residual.place(0, panel.bottom(), panel.top);
  canvas.line(panel.left, zero, panel.right(), zero, 0.9, kGrey);
  // The font changes only here, as the labels had to be measured in their own size.
  canvas.font(kNoteSize);
  canvas.text(panel.left + panel.width / 2, panel.bottom() + 26, "fitted value",
              Align::kCentre, kInk);
  canvas.upwardText(panel.left - widest - 14, panel.top + panel.height / 2,
                    "residual", kInk);
}

// Without a point, the frame stays empty but for the notes.
void drawAxes(Canvas& canvas, const Box& panel, const PlotModel& model,
              const ResidualAxes& axes) {
  if (!model.pavlex.empty() || !model.exact.empty())
    drawTicks(canvas, panel, axes);
  // The frame follows the grid, whose lines run right up to the panel's edges.
  canvas.framedBox(panel, 0.8, kInk);
}

// Rings first, so that every disc of the exact fit shows whole.
void drawPoints(Canvas& canvas, const PageLayout& layout,
                const ResidualAxes& axes, const PlotModel& model) {
  const Box& panel = layout.residualPanel;
  cairo_t* context = canvas.context();
  // The clip cuts marks off at the panel's edge. Without the save and the restore below, it would
  // also hide whatever is drawn outside this panel later, the digits panel included.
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
  // Only an entry that is drawn moves x on, so the exact fit's entry starts at the left when
  // PAVLEX has no points.
  double x = panel.left + 4;
  if (!model.pavlex.empty()) {
    canvas.pavlexMark(x, baseline - 3);
    const std::string pavlex = "PAVLEX (its residual file)";
    canvas.text(x + 7, baseline, pavlex, Align::kLeft, kInk);
    x += 7 + canvas.textWidth(pavlex) + 14;
  }
  if (!model.exact.empty()) {
    canvas.exactMark(x, baseline - 3);
    canvas.text(x + 6, baseline, "exact fit of the data as written",
                Align::kLeft, kInk);
  }
}

// draw reserves room with these two values and drawNotes places the lines by them, so they must
// stay shared. Two lines reserve 12 + 2 x 11 = 34 points; the second has its baseline at 23 and
// its ground ends at 26.
constexpr double kNoteLeading = 11;
constexpr double kNoteTop = 12;

struct NoteLine {
  std::string text;
  Colour colour;
};

// What is missing, in the colour of its fit, line by line.
std::vector<NoteLine> noteLines(Canvas& canvas, const Box& panel,
                                const PlotModel& model) {
  // The lines are wrapped in the size drawNotes writes them in; with another, they would break at
  // the wrong width.
  canvas.font(kLabelSize);
  const double width = panel.width - 12;
  // The added words promise an exact fit, so they appear only if it has points.
  const std::pair<std::string, Colour> notes[] = {
      {model.pavlexNote.empty() || model.exact.empty()
           ? model.pavlexNote
           : model.pavlexNote + ": the exact fit alone",
       kPavlexColour},
      {model.exactNote, kExactColour}};
  std::vector<NoteLine> lines;
  for (const auto& [note, colour] : notes) {
    if (note.empty()) continue;
    for (std::string& line : wrappedLines(note, width, canvas.measure())) {
      lines.push_back({std::move(line), colour});
    }
  }
  return lines;
}

// The notes at the panel's top, above every point (the axes keep room
// for them), on a white ground over the grid.
void drawNotes(Canvas& canvas, const Box& panel,
               const std::vector<NoteLine>& lines) {
  canvas.font(kLabelSize);
  double baseline = panel.top + kNoteTop;
  for (const NoteLine& line : lines) {
    // The ground reaches 2 points past the text on either side and from 8 above to 3 below the
    // baseline. At a leading of 11, the grounds of two lines just meet and none covers the line
    // before.
    canvas.filledBox(
        {panel.left + 4, baseline - 8, canvas.textWidth(line.text) + 4, 11},
        kPaper);
    canvas.text(panel.left + 6, baseline, line.text, Align::kLeft, line.colour);
    baseline += kNoteLeading;
  }
}

// The notes are wrapped before the axes are made, because their height, as a share of the panel's,
// is the headroom the axes must leave. They are drawn last so that their ground hides the grid.
void draw(Canvas& canvas, const PageLayout& layout, const PlotModel& model) {
  const Box& panel = layout.residualPanel;
  const std::vector<NoteLine> notes = noteLines(canvas, panel, model);
  const double noteHeight =
      notes.empty()
          ? 0
          : kNoteTop + kNoteLeading * static_cast<double>(notes.size());
  const ResidualAxes axes = residualAxes(model, noteHeight / panel.height);
  canvas.font(kPanelTitleSize, true);
  canvas.text(panel.left, panel.top - 18, "Residuals against fitted values",
              Align::kLeft, kInk);
  drawLegend(canvas, panel, model);
  drawAxes(canvas, panel, model, axes);
  drawPoints(canvas, layout, axes, model);
  drawNotes(canvas, panel, notes);
}

}  // namespace residual_panel

// ---- The right digits of each printed figure.

namespace digits_panel {

constexpr double kBarLabelSize = 6.5;
constexpr double kStub = 2.5;

// Puts 0 at the left edge and kMostDigits at the right. The count is taken as a double because a
// division of integers would give 0 for each count below kMostDigits.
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
    canvas.text(x, panel.bottom() + 12, std::to_string(digits), Align::kCentre,
                kInk);
  }
  canvas.framedBox(panel, 0.8, kInk);
}

// The colour tells of the printed field, the bar's length of the value behind it, so a long bar
// can still be red.
Colour barColour(const DigitsBar& bar, bool written) {
  if (bar.wrong) return written ? kWrongWrittenColour : kWrongStoredColour;
  return written ? kRightWrittenColour : kRightStoredColour;
}

// One bar from `top` with `height`, its count after its end.
void drawBar(Canvas& canvas, const Box& panel, double top, double height,
             const std::optional<DigitsBar>& bar, bool written) {
  canvas.font(kBarLabelSize);
  const double baseline = top + height / 2 + 2.3;
  if (!bar) {
    canvas.text(panel.left + 3, baseline, "undefined", Align::kLeft, kGrey);
    return;
  }
  // A bar of no digit keeps a stub, so that its colour shows.
  const double end =
      std::max(digitsPlace(panel, bar->digits), panel.left + kStub);
  canvas.filledBox({panel.left, top, end - panel.left, height},
                   barColour(*bar, written));
  // A wrong count is dark red for both references, also beside a light bar. At kMostDigits the bar
  // ends at the frame and its count stands outside the panel.
  canvas.text(end + 2, baseline, std::to_string(bar->digits), Align::kLeft,
              bar->wrong ? kWrongWrittenColour : kInk);
}

// In a band 25 points high, the upper bar runs from 4 to 12 and the lower from 13 to 21, while the
// mark of the printed digits runs from 2 to 23 and so crosses both.
void drawFigure(Canvas& canvas, const Box& band, const Box& panel,
                const FigureDigits& figure) {
  canvas.font(kLabelSize);
  canvas.text(panel.left - 6, band.top + band.height / 2 + 3, figure.label,
              Align::kRight, kInk);
  drawBar(canvas, panel, band.top + 0.16 * band.height, 0.32 * band.height,
          figure.written, true);
  drawBar(canvas, panel, band.top + 0.52 * band.height, 0.32 * band.height,
          figure.stored, false);
  if (!figure.printedDigits) return;
  // Drawn after the bars to stay visible on them. A bar that ends left of this line has fewer
  // right digits than the field shows.
  const double x = digitsPlace(panel, *figure.printedDigits);
  canvas.line(x, band.top + 0.08 * band.height, x,
              band.bottom() - 0.08 * band.height, 1.3, kInk);
}

void drawLegend(Canvas& canvas, const Box& panel) {
  canvas.font(kLabelSize);
  const double left = panel.left - 60;
  double baseline = panel.bottom() + 26;
  // The baseline is captured by reference, so the second call draws its squares 10 points lower.
  // The result is where the text starts: two squares of 6 and a gap of 4.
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
  canvas.text(left + 16, baseline,
              "digits the field prints; red: printed wrong", Align::kLeft,
              kInk);
}

void draw(Canvas& canvas, const PageLayout& layout, const PlotModel& model) {
  const Box& panel = layout.digitsPanel;
  canvas.font(kPanelTitleSize, true);
  canvas.text(panel.left - 60, panel.top - 18,
              "Right digits of each printed figure", Align::kLeft, kInk);
  drawAxis(canvas, panel);
  // Without figures the note takes the place of the bars, and the legend is left out.
  if (model.figures.empty()) {
    canvas.font(kLabelSize);
    double baseline = panel.top + 14;
    for (const std::string& line :
         wrappedLines(model.figuresNote, panel.width - 12, canvas.measure())) {
      canvas.text(panel.left + 6, baseline, line, Align::kLeft, kPavlexColour);
      baseline += 11;
    }
    return;
  }
  // The return above keeps this divisor from being 0. Ten figures get a tenth of the height each.
  const double bandHeight =
      panel.height / static_cast<double>(model.figures.size());
  for (std::size_t f = 0; f < model.figures.size(); ++f) {
    const Box band{panel.left, panel.top + static_cast<double>(f) * bandHeight,
                   panel.width, bandHeight};
    drawFigure(canvas, band, panel, model.figures[f]);
  }
  drawLegend(canvas, panel);
}

}  // namespace digits_panel

// ---- The page: the title, the panels and the notes below them.

constexpr double kNoteLeading = 12;

// The file name gets only the width that the fixed words leave, measured in the bold title font,
// so a long path gives way and not n and k.
void drawTitle(Canvas& canvas, const Box& box, const PlotModel& model) {
  const std::string sizes = ": n = " + std::to_string(model.n) +
                            " rows, k = " + std::to_string(model.k);
  canvas.font(kTitleSize, true);
  const std::string lead = "pavlex-audit of ";
  const double room = box.width - canvas.textWidth(lead + sizes);
  // A file name may hold any bytes but cairo takes text as UTF-8, so the name is made valid before
  // it is measured and cut.
  const std::string file =
      shortenedFromFront(validUtf8(model.file), room, canvas.measure());
  canvas.text(box.left, box.top + 16, lead + file + sizes, Align::kLeft, kInk);
}

void drawNotes(Canvas& canvas, const Box& box, const PlotModel& model) {
  canvas.font(kNoteSize);
  double baseline = box.top + 10;
  for (const std::string& line :
       wrappedLines("Verdict: " + model.cause, box.width, canvas.measure())) {
    canvas.text(box.left, baseline, line, Align::kLeft, kInk);
    baseline += kNoteLeading;
  }
  // Without a remedy no line is left blank: the baseline stays and the last line moves up.
  if (!model.remedy.empty()) {
    for (const std::string& line :
         wrappedLines("Remedy: " + model.remedy, box.width, canvas.measure())) {
      canvas.text(box.left, baseline, line, Align::kLeft, kInk);
      baseline += kNoteLeading;
    }
  }
  const std::string warnings =
      model.warnings == 0
          ? "none"
          : std::to_string(model.warnings) +
                ": the rows may not be what the file means (pavlex-audit "
                "lists them with their lines)";
  // Carries its own full stop and blank, so that "Data warnings" can follow directly, or begin the
  // line when this is empty.
  const std::string residualFile =
      model.residualFile.empty()
          ? ""
          : "Residual file: " + model.residualFile + ". ";
  canvas.text(box.left, baseline, residualFile + "Data warnings: " + warnings,
              Align::kLeft, kInk);
}

}  // namespace

void drawPage(cairo_t* context, const PlotModel& model) {
  Canvas canvas(context);
  const PageLayout layout = pageLayout();
  // Fills the whole page, so anything drawn before it would be lost.
  canvas.filledBox({0, 0, kPageWidth, kPageHeight}, kPaper);
  drawTitle(canvas, layout.title, model);
  residual_panel::draw(canvas, layout, model);
  digits_panel::draw(canvas, layout, model);
  drawNotes(canvas, layout.notes, model);
}

}  // namespace pavlex::audit
