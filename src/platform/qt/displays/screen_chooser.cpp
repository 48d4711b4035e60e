/*
 * Builds the dialog that lists the screens and turns the user's choice into a signal. m_screens
 * matches the list row for row, so one row number serves both. Choosing and identifying close the
 * dialog with accept() before they emit Chosen or IdentifyAsked, so a listener finds it already
 * finished. Cancel goes through reject() and emits neither.
 */
#include "platform/qt/displays/screen_chooser.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "platform/qt/displays/screen_texts.h"

namespace quorix {

ScreenChooser::ScreenChooser(const QList<QScreen*>& screens, Language language, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(ScreenTextFor(ScreenText::ChooserTitle, language));
  auto* layout = new QVBoxLayout(this);
  auto* hint = new QLabel(ScreenTextFor(ScreenText::ChooserHint, language), this);
  hint->setWordWrap(true);
  layout->addWidget(hint);
  m_list = new QListWidget(this);
  layout->addWidget(m_list);
  const QScreen* current = parent != nullptr ? parent->screen() : nullptr;
  int currentRow = 0;
  for (QScreen* screen : screens) {
    const QRect area = screen->geometry();
    const QString model = screen->model().isEmpty() ? QStringLiteral("?") : screen->model();
    m_list->addItem(ScreenTextFor(ScreenText::ScreenRow, language)
                        .arg(screen->name(), model)
                        .arg(area.width())
                        .arg(area.height())
                        .arg(area.x())
                        .arg(area.y()));
    if (screen == current) {
      // Read before the append, when the size is still the row of this screen.
      currentRow = static_cast<int>(m_screens.size());
    }
    m_screens.append(screen);
  }
  m_list->setCurrentRow(currentRow);
  connect(m_list, &QListWidget::itemActivated, this,
          [this](QListWidgetItem* item) { ChooseRow(m_list->row(item)); });

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* use = buttons->addButton(ScreenTextFor(ScreenText::UseScreen, language),
                                        QDialogButtonBox::AcceptRole);
  QPushButton* identify = buttons->addButton(ScreenTextFor(ScreenText::IdentifyByTouch, language),
                                             QDialogButtonBox::ActionRole);
  buttons->addButton(ScreenTextFor(ScreenText::Cancel, language), QDialogButtonBox::RejectRole);
  use->setDefault(true);
  layout->addWidget(buttons);
  // The button's click is connected instead of the box's accepted signal, so that ChooseRow
  // decides whether the dialog closes.
  connect(use, &QPushButton::clicked, this, [this] { ChooseRow(m_list->currentRow()); });
  connect(identify, &QPushButton::clicked, this, [this] { IdentifyByTouch(); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void ScreenChooser::IdentifyByTouch() {
  accept();
  emit IdentifyAsked();
}

void ScreenChooser::ChooseRow(int row) {
  // The current row is -1 in an empty list, and an entry turns null when its screen is unplugged
  // while the list is open. The dialog then stays open for another choice.
  if (row < 0 || row >= m_screens.size() || m_screens[row] == nullptr) {
    return;
  }
  QScreen* screen = m_screens[row].data();
  accept();
  emit Chosen(screen);
}

}  // namespace quorix
