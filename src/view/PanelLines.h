#pragma once
#include <QColor>
#include <QFont>
#include <QString>
#include <memory>
#include <vector>

namespace calvox::platform {
class Frame;
class Label;
}  // namespace calvox::platform

namespace calvox::view {

class PanelLines;

// One line of the panel under the festival line, written by the feature it belongs to
// (the holiday line, the almanac line, the 纪念日): the feature sets its text and looks,
// the stack places it.
class PanelLine {
 public:
  PanelLine(PanelLines& stack, platform::Label& label) : stack_(stack), label_(label) {}
  PanelLine(const PanelLine&) = delete;
  PanelLine& operator=(const PanelLine&) = delete;

  // The line's text; empty hides it. The stack then places it and the lines under it.
  void Show(const QString& text);
  void SetForeColor(const QColor& colour);
  void SetFont(const QFont& font);
  void SetFontBold(bool bold);
  // Characters after which the line may break, as after a blank (see platform::Label).
  void SetBreakAfter(const QString& characters);

  // Whether the panel is on show (it is hidden while a selection waits for its detail pass).
  bool PanelShown() const;
  const platform::Label& Label() const { return label_; }
  platform::Label& Label() { return label_; }

 private:
  PanelLines& stack_;
  platform::Label& label_;
};

// The panel's lines under the festival line, top to bottom in the order they were added,
// each as wide as the festival line and starting where the text above it ends. None draws
// on or past the panel's border: a line that reaches it shows the lines it has room for,
// the last ending in "…", and its tooltip (and a screen reader) gives the whole text. A
// line breaks at blanks and after the characters its feature names, and never inside a
// date or a number.
//
// Adding a line is AddLine in its place of frmMain's list, its line handed to the feature.
class PanelLines {
 public:
  PanelLines(platform::Frame& panel, const platform::Label& festivalLine);
  ~PanelLines();
  PanelLines(const PanelLines&) = delete;
  PanelLines& operator=(const PanelLines&) = delete;

  // A new line under the others, hidden until its feature shows a text; `name` is its
  // objectName, by which tests and tools find it.
  PanelLine& AddLine(const QString& name);

  // Places every line, from the festival line's text down.
  void LayOut();

  const platform::Frame& Panel() const { return panel_; }

 private:
  platform::Frame& panel_;
  const platform::Label& festival_;
  std::vector<std::unique_ptr<PanelLine>> lines_;
};

}  // namespace calvox::view
