#include "view/HolidayImportDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <cstdio>

#include "holidays/HolidayTexts.h"
#include "platform/MsgBox.h"
#include "view/QtColours.h"
#include "view/QtText.h"

namespace calvox::view {
namespace {

QString Escaped(std::string_view text) { return ToQString(text).toHtmlEscaped(); }

// The reading as the grid shows it: per festival its line and a small table per month, the
// days off and working days with the grid's badges.
QString ReadingHtml(const holidays::Arrangement& a, const holidays::ImportPlan& plan) {
  QString html = QStringLiteral("<p><b>%1</b><br>发布：%2<br>来源：%3")
                     .arg(Escaped(a.Title), Escaped(a.Published), Escaped(a.Source));
  for (const auto& amendment : a.Amendments) html += QStringLiteral("<br>修订：%1").arg(Escaped(amendment));
  for (const auto& h : a.OneTime) html += QStringLiteral("<br>另行通知：%1").arg(Escaped(h.Title));
  html += QStringLiteral("</p>");
  std::vector<std::string> rest;
  for (const holidays::ReadingPeriod& period : holidays::ReadingOf(a, &rest)) {
    html += QStringLiteral("<p>%1</p><table cellspacing=\"0\" cellpadding=\"0\"><tr>").arg(Escaped(period.Line));
    for (const holidays::ReadingMonth& month : period.Months) {
      html += QStringLiteral(
                  "<td valign=\"top\" style=\"padding-right: 16px\"><table cellspacing=\"1\" cellpadding=\"2\">"
                  "<tr><td colspan=\"7\" align=\"center\">%1年%2月</td></tr><tr>")
                  .arg(month.Year)
                  .arg(month.Month);
      for (const char* weekday : {"日", "一", "二", "三", "四", "五", "六"})
        html += QStringLiteral("<td align=\"center\" width=\"30\">%1</td>").arg(QString::fromUtf8(weekday));
      html += QStringLiteral("</tr>");
      for (const auto& week : month.Weeks) {
        html += QStringLiteral("<tr>");
        for (const holidays::ReadingCell& cell : week) {
          if (cell.Day == 0) {
            html += QStringLiteral("<td></td>");
          } else if (cell.Mark) {
            const QColor back = palette::ToQColor(holidays::BadgeColourOf(*cell.Mark));
            html += QStringLiteral("<td align=\"right\" style=\"background-color: %1; color: white\">%2%3</td>")
                        .arg(back.name())
                        .arg(cell.Day)
                        .arg(ToQString(holidays::BadgeTextOf(*cell.Mark)));
          } else {
            html += QStringLiteral("<td align=\"right\">%1</td>").arg(cell.Day);
          }
        }
        html += QStringLiteral("</tr>");
      }
      html += QStringLiteral("</table></td>");
    }
    html += QStringLiteral("</tr></table>");
  }
  for (const auto& line : rest) html += QStringLiteral("<p>%1</p>").arg(Escaped(line));
  if (!plan.Differences.empty()) {
    html += QStringLiteral("<p><b>与%1不同：</b><br>")
                .arg(plan.UserFile ? ToQString(plan.Standing).toHtmlEscaped()
                                   : QStringLiteral("%1年已安装的数据").arg(plan.Year));
    for (const auto& line : plan.Differences) html += Escaped(line) + QStringLiteral("<br>");
    html += QStringLiteral("</p>");
  }
  return html;
}

}  // namespace

HolidayImportDialog::HolidayImportDialog(QWidget* parent, holidays::HolidayFolders folders)
    : QDialog(parent), folders_(std::move(folders)) {
  setWindowTitle(QStringLiteral("导入节假日通知"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("把国务院办公厅《关于YYYY年部分节假日安排的通知》的全文粘贴在这里：")));
  notice_ = new QPlainTextEdit;
  notice_->setObjectName(QStringLiteral("NoticeText"));
  notice_->setMinimumSize(560, 140);
  layout->addWidget(notice_);
  auto* sourceRow = new QHBoxLayout;
  sourceRow->addWidget(new QLabel(QStringLiteral("网址：")));
  source_ = new QLineEdit;
  source_->setObjectName(QStringLiteral("NoticeSource"));
  source_->setPlaceholderText(QStringLiteral("文字里没有通知的网址时填写，如 https://www.gov.cn/zhengce/content/…"));
  sourceRow->addWidget(source_);
  layout->addLayout(sourceRow);
  layout->addWidget(new QLabel(QStringLiteral("读出的安排：")));
  reading_ = new QTextBrowser;
  reading_->setObjectName(QStringLiteral("NoticeReading"));
  reading_->setMinimumHeight(220);
  layout->addWidget(reading_);
  problem_ = new QLabel;
  problem_->setObjectName(QStringLiteral("NoticeProblem"));
  problem_->setWordWrap(true);
  problem_->setStyleSheet(QStringLiteral("color: #c00000"));
  layout->addWidget(problem_);
  replace_ = new QCheckBox;
  replace_->setVisible(false);
  layout->addWidget(replace_);
  buttons_ = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel);
  buttons_->button(QDialogButtonBox::Save)->setText(QStringLiteral("保存"));
  buttons_->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
  layout->addWidget(buttons_);
  connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(notice_, &QPlainTextEdit::textChanged, this, &HolidayImportDialog::Reread);
  connect(source_, &QLineEdit::textChanged, this, &HolidayImportDialog::Reread);
  connect(replace_, &QCheckBox::toggled, this, &HolidayImportDialog::UpdateSave);
  Reread();
}

void HolidayImportDialog::Reread() {
  readingResult_.reset();
  plan_ = {};
  const QByteArray text = notice_->toPlainText().toUtf8();
  const std::string source = source_->text().trimmed().toStdString();
  QString problem;
  if (text.trimmed().isEmpty()) {
    reading_->clear();
  } else if (!source.empty() && !holidays::IsNoticeAddress(source)) {
    problem = QStringLiteral("网址须以 http:// 或 https:// 开头，不含空格");
  } else {
    holidays::NoticeText notice;
    notice.Text = std::string(text.constData(), static_cast<std::size_t>(text.size()));
    // An amendment alone changes what stands for its year now.
    holidays::HolidayCalendar standing(folders_, [](std::string_view) {});
    auto read = holidays::ReadNotice(notice, source, [&standing](int year) { return standing.ArrangementOf(year); });
    if (auto* fault = std::get_if<holidays::NoticeError>(&read)) {
      problem =
          fault->NeedsAddress ? QStringLiteral("文字里没有通知的网址：请在“网址”一栏填写") : ToQString(fault->Message);
    } else {
      readingResult_ = std::move(std::get<holidays::NoticeReading>(read));
      plan_ = holidays::PlanImport(*readingResult_, folders_);
      if (!plan_.Fault.empty())
        problem = ToQString(plan_.Fault);
      else if (plan_.Same)
        problem = ToQString(plan_.Standing) + QStringLiteral(" 已是这份安排，不必保存");
    }
  }
  if (readingResult_) {
    reading_->setHtml(ReadingHtml(readingResult_->Result, plan_));
  } else {
    reading_->clear();
  }
  problem_->setText(problem);
  problem_->setVisible(!problem.isEmpty());
  const bool ask = readingResult_ && plan_.NeedsReplace() && plan_.Fault.empty();
  replace_->setText(plan_.UserFile ? QStringLiteral("替换我的%1年文件（原文件保留为 %1.txt.bak）").arg(plan_.Year)
                                   : QStringLiteral("以这份通知代替已安装的%1年数据").arg(plan_.Year));
  replace_->setVisible(ask);
  if (!ask) replace_->setChecked(false);
  UpdateSave();
}

void HolidayImportDialog::UpdateSave() {
  const bool sound = readingResult_ && plan_.Fault.empty() && !plan_.Same;
  buttons_->button(QDialogButtonBox::Save)->setEnabled(sound && (!plan_.NeedsReplace() || replace_->isChecked()));
}

void HolidayImportDialog::accept() {
  if (!readingResult_ || !buttons_->button(QDialogButtonBox::Save)->isEnabled()) return;
  // The files may have changed since the reading: plan again right before writing.
  plan_ = holidays::PlanImport(*readingResult_, folders_);
  std::string fault = plan_.Fault;
  if (fault.empty() && plan_.NeedsReplace() && !replace_->isChecked()) fault = "the year's data changed meanwhile";
  if (fault.empty() && !plan_.Same) fault = holidays::CarryOut(plan_);
  if (!fault.empty()) {
    std::fprintf(stderr, "calvox: the holiday notice was not saved: %s\n", fault.c_str());
    platform::MsgBox(this, QStringLiteral("节假日通知未能保存：%1").arg(ToQString(fault)),
                     platform::MsgBoxButtons::OkOnly, platform::MsgBoxIcon::Exclamation);
    Reread();
    return;
  }
  saved_ = plan_.Year;
  QDialog::accept();
}

}  // namespace calvox::view
