// The About box: the program icon, its version line, a notice line and OK.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;

namespace quorix {

inline constexpr const char* ABOUT_TITLE = "About Quorix";
inline constexpr const char* ABOUT_NOTICE = "Calibration utility for optical touch panels";

class AboutBox : public QDialog {
  Q_OBJECT

 public:
  // versionLine: "Calibration Software Ver2.07". Modal; OK or Esc closes it.
  explicit AboutBox(const QString& versionLine, QWidget* parent = nullptr);

  QString VersionText() const;
  QString NoticeText() const;

 private:
  QLabel* m_version = nullptr;
  QLabel* m_notice = nullptr;
};

}  // namespace quorix
