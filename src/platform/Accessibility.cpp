#include "platform/Accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QAbstractItemView>
#include <QMetaObject>
#include <QVariant>
#include <QWidget>

#include "platform/ComboBox.h"
#include "platform/Form.h"
#include "platform/Frame.h"
#include "platform/Label.h"

namespace calvox::platform {
namespace {

constexpr char kKindProperty[] = "calvoxAccessibleKind";
constexpr char kGridProperty[] = "calvoxAccessibleGrid";  // on the grid's keyboard widget
constexpr char kCellOf[] = "calvoxAccessibleCellOf";      // on a cell: the grid's keyboard widget
constexpr char kHeaderOf[] = "calvoxAccessibleHeaderOf";  // on a column header: the same

AccessibleGrid* GridOf(const QWidget* keyboard) {
  if (!keyboard) return nullptr;
  return static_cast<AccessibleGrid*>(keyboard->property(kGridProperty).value<void*>());
}

QWidget* KeyboardOf(const QWidget* part, const char* property) {
  return qobject_cast<QWidget*>(part->property(property).value<QObject*>());
}

bool IsGridPart(const QWidget* w) { return KeyboardOf(w, kCellOf) || KeyboardOf(w, kHeaderOf); }

QAccessibleInterface* InterfaceOf(const QWidget* w) {
  return w ? QAccessible::queryAccessibleInterface(const_cast<QWidget*>(w)) : nullptr;
}

// A control of the form. What it is can change after its interface was made (the grid
// claims its cells after the toolkit may already have asked about them), so every answer
// looks at the control's marks anew.
class ControlAccessible : public QAccessibleWidget,
                          public QAccessibleTableInterface,
                          public QAccessibleTableCellInterface {
 public:
  explicit ControlAccessible(QWidget* w) : QAccessibleWidget(w) {}

  // ---- what the control is ----

  QAccessible::Role role() const override {
    if (Grid()) return QAccessible::Table;
    if (CellGrid()) return QAccessible::Cell;
    if (KeyboardOf(widget(), kHeaderOf)) return QAccessible::ColumnHeader;
    switch (AccessibleKindOf(widget())) {
      case AccessibleKind::PushButton: return QAccessible::Button;
      case AccessibleKind::Text: return QAccessible::StaticText;
      case AccessibleKind::Ignored:
      case AccessibleKind::Default: break;
    }
    if (qobject_cast<const Label*>(widget())) return QAccessible::StaticText;
    return QAccessible::Graphic;
  }

  QString text(QAccessible::Text t) const override {
    if (t != QAccessible::Name) return QAccessibleWidget::text(t);
    if (const AccessibleGrid* grid = Grid()) return grid->Name();
    if (const AccessibleGrid* grid = CellGrid()) return grid->CellName(widget());
    if (!widget()->accessibleName().isEmpty()) return widget()->accessibleName();
    if (const auto* label = qobject_cast<const Label*>(widget())) return label->Caption();
    // a picture says what its tooltip says (the star sign, the zodiac year)
    return widget()->toolTip();
  }

  QRect rect() const override {
    if (Grid()) {
      QRect area;
      for (const QWidget* part : Parts()) area |= InterfaceOf(part)->rect();
      return area;
    }
    if (const AccessibleGrid* grid = CellGrid()) return grid->CellRect(widget());
    return QAccessibleWidget::rect();
  }

  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    // an empty line shows nothing and says nothing
    if (const auto* label = qobject_cast<const Label*>(widget()); label && label->Caption().isEmpty() && !CellGrid())
      s.invisible = true;
    if (Grid()) {
      // The keyboard's widget lies off the window; the table is where its cells are.
      s.invisible = false;
      s.offscreen = false;
      s.focusable = true;
    }
    if (const AccessibleGrid* grid = CellGrid()) {
      const bool selected = grid->SelectedCell() == widget();
      s.selectable = true;
      s.focusable = true;
      s.selected = selected;
      s.focused = selected && KeyboardOf(widget(), kCellOf)->hasFocus();
    }
    return s;
  }

  // ---- where it stands ----

  QAccessibleInterface* parent() const override {
    if (QWidget* keyboard = KeyboardOf(widget(), kCellOf)) return InterfaceOf(keyboard);
    if (QWidget* keyboard = KeyboardOf(widget(), kHeaderOf)) return InterfaceOf(keyboard);
    return QAccessibleWidget::parent();
  }

  int childCount() const override {
    return Grid() ? static_cast<int>(Parts().size()) : QAccessibleWidget::childCount();
  }

  QAccessibleInterface* child(int index) const override {
    if (!Grid()) return QAccessibleWidget::child(index);
    const QList<QWidget*> parts = Parts();
    return index >= 0 && index < parts.size() ? InterfaceOf(parts[index]) : nullptr;
  }

  int indexOfChild(const QAccessibleInterface* child) const override {
    if (!Grid()) return QAccessibleWidget::indexOfChild(child);
    if (!child) return -1;
    return static_cast<int>(Parts().indexOf(qobject_cast<QWidget*>(child->object())));
  }

  QAccessibleInterface* childAt(int x, int y) const override {
    if (!Grid()) return QAccessibleWidget::childAt(x, y);
    for (const QWidget* part : Parts()) {
      QAccessibleInterface* iface = InterfaceOf(part);
      if (iface->rect().contains(x, y)) return iface;
    }
    return nullptr;
  }

  QAccessibleInterface* focusChild() const override {
    if (const AccessibleGrid* grid = Grid()) {
      if (!widget()->hasFocus()) return nullptr;
      const QWidget* cell = grid->SelectedCell();
      return cell && grid->PlaceOf(cell, nullptr, nullptr) ? InterfaceOf(cell) : nullptr;
    }
    return QAccessibleWidget::focusChild();
  }

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TableInterface && Grid()) return static_cast<QAccessibleTableInterface*>(this);
    if (type == QAccessible::TableCellInterface && (CellGrid() || HeaderGrid()))
      return static_cast<QAccessibleTableCellInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  // ---- what it does ----

  QStringList actionNames() const override {
    if (CellGrid() || AccessibleKindOf(widget()) == AccessibleKind::PushButton) return {pressAction()};
    return QAccessibleWidget::actionNames();
  }

  void doAction(const QString& action) override {
    if (action != pressAction()) return QAccessibleWidget::doAction(action);
    if (AccessibleGrid* grid = CellGrid()) {
      grid->SelectCell(widget());
    } else if (AccessibleKindOf(widget()) == AccessibleKind::PushButton) {
      QMetaObject::invokeMethod(widget(), "Click");
    }
  }

  // ---- the table (the grid's keyboard widget) ----

  QAccessibleInterface* caption() const override { return nullptr; }
  QAccessibleInterface* summary() const override { return nullptr; }
  // Row 0 is the weekday headers, as a screen reader finds a column's header in it.
  QAccessibleInterface* cellAt(int row, int column) const override {
    const AccessibleGrid* grid = Grid();
    if (!grid) return nullptr;
    return InterfaceOf(row == 0 ? grid->HeaderAt(column) : grid->CellAt(row - 1, column));
  }
  int selectedCellCount() const override { return static_cast<int>(selectedCells().size()); }
  QList<QAccessibleInterface*> selectedCells() const override {
    const AccessibleGrid* grid = Grid();
    const QWidget* cell = grid ? grid->SelectedCell() : nullptr;
    if (!cell || !grid->PlaceOf(cell, nullptr, nullptr)) return {};
    return {InterfaceOf(cell)};
  }
  QString columnDescription(int column) const override {
    const AccessibleGrid* grid = Grid();
    const QWidget* header = grid ? grid->HeaderAt(column) : nullptr;
    return header ? InterfaceOf(header)->text(QAccessible::Name) : QString();
  }
  QString rowDescription(int) const override { return QString(); }
  int selectedColumnCount() const override { return 0; }
  int selectedRowCount() const override { return 0; }
  int columnCount() const override { return Grid() ? Grid()->ColumnCount() : 0; }
  int rowCount() const override { return Grid() ? Grid()->RowCount() + 1 : 0; }
  QList<int> selectedColumns() const override { return {}; }
  QList<int> selectedRows() const override { return {}; }
  bool isColumnSelected(int) const override { return false; }
  bool isRowSelected(int) const override { return false; }
  bool selectRow(int) override { return false; }
  bool selectColumn(int) override { return false; }
  bool unselectRow(int) override { return false; }
  bool unselectColumn(int) override { return false; }
  void modelChange(QAccessibleTableModelChangeEvent*) override {}

  // ---- a cell of the table ----

  // A header is a cell of row 0 and its own column's header.
  bool isSelected() const override {
    const AccessibleGrid* grid = CellGrid();
    return grid && grid->SelectedCell() == widget();
  }
  QList<QAccessibleInterface*> columnHeaderCells() const override {
    const AccessibleGrid* grid = CellGrid() ? CellGrid() : HeaderGrid();
    const QWidget* header = grid ? grid->HeaderAt(columnIndex()) : nullptr;
    if (!header) return {};
    return {InterfaceOf(header)};
  }
  QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
  int columnIndex() const override {
    if (const AccessibleGrid* grid = HeaderGrid()) {
      for (int c = 0; c < grid->ColumnCount(); ++c)
        if (grid->HeaderAt(c) == widget()) return c;
      return -1;
    }
    int row = -1;
    int column = -1;
    if (const AccessibleGrid* grid = CellGrid()) grid->PlaceOf(widget(), &row, &column);
    return column;
  }
  int rowIndex() const override {
    if (HeaderGrid()) return 0;
    int row = -1;
    int column = -1;
    if (const AccessibleGrid* grid = CellGrid(); grid && grid->PlaceOf(widget(), &row, &column)) return row + 1;
    return -1;
  }
  int columnExtent() const override { return 1; }
  int rowExtent() const override { return 1; }
  QAccessibleInterface* table() const override { return parent(); }

 private:
  AccessibleGrid* Grid() const { return GridOf(widget()); }
  AccessibleGrid* CellGrid() const { return GridOf(KeyboardOf(widget(), kCellOf)); }
  AccessibleGrid* HeaderGrid() const { return GridOf(KeyboardOf(widget(), kHeaderOf)); }

  // The headers, then the cells on show row by row.
  QList<QWidget*> Parts() const {
    QList<QWidget*> parts;
    const AccessibleGrid* grid = Grid();
    if (!grid) return parts;
    for (int c = 0; c < grid->ColumnCount(); ++c)
      if (QWidget* header = grid->HeaderAt(c)) parts.append(header);
    for (int r = 0; r < grid->RowCount(); ++r)
      for (int c = 0; c < grid->ColumnCount(); ++c)
        if (QWidget* cell = grid->CellAt(r, c)) parts.append(cell);
    return parts;
  }
};

// The form and its frame: their controls without the ignored ones and without the grid's
// parts (the grid's table holds those), and a popup menu of the form while it is open,
// which the toolkit leaves out of the tree as it does every popup window.
class ContainerAccessible : public QAccessibleWidget {
 public:
  ContainerAccessible(QWidget* w, QAccessible::Role role) : QAccessibleWidget(w, role) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) {
      if (!widget()->accessibleName().isEmpty()) return widget()->accessibleName();
      if (const auto* frame = qobject_cast<const Frame*>(widget())) return frame->Caption();
    }
    return QAccessibleWidget::text(t);
  }

  int childCount() const override { return static_cast<int>(Children().size()); }
  QAccessibleInterface* child(int index) const override {
    const QList<QWidget*> children = Children();
    return index >= 0 && index < children.size() ? InterfaceOf(children[index]) : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    if (!child) return -1;
    return static_cast<int>(Children().indexOf(qobject_cast<QWidget*>(child->object())));
  }

 private:
  QList<QWidget*> Children() const {
    QList<QWidget*> children;
    for (QObject* object : widget()->children()) {
      auto* w = qobject_cast<QWidget*>(object);
      if (!w) continue;
      if (w->isWindow()) {
        if (w->windowType() == Qt::Popup && w->isVisible()) children.append(w);
        continue;
      }
      if (AccessibleKindOf(w) == AccessibleKind::Ignored || IsGridPart(w)) continue;
      children.append(w);
    }
    return children;
  }
};

// A list is named by what it chooses, "年" or "月", and says its entry as its value; the
// toolkit's own list names itself by its entry on this system.
class ListAccessible : public QAccessibleWidget {
 public:
  explicit ListAccessible(QComboBox* list) : QAccessibleWidget(list, QAccessible::ComboBox) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return widget()->accessibleName();
    if (t == QAccessible::Value) return List()->currentText().trimmed();
    return QAccessibleWidget::text(t);
  }
  int childCount() const override { return 1; }
  QAccessibleInterface* child(int index) const override { return index == 0 ? InterfaceOf(List()->view()) : nullptr; }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return child && child->object() == List()->view() ? 0 : -1;
  }
  QStringList actionNames() const override { return {showMenuAction(), setFocusAction()}; }
  void doAction(const QString& action) override {
    if (action == showMenuAction())
      List()->showPopup();
    else
      QAccessibleWidget::doAction(action);
  }

 private:
  QComboBox* List() const { return static_cast<QComboBox*>(widget()); }
};

QAccessibleInterface* Factory(const QString& className, QObject* object) {
  auto* w = qobject_cast<QWidget*>(object);
  if (!w) return nullptr;
  if (className == QLatin1String(ComboBox::staticMetaObject.className())) {
    return new ListAccessible(static_cast<QComboBox*>(w));
  }
  if (className == QLatin1String(Form::staticMetaObject.className()))
    return new ContainerAccessible(w, QAccessible::Window);
  if (className == QLatin1String(Frame::staticMetaObject.className()))
    return new ContainerAccessible(w, QAccessible::Grouping);
  if (className == QLatin1String(Control::staticMetaObject.className())) return new ControlAccessible(w);
  // Another widget that was given a part (the owner-drawn button), asked for by its own class.
  // Qt asks once for every class the object is of, every control shown: compared in place.
  if (className == QLatin1String(object->metaObject()->className()) && w->property(kKindProperty).isValid())
    return new ControlAccessible(w);
  return nullptr;
}

}  // namespace

void SetAccessibleKind(QWidget* control, AccessibleKind kind) {
  control->setProperty(kKindProperty, static_cast<int>(kind));
}

AccessibleKind AccessibleKindOf(const QWidget* control) {
  const QVariant kind = control->property(kKindProperty);
  return kind.isValid() ? static_cast<AccessibleKind>(kind.toInt()) : AccessibleKind::Default;
}

void SetAccessibleGrid(QWidget* keyboard, AccessibleGrid* grid, const QList<QWidget*>& cells,
                       const QList<QWidget*>& headers) {
  keyboard->setProperty(kGridProperty, grid ? QVariant::fromValue(static_cast<void*>(grid)) : QVariant());
  const QVariant holder = grid ? QVariant::fromValue(static_cast<QObject*>(keyboard)) : QVariant();
  for (QWidget* cell : cells) cell->setProperty(kCellOf, holder);
  for (QWidget* header : headers) header->setProperty(kHeaderOf, holder);
}

void NotifyGridSelection(QWidget* keyboard) {
  if (!QAccessible::isActive()) return;
  const AccessibleGrid* grid = GridOf(keyboard);
  const QWidget* cell = grid ? grid->SelectedCell() : nullptr;
  if (!cell || !grid->PlaceOf(cell, nullptr, nullptr)) return;
  QAccessibleInterface* iface = InterfaceOf(cell);
  QAccessibleEvent selection(iface, QAccessible::Selection);
  QAccessible::updateAccessibility(&selection);
  if (keyboard->hasFocus()) {
    QAccessibleEvent focus(iface, QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
  }
}

void InstallAccessibility() {
  static const bool installed = [] {
    QAccessible::installFactory(Factory);
    return true;
  }();
  (void)installed;
}

}  // namespace calvox::platform
