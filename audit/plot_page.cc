/*
 * Draws the whole page onto a cairo context: ground, title, the two panels, then the notes. All
 * parts share one Canvas, whose font stays set between calls, so each part sets its font before it
 * measures or draws text. The places come from one PageLayout.
 */
#include "audit/plot_page.h"

#include "audit/plot_canvas.h"
#include "audit/plot_digits_panel.h"
#include "audit/plot_residual_panel.h"

namespace pavlex::audit {

namespace {

constexpr double kNoteLeading = 12;

void drawTitle(Canvas& canvas, const Box& box, const PlotModel& model) {
  const std::string sizes = ": n = " + std::to_string(model.n) + " rows, k = " +
                            std::to_string(model.k);
  canvas.font(kTitleSize, true);
  const std::string lead = "pavlex-audit of ";
  // Only the file name gives way on a narrow line: the fixed words and the sizes are measured
  // first, in the title's font, and the name gets what is left.
  const double room = box.width - canvas.textWidth(lead + sizes);
  const std::string file = shortenedFromFront(validUtf8(model.file), room,
                                              canvas.measure());
  canvas.text(box.left, box.top + 16, lead + file + sizes, Align::kLeft, kInk);
}

void drawNotes(Canvas& canvas, const Box& box, const PlotModel& model) {
  canvas.font(kNoteSize);
  // One baseline runs through all the notes, so a verdict that wraps into more lines pushes the
  // remedy and the warnings down.
  double baseline = box.top + 10;
  for (const std::string& line :
       wrappedLines("Verdict: " + model.cause, box.width, canvas.measure())) {
    canvas.text(box.left, baseline, line, Align::kLeft, kInk);
    baseline += kNoteLeading;
  }
  if (!model.remedy.empty()) {
    for (const std::string& line :
         wrappedLines("Remedy: " + model.remedy, box.width, canvas.measure())) {
      canvas.text(box.left, baseline, line, Align::kLeft, kInk);
      baseline += kNoteLeading;
    }
  }
  const std::string warnings =
      model.warnings == 0 ? "none"
                          : std::to_string(model.warnings) +
                                ": the rows may not be what the file means (pavlex-audit "
                                "lists them with their lines)";
  const std::string residualFile =
      model.residualFile.empty() ? "" : "Residual file: " + model.residualFile + ". ";
  canvas.text(box.left, baseline, residualFile + "Data warnings: " + warnings,
              Align::kLeft, kInk);
}

}  // namespace

void drawPage(cairo_t* context, const PlotModel& model) {
  Canvas canvas(context);
  const PageLayout layout = pageLayout();
  // The ground must come first, since it would cover anything drawn before it.
  canvas.filledBox({0, 0, kPageWidth, kPageHeight}, kPaper);
  drawTitle(canvas, layout.title, model);
  drawResidualPanel(canvas, layout, model);
  drawDigitsPanel(canvas, layout, model);
  drawNotes(canvas, layout.notes, model);
}

}  // namespace pavlex::audit
