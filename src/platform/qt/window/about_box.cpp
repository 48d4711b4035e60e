#include "platform/qt/window/about_box.h"

#include <QLabel>
#include <QPushButton>
#include <algorithm>

#include "app/texts/texts.h"
#include "platform/qt/common/app_icon.h"
#include "platform/qt/window/dialog_units.h"

namespace quorix {
namespace {

constexpr int RIGHT_MARGIN = 12;

QString InLanguage(TextId id, Language language) {
  return QString::fromUtf8(Text(id, language));
}

}  // namespace

QString AboutNotice(Language language) {
  switch (language) {
    case Language::SimplifiedChinese:
      return QString::fromUtf8("光学触摸屏校准工具");
    case Language::TraditionalChinese:
      return QString::fromUtf8("光學觸控面板校準工具");
    default:
      return QStringLiteral("Calibration utility for optical touch panels");
  }
}

AboutBox::AboutBox(const QString& versionLine, Language language, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(InLanguage(TextId::AboutCaption, language));
  setWindowIcon(AppIcon());
  setModal(true);
  const QSize size = DialogUnitsToPixels(0, 0, 170, 62).size();

  auto* icon = new QLabel(this);
  const QRect iconRect = DialogUnitsToPixels(14, 14, 20, 20);
  icon->setGeometry(QRect(iconRect.topLeft(), QSize(32, 32)));
  icon->setPixmap(AppIcon().pixmap(32, 32));

  m_version = new QLabel(versionLine, this);
  m_version->setGeometry(DialogUnitsToPixels(42, 14, 114, 8));
  m_notice = new QLabel(AboutNotice(language), this);
  m_notice->setGeometry(DialogUnitsToPixels(42, 26, 114, 8));
  // Control 1039 of the box stays empty; it has no picture of its own.

  auto* ok = new QPushButton(InLanguage(TextId::AboutOk, language), this);
  ok->setGeometry(DialogUnitsToPixels(113, 41, 50, 14));
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);

  // The desktop's font may be wider than the one the box was laid out for: the lines keep their
  // whole text, and the box widens with them (OK stays at its right edge).
  int width = size.width();
  for (QLabel* line : {m_version, m_notice}) {
    line->resize(std::max(line->width(), line->sizeHint().width()), line->height());
    width = std::max(width, line->geometry().right() + 1 + RIGHT_MARGIN);
  }
  ok->move(ok->x() + width - size.width(), ok->y());
  setFixedSize(width, size.height());
}

QString AboutBox::VersionText() const {
  return m_version->text();
}

QString AboutBox::NoticeText() const {
  return m_notice->text();
}

}  // namespace quorix
