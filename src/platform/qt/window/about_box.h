// The About box: the program icon, its version line, a notice line and OK.
#pragma once

#include <QDialog>
#include <QString>

#include "app/texts/texts.h"

class QLabel;

namespace quorix {

// The notice line in the dialog's languages.
QString AboutNotice(Language language);

class AboutBox : public QDialog {
  Q_OBJECT

 public:
  // versionLine: the version line in language ("Calibration Software Ver2.07" in English); the
  // title, the notice and OK in language too. Modal; OK or Esc closes it.
  AboutBox(const QString& versionLine, Language language, QWidget* parent = nullptr);

  QString VersionText() const;
  QString NoticeText() const;

 private:
  QLabel* m_version = nullptr;
  QLabel* m_notice = nullptr;
};

}  // namespace quorix
