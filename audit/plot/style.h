// The look of the picture: its colours, lines, marks and type sizes, in
// one place for the drawing and for the tests that look for its marks.
#ifndef PAVLEX_AUDIT_PLOT_STYLE_H_
#define PAVLEX_AUDIT_PLOT_STYLE_H_

namespace pavlex::audit {

struct Colour {
  double red;
  double green;
  double blue;
};

// A ring for each row of PAVLEX's run, a smaller disc for the exact fit,
// so that the two stay apart where they fall on the same place.
constexpr Colour kPavlexColour{0.90, 0.38, 0.00};
constexpr Colour kExactColour{0.13, 0.32, 0.62};
constexpr double kPavlexRingRadius = 3.2;
constexpr double kPavlexRingWidth = 1.1;
constexpr double kExactDiscRadius = 1.8;

// Bars of right digits: dark against the data as written, light against
// the stored values; green-blue where the printed field is right, red
// where it is wrong.
constexpr Colour kRightWrittenColour{0.10, 0.50, 0.48};
constexpr Colour kRightStoredColour{0.58, 0.81, 0.78};
constexpr Colour kWrongWrittenColour{0.76, 0.10, 0.14};
constexpr Colour kWrongStoredColour{0.96, 0.62, 0.60};

constexpr Colour kInk{0.0, 0.0, 0.0};
constexpr Colour kGrey{0.45, 0.45, 0.45};
constexpr Colour kGrid{0.88, 0.88, 0.88};
constexpr Colour kPaper{1.0, 1.0, 1.0};

constexpr const char* kFontFamily = "DejaVu Sans";
constexpr double kTitleSize = 12;
constexpr double kPanelTitleSize = 10;
constexpr double kLabelSize = 8;
constexpr double kNoteSize = 9;

}  // namespace pavlex::audit

#endif  // PAVLEX_AUDIT_PLOT_STYLE_H_
