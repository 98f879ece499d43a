#pragma once
#include <QRect>
#include <QString>

class QWidget;

namespace calvox::platform {

// What a screen reader is told about a control of a form. The toolkit's own guess for a
// plain widget is an unnamed filler, which is what every label and image would be.
enum class AccessibleKind {
  Default,     // a label reads its caption, an image is an unnamed picture
  Ignored,     // not in the tree: decoration, drag strips, hidden picture stores
  Text,        // a line of text: its caption, or its accessible name when it has one
  PushButton,  // acts on a click: named by its accessible name or caption, "press" clicks it
};

void SetAccessibleKind(QWidget* control, AccessibleKind kind);
AccessibleKind AccessibleKindOf(const QWidget* control);

// A grid of day cells that a screen reader reads as a table: the columns have header
// labels, every cell is a widget of its own (a label), and one cell is selected. The widget
// that holds the keyboard while the user moves in the grid stands for the table, so the
// focus a screen reader follows is on the table and, inside it, on the selected cell.
class AccessibleGrid {
 public:
  virtual ~AccessibleGrid() = default;

  virtual QString Name() const = 0;
  virtual int RowCount() const = 0;
  virtual int ColumnCount() const = 0;
  virtual QWidget* HeaderAt(int column) const = 0;
  // The cell shown at a place of the grid, or null where no day stands.
  virtual QWidget* CellAt(int row, int column) const = 0;
  // The row and column of a cell; false for a cell not on show.
  virtual bool PlaceOf(const QWidget* cell, int* row, int* column) const = 0;
  virtual QString CellName(const QWidget* cell) const = 0;
  // The area of the screen the cell covers, in global pixels.
  virtual QRect CellRect(const QWidget* cell) const = 0;
  virtual const QWidget* SelectedCell() const = 0;
  virtual void SelectCell(QWidget* cell) = 0;
};

// Makes `keyboard` stand for the grid and its cells and headers its children; null ends it
// (the grid's owner does so before it goes).
void SetAccessibleGrid(QWidget* keyboard, AccessibleGrid* grid, const QList<QWidget*>& cells,
                       const QList<QWidget*>& headers);
// Tells screen readers that the grid's selection moved; the focus moves with it while the
// grid holds the keyboard.
void NotifyGridSelection(QWidget* keyboard);

// Installs the interfaces above for the form's controls; the form does it once.
void InstallAccessibility();

}  // namespace calvox::platform
