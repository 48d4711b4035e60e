// The nine-point run's record in the application: the PDF beside it, one page, written again
// when the verification is added.
#include "platform/qt/records/service_records.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QProcess>
#include <QStandardPaths>
#include <QThreadPool>

#include "platform/qt/check/verification_record_link.h"
#include "platform/qt/records/record_pdf.h"
#include "platform/records/record_store.h"
#include "qt_test_application.h"
#include "records/record_reader.h"
#include "support/scratch_directory.h"

namespace quorix {
namespace {

using test_support::ScratchDirectory;

ServiceRecord NinePointRecord() {
  ServiceRecord r;
  r.procedure = RecordProcedure::NinePoint;
  r.screen = {"HDMI-1", 1920, 1080, 0, 0, 1.0};
  r.systemMode = 1;
  for (int k = 0; k < 9; ++k) {
    r.targets.push_back({40.0 + 920 * (k % 3), 40.0 + 500 * (k / 3)});
    r.measured.push_back({386.0 + 2000 * (k % 3), 387.0 + 1100 * (k / 3)});
  }
  OutputBytes store{};
  store[1] = 0xF0;
  r.reports = {{store, true}};
  r.restoreReports = {store};
  return r;
}

RecordVerification Verification(bool pass) {
  RecordVerification v;
  v.pass = pass;
  v.meanPx = pass ? 3.1 : 21.0;
  v.worstPx = pass ? 5.2 : 28.0;
  v.desktopMovesTouch = !pass;
  v.crosses = {{{480, 270}, {483, 272}, {482, 271}, 3.6, 0.9},
               {{960, 60}, {965, 64}, {961, 61}, 6.4, {}}};
  return v;
}

int PageCount(const QByteArray& pdf) {
  int pages = 0;
  for (qsizetype at = pdf.indexOf("/Type /Page"); at >= 0;
       at = pdf.indexOf("/Type /Page", at + 1)) {
    pages += pdf.mid(at + 11, 1) == "s" ? 0 : 1;
  }
  return pages;
}

TEST(RecordPdf, OnePageWithAndWithoutVerification) {
  test_support::EnsureApplication();
  ServiceRecord r = NinePointRecord();
  for (bool verified : {false, true}) {
    if (verified) {
      r.verification = Verification(false);
    }
    const QByteArray pdf = DrawRecordPdf(r, Language::English);
    EXPECT_TRUE(pdf.startsWith("%PDF-")) << verified;
    EXPECT_EQ(PageCount(pdf), 1) << verified;
  }
}

// What poppler's `tool` (pdftotext, pdffonts) says of the PDF file at path; empty when the tool is
// missing.
QString Poppler(const QString& tool, const QStringList& arguments) {
  if (QStandardPaths::findExecutable(tool).isEmpty()) {
    return {};
  }
  QProcess process;
  process.start(tool, arguments);
  process.waitForFinished(30000);
  return QString::fromUtf8(process.readAllStandardOutput());
}

// The customer's PDF reads in the window's language, with the glyphs inside the file (a viewer
// without a Chinese font shows them too), the site and the technician on it, and each cross's
// number beside it as in its table row.
TEST(RecordPdf, InTheWindowsLanguageWithItsFontsEmbedded) {
  test_support::EnsureApplication();
  if (QStandardPaths::findExecutable("pdftotext").isEmpty() ||
      QStandardPaths::findExecutable("pdffonts").isEmpty()) {
    GTEST_SKIP() << "poppler-utils (pdftotext, pdffonts) is not installed";
  }
  ScratchDirectory dir;
  ServiceRecord r = NinePointRecord();
  r.verification = Verification(true);
  r.verification->desktopMap = RecordDesktopMap{"RIGHT-1", {}, {}, {}};
  r.site = "台北市 Harbour Clinic";
  r.technician = "林美";
  const struct {
    Language language;
    std::vector<const char*> words;
  } cases[] = {
      {Language::English,
       {"Touch panel calibration", "Pass", "Site:", "Technician:", "Cross", "Predicted"}},
      {Language::SimplifiedChinese,
       {"触摸屏校准", "通过", "地点：", "技术员：", "十字", "预测", "屏幕"}},
      {Language::TraditionalChinese,
       {"觸控面板校準", "通過", "地點：", "技術人員：", "十字", "預測", "螢幕"}},
  };
  for (const auto& c : cases) {
    const std::size_t column = LanguageColumn(c.language);
    SCOPED_TRACE(column);
    const std::string path = dir.Write("record-" + std::to_string(column) + ".pdf",
                                       DrawRecordPdf(r, c.language).toStdString());
    const QString text = Poppler("pdftotext", {QString::fromStdString(path), "-"});
    for (const char* word : c.words) {
      EXPECT_TRUE(text.contains(QString::fromUtf8(word))) << word << "\n" << text.toStdString();
    }
    EXPECT_TRUE(text.contains(QString::fromUtf8("台北市 Harbour Clinic")));
    EXPECT_TRUE(text.contains(QStringLiteral("RIGHT-1"))) << "the touch put on its screen";
    EXPECT_TRUE(text.contains(QString::fromUtf8("林美")));
    // Every font is embedded ("emb" yes): the lines after the two of the header.
    const QStringList fonts =
        Poppler("pdffonts", {QString::fromStdString(path)}).split('\n', Qt::SkipEmptyParts);
    ASSERT_GT(fonts.size(), 2);
    for (qsizetype i = 2; i < fonts.size(); ++i) {
      const QStringList columns = fonts[i].split(' ', Qt::SkipEmptyParts);
      ASSERT_GE(columns.size(), 5) << fonts[i].toStdString();
      EXPECT_EQ(columns[columns.size() - 5], "yes") << fonts[i].toStdString();
    }
  }
  // The crosses' numbers 1 and 2 appear on the picture as well as in the table (text before the
  // table's heading).
  const std::string english =
      dir.Write("numbers.pdf", DrawRecordPdf(r, Language::English).toStdString());
  const QString text = Poppler("pdftotext", {"-raw", QString::fromStdString(english), "-"});
  const qsizetype table = text.indexOf("Cross");
  ASSERT_GT(table, 0);
  const QStringList beforeTable = text.left(table).split('\n', Qt::SkipEmptyParts);
  EXPECT_TRUE(beforeTable.contains("1") && beforeTable.contains("2")) << text.toStdString();
}

TEST(RecordPdf, StoredBesideTheRecordAndRewrittenWithTheVerification) {
  test_support::EnsureApplication();
  ScratchDirectory dir;
  // A site given (cleaned on the way), no technician: the record names the one, not the other.
  RecordFileSink sink(dir.Path().string(),
                      {[] { return std::string("2026-12-16T14:30:05Z"); }, "bench-3", nullptr,
                       [] {
                         return RecordVisit{" Harbour\nClinic ", "  "};
                       }});
  RecordPdfWriter pdf(Language::English);
  sink.AddObserver(pdf);
  ServiceRecord record = NinePointRecord();
  std::string error;
  ASSERT_TRUE(sink.KeepRecord(record, error)) << error;
  const std::string before = dir.Read("2026-12-16T14-30-05Z-nine-point.pdf");
  ASSERT_TRUE(QByteArray::fromStdString(before).startsWith("%PDF-"));

  ASSERT_TRUE(AttachVerification(sink.LastPath(), Verification(true), Language::English, error))
      << error;
  ServiceRecord back;
  ASSERT_TRUE(LoadServiceRecord(sink.LastPath(), back, error)) << error;
  ASSERT_TRUE(back.verification.has_value());
  EXPECT_EQ(*back.verification, Verification(true));
  EXPECT_EQ(back.targets, record.targets);
  EXPECT_EQ(back.site, "Harbour Clinic");
  EXPECT_FALSE(back.technician.has_value());
  const std::string after = dir.Read("2026-12-16T14-30-05Z-nine-point.pdf");
  EXPECT_NE(after, before);
  EXPECT_EQ(PageCount(QByteArray::fromStdString(after)), 1);
}

// The check after the run lands in the run's record, once: the next check finds no record waiting.
TEST(RecordPdf, TheCheckAfterTheRunGoesIntoItsRecord) {
  test_support::EnsureApplication();
  ScratchDirectory dir;
  RecordFileSink sink(dir.Path().string(),
                      {[] { return std::string("2026-12-16T14:30:05Z"); }, "bench-3", nullptr});
  RecordPdfWriter pdf(Language::English);
  sink.AddObserver(pdf);
  LatestNinePointRecord latest(sink, Language::English);
  ServiceRecord record = NinePointRecord();
  std::string error;
  ASSERT_TRUE(sink.KeepRecord(record, error)) << error;

  VerificationResult result;
  result.crosses = VerificationCrosses(1920, 1080);
  for (std::size_t k = 0; k < VERIFICATION_CROSSES; ++k) {
    result.desktop[k] = {result.crosses[k].x + 3, result.crosses[k].y};
    result.hasPredicted[k] = k != 2;
    result.predicted[k] = {result.crosses[k].x + 2, result.crosses[k].y};
    result.errorPx[k] = 3;
  }
  result.meanPx = result.worstPx = 3;
  result.pass = true;
  // The touch was put on the check's screen before this check: the record keeps the map with it.
  const RecordDesktopMap map{"RIGHT-1", {"spread over both screens"}, {"X11: mapped"}, {"right"}};
  latest.NoteMap(map);
  latest.AttachVerification(result, nullptr);
  QThreadPool::globalInstance()->waitForDone();
  ServiceRecord back;
  ASSERT_TRUE(LoadServiceRecord(sink.LastPath(), back, error)) << error;
  ASSERT_TRUE(back.verification.has_value());
  EXPECT_TRUE(back.verification->pass);
  ASSERT_EQ(back.verification->crosses.size(), VERIFICATION_CROSSES);
  EXPECT_EQ(back.verification->crosses[0].predicted.x, result.crosses[0].x + 2);
  // A cross the panel itself never reported keeps the desktop's point.
  EXPECT_EQ(back.verification->crosses[2].predicted, back.verification->crosses[2].desktop);
  EXPECT_FALSE(back.verification->crosses[0].errorMm.has_value());
  EXPECT_EQ(back.verification->desktopMap, map);

  result.pass = false;
  latest.AttachVerification(result, nullptr);
  QThreadPool::globalInstance()->waitForDone();
  ASSERT_TRUE(LoadServiceRecord(sink.LastPath(), back, error)) << error;
  EXPECT_TRUE(back.verification->pass);
}

}  // namespace
}  // namespace quorix
