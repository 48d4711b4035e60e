// Chinese on screen: the captions render as glyphs (a CJK font is installed), and the standard
// buttons of the boxes take Qt's own translation for the dialog's language.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QImage>
#include <QMessageBox>
#include <QPushButton>

#include "app/dialog/control_ids.h"
#include "dialog_session.h"
#include "platform/qt/shell/app_setup.h"
#include "support/fake_link.h"

namespace quorix {
namespace {

using test_support::EnsureApplication;
using test_support::FakeLink;
using test_support::Session;
using test_support::SessionOptions;

// A button of the caption's size showing `text`, rendered as the window would show it.
QImage Render(const QString& text, QSize size) {
  QPushButton button(text);
  button.resize(size);
  return button.grab().toImage();
}

TEST(ChineseRenderingTest, CaptionsRenderAsGlyphsNotBoxes) {
  EnsureApplication();
  FakeLink link;
  SessionOptions options;
  options.language = Language::SimplifiedChinese;
  Session s(link, options);
  auto* calibrate = static_cast<QAbstractButton*>(s.window.Control(IDC_CALIBRATE));
  const QString caption = calibrate->text();
  ASSERT_EQ(caption, QString::fromUtf8("屏幕校准"));

  // Characters that no font has come out as the font's "missing glyph" boxes; without a CJK font
  // the caption would look exactly the same.
  QString boxes;
  for (int i = 0; i < caption.size(); ++i) {
    boxes += QChar(0x0378 + (i % 2));  // unassigned code points
  }
  EXPECT_NE(Render(caption, calibrate->size()), Render(boxes, calibrate->size()));
  // Two different captions of the same length differ too: each character has its own glyph.
  EXPECT_NE(Render(QString::fromUtf8("屏幕校準"), calibrate->size()),
            Render(QString::fromUtf8("屏幕校准"), calibrate->size()));
}

TEST(ChineseRenderingTest, StandardButtonsFollowTheDialogsLanguage) {
  EnsureApplication();
  EXPECT_EQ(InstallQtTranslation(Language::English), nullptr);  // English needs none
  for (Language language : {Language::SimplifiedChinese, Language::TraditionalChinese}) {
    const auto translation = InstallQtTranslation(language);
    ASSERT_NE(translation, nullptr) << "Qt's translations (qt6-translations-l10n) are missing";
    QMessageBox box(QMessageBox::Question, "q", "q", QMessageBox::Yes | QMessageBox::No);
    EXPECT_TRUE(box.button(QMessageBox::Yes)->text().startsWith(QString::fromUtf8("是")))
        << box.button(QMessageBox::Yes)->text().toStdString();
    EXPECT_TRUE(box.button(QMessageBox::No)->text().startsWith(QString::fromUtf8("否")))
        << box.button(QMessageBox::No)->text().toStdString();
  }
  // Removed with the translator: English again.
  QMessageBox box(QMessageBox::NoIcon, "q", "q", QMessageBox::Ok);
  EXPECT_EQ(box.button(QMessageBox::Ok)->text(), "OK");
}

}  // namespace
}  // namespace quorix
