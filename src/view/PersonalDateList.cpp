/*
 * Shows the stored dates as rows ordered by their next occurrence and passes adding, editing and
 * removing on to PersonalDates. It never changes a row itself: the Changed signal makes Fill
 * rebuild the whole tree from the store. Each row carries its entry's id, which links the
 * selection to the store and lets it survive a rebuild. Fill ends in Filter, and Filter in
 * UpdateButtons, so visibility and buttons follow each rebuild.
 */
#include "view/PersonalDateList.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "dates/Occurrence.h"
#include "view/PersonalDates.h"
#include "view/QtText.h"

namespace calvox::view {
namespace {

using dates::PersonalDate;

// The header labels are given in this same order. kNote must stay the last real column: the header
// stretches it, and Fill sizes only the columns before it.
enum Column { kName, kKind, kDate, kNext, kDaysUntil, kCount, kReminder, kNote, kColumnCount };

// The role on the name column that holds the entry's id.
constexpr int kIdRole = Qt::UserRole;
constexpr int kRowPadding = 2;     // pixels above and below an entry
constexpr int kColumnPadding = 6;  // pixels either side of an entry

}  // namespace

PersonalDateList::PersonalDateList(PersonalDates& dates, QWidget* parent) : QDialog(parent), dates_(dates) {
  setObjectName(QStringLiteral("PersonalDateList"));
  setWindowTitle(QStringLiteral("纪念日列表"));
  // Closing the window deletes it, so it must be created with new, and a pointer kept elsewhere is
  // dead after the close.
  setAttribute(Qt::WA_DeleteOnClose);
  resize(720, 360);

  filter_ = new QLineEdit(this);
  filter_->setObjectName(QStringLiteral("filter"));
  filter_->setPlaceholderText(QStringLiteral("筛选：名称、类别、日期或备注"));
  filter_->setClearButtonEnabled(true);

  tree_ = new QTreeWidget(this);
  tree_->setObjectName(QStringLiteral("dates"));
  tree_->setColumnCount(kColumnCount);
  tree_->setHeaderLabels({QStringLiteral("名称"), QStringLiteral("类别"), QStringLiteral("日期"),
                          QStringLiteral("下一次"), QStringLiteral("还有"), QStringLiteral("岁数/周年"),
                          QStringLiteral("提醒"), QStringLiteral("备注")});
  tree_->setRootIsDecorated(false);
  tree_->setUniformRowHeights(true);
  tree_->setAlternatingRowColors(true);
  tree_->header()->setStretchLastSection(true);
  tree_->header()->setMinimumSectionSize(48);
  // Air around every entry: rows that do not touch, and columns fitted to their widest
  // entry with room between one column's text and the next.
  tree_->setStyleSheet(QStringLiteral("QTreeView::item { padding: %1px %2px; }").arg(kRowPadding).arg(kColumnPadding));

  auto* add = new QPushButton(QStringLiteral("添加…"), this);
  add->setObjectName(QStringLiteral("add"));
  edit_ = new QPushButton(QStringLiteral("编辑…"), this);
  edit_->setObjectName(QStringLiteral("edit"));
  remove_ = new QPushButton(QStringLiteral("删除"), this);
  remove_->setObjectName(QStringLiteral("remove"));
  auto* close = new QPushButton(QStringLiteral("关闭"), this);
  close->setObjectName(QStringLiteral("close"));

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(add);
  buttons->addWidget(edit_);
  buttons->addWidget(remove_);
  buttons->addStretch();
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(filter_);
  layout->addWidget(tree_);
  layout->addLayout(buttons);

  connect(add, &QPushButton::clicked, this, [this] { dates_.OpenAddDialog(dates_.Today()); });
  connect(edit_, &QPushButton::clicked, this, [this] {
    // An id of 0 means that no visible row is chosen, and nothing happens.
    if (const auto id = CurrentId()) dates_.OpenEditDialog(id);
  });
  // Activation is a double click or Return on a row, depending on the platform.
  connect(tree_, &QTreeWidget::itemActivated, this, [this] {
    if (const auto id = CurrentId()) dates_.OpenEditDialog(id);
  });
  connect(remove_, &QPushButton::clicked, this, [this] {
    if (const auto id = CurrentId()) dates_.AskAndRemove(id, this);
  });
  connect(close, &QPushButton::clicked, this, &QDialog::close);
  // Return belongs to the list (it edits the chosen row), not to a default button.
  for (QPushButton* button : {add, edit_, remove_, close}) button->setAutoDefault(false);
  // Delete removes the chosen row, after the question; in the filter field it edits the text.
  auto* removeKey = new QShortcut(QKeySequence::Delete, this);
  // Going through the button keeps one path for removal: click() does nothing while the button is
  // disabled, so the key is inert when no row is chosen.
  connect(removeKey, &QShortcut::activated, remove_, &QPushButton::click);
  connect(filter_, &QLineEdit::textChanged, this, &PersonalDateList::Filter);
  connect(tree_, &QTreeWidget::currentItemChanged, this, &PersonalDateList::UpdateButtons);
  connect(&dates_, &PersonalDates::Changed, this, &PersonalDateList::Fill);
  Fill();
}

// A row hidden by the filter counts as not chosen, so an entry out of sight can be neither edited
// nor removed. As 0 stands for none, stored ids must not be 0.
std::int64_t PersonalDateList::CurrentId() const {
  const QTreeWidgetItem* item = tree_->currentItem();
  return item != nullptr && !item->isHidden() ? item->data(kName, kIdRole).toLongLong() : 0;
}

void PersonalDateList::UpdateButtons() {
  const bool chosen = CurrentId() != 0;
  edit_->setEnabled(chosen);
  remove_->setEnabled(chosen);
}

void PersonalDateList::Fill() {
  // Read before the tree is cleared: clearing deletes the items, and only the id can find the same
  // entry among the new ones.
  const std::int64_t current = CurrentId();
  const engine::DayNumber today = dates_.Today();
  struct Row {
    // The rows point at the entries instead of copying them, so the store must not change until
    // the tree is filled.
    const PersonalDate* Date;
    std::optional<dates::Occurrence> Next;
  };
  std::vector<Row> rows;
  for (const PersonalDate& d : dates_.All()) rows.push_back({&d, dates::NextOccurrence(d, today)});
  // By the next day; those without one (outside the lunar table) last, by name.
  std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
    // An entry with a next day goes before one without. Two without, or two on the same day,
    // compare equal and the stable sort leaves them in the store's order: 5 days, none, 0 days, 5
    // days becomes 0, 5, 5, none.
    if (a.Next.has_value() != b.Next.has_value()) return a.Next.has_value();
    return a.Next && a.Next->Day < b.Next->Day;
  });

  tree_->clear();
  QTreeWidgetItem* keep = nullptr;
  for (const Row& row : rows) {
    const PersonalDate& d = *row.Date;
    auto* item = new QTreeWidgetItem(tree_);
    item->setData(kName, kIdRole, QVariant::fromValue<qlonglong>(d.Id));
    item->setText(kName, ToQString(d.Name));
    item->setText(kKind, ToQString(dates::NameOf(d.DateKind)));
    item->setText(kDate, ToQString(dates::DateText(d)));
    if (row.Next) {
      const auto g = engine::CivilDateOf(row.Next->Day);
      // Month and day are padded to two digits, as in 2026-01-05.
      item->setText(kNext, QStringLiteral("%1-%2-%3")
                               .arg(g.Year)
                               .arg(g.Month, 2, 10, QLatin1Char('0'))
                               .arg(g.Day, 2, 10, QLatin1Char('0')));
      const long days = row.Next->Day - today;
      item->setText(kDaysUntil, days == 0 ? QStringLiteral("今天") : QStringLiteral("还有%1天").arg(days));
      // The count belongs to the year of the coming occurrence, not to today's.
      item->setText(kCount, ToQString(dates::CountText(d, row.Next->Year)));
    } else {
      // Without a next day, the columns for the days left and the count stay blank.
      item->setText(kNext, QStringLiteral("超出农历查询界限"));
    }
    item->setText(kReminder, ToQString(dates::ReminderText(d.RemindDaysBefore)));
    item->setText(kNote, ToQString(d.Note));
    if (d.Id == current) keep = item;
  }
  for (int c = 0; c < kNote; ++c) tree_->resizeColumnToContents(c);
  // Selected before filtering, so that an entry which no longer matches after an edit is hidden
  // and the buttons go off with it.
  if (keep != nullptr) tree_->setCurrentItem(keep);
  Filter();
}

// Hides the rows that do not contain the text, ignoring case and surrounding blanks: " Mum " finds
// "mum's birthday". An empty field shows every row.
void PersonalDateList::Filter() {
  const QString text = filter_->text().trimmed();
  for (int i = 0; i < tree_->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = tree_->topLevelItem(i);
    bool match = text.isEmpty();
    // Only the columns named in the placeholder are searched, so typing a number does not match
    // the days left or the count.
    for (int c : {kName, kKind, kDate, kNote}) match = match || item->text(c).contains(text, Qt::CaseInsensitive);
    item->setHidden(!match);
  }
  // Hiding a row leaves it the current item and sends no currentItemChanged, so the buttons have
  // to be updated here.
  UpdateButtons();
}

}  // namespace calvox::view
