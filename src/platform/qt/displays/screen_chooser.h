// The choice of the panel's screen: the connected screens listed (name, model, size, position),
// "Use this screen" for the selected one, and "Identify by touch".
#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QScreen>

#include "app/texts/texts.h"

class QListWidget;

namespace quorix {

class ScreenChooser : public QDialog {
  Q_OBJECT

 public:
  // The list starts on the screen that `parent` is on (else the first). language: 0 English,
  // 1 Simplified, 2 Traditional Chinese.
  ScreenChooser(const QList<QScreen*>& screens, Language language, QWidget* parent);

  QListWidget* List() const { return m_list; }
  // Chooses the screen of row `row` as "Use this screen" does.
  void ChooseRow(int row);
  // Closes the list and asks for identify by touch, as its button does.
  void IdentifyByTouch();

 signals:
  void Chosen(QScreen* screen);
  void IdentifyAsked();

 private:
  QList<QPointer<QScreen>> m_screens;
  QListWidget* m_list = nullptr;
};

}  // namespace quorix
