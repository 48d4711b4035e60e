/*
 * Checks the program's texts in English, simplified and traditional Chinese. Text gives the raw
 * string for an id and a language, and the Format functions fill in its version, step number,
 * parameters, path or reason. The EXPECTED table spells out the raw strings; the later tests cover
 * the fallbacks for unknown ids and languages, the choice of language from a numeric id, and the
 * filled-in results, including extreme numbers and inserted texts that contain percent signs.
 */
#include "app/texts/texts.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <iterator>
#include <string>

namespace quorix {
namespace {

// One row of the expected table. The row names its own id, so the order of the rows does not
// matter to the loop that reads them.
struct Expected {
  TextId id;
  const char* english;
  const char* simplified;
  const char* traditional;
};

// The space before the line break belongs to the text; the byte test below looks for it
// separately.
const char* const SINGLE = "Already opened a program! \r\nPlease close the old one and restart!";
// Holds two %s, the path and then the reason, and breaks the line with \n\r, not \r\n.
// LogOpenFailure also uses its length to work out the size of a filled-in message.
const char* const LOG_TEXT = "打开日志文件%s失败，无法记录操作过程！\n\r错误信息为：%s";
// Shared by the three languages, as these labels are not translated. The eight %4d take the fields
// in the order left to right, top to bottom.
const char* const PARAMETERS =
    "L_start:%4d L_end:%4d\n\rR_start:%4d R_end:%4d\n\rL1 H1: %4d %4d\n\rNled_L Nled_R: %4d %4d";

// Every text in every language, as the dialog must show it.
const Expected EXPECTED[] = {
    {TextId::Title, "Norvane - Calibration Software V%0.2f", "Norvane - 屏幕校正程序V%0.2f",
     "Norvane - 螢幕校準程式V%0.2f"},
    {TextId::Calibrate, "Calibrate", "屏幕校准", "螢幕校準"},
    {TextId::NinePointStart, "Calibrate-1/9", "屏幕校准-1/9", "螢幕校準-1/9"},
    {TextId::FineTuneStart, "Fine Turn-1/12", "基准精校-1/12", "基準精校-1/12"},
    {TextId::Shortcut8Start, "Shortcut-1/8", "快捷键-1/8", "快速鍵-1/8"},
    {TextId::ClearShortcut, "Clear Shortcut", "清除快捷键", "清除快速鍵"},
    {TextId::AutoSet, "Auto Set Para", "自动设定参数", "自動設定參數"},
    {TextId::TouchOff, "TurnOff TP", "关闭触控屏", "關閉觸控面板"},
    {TextId::TouchOn, "TurnOn TP", "开启触控屏", "開啟觸控面板"},
    {TextId::SetSystem, "Set System", "设置系统", "設定系統"},
    {TextId::DisplayPara, "Display Para", "显示参数", "顯示參數"},
    {TextId::OsGroup, "Windows", "操作系统", "作業系統"},
    {TextId::RotateGroup, "Screen Rotate", "旋转角度", "旋轉角度"},
    {TextId::Shortcut4Button, "Shortcut-1/4", "快捷键-1/4", "快速鍵-1/4"},
    {TextId::AskCalibrateCaption, "Optical TP 9pt calibrate", "光学9点定位程序", "光學9點定位程式"},
    {TextId::AskCalibrateText, "Do you want to calibrate?", "是否需要校正屏幕？",
     "是否需要校正螢幕？"},
    {TextId::AboutMenu, "&About Quorix...", "关于 Quorix(&A)...", "關於 Quorix(&A)..."},
    {TextId::SingleInstance, SINGLE, "程序已经打开！\r\n请关闭原来的程序后重新启动！",
     "程式已經開啟！\r\n請關閉原來的程式後重新啟動！"},
    {TextId::AboutCaption, "About Quorix", "关于 Quorix", "關於 Quorix"},
    {TextId::AboutVersion, "Calibration Software Ver%0.2f", "校准软件 Ver%0.2f",
     "校準軟體 Ver%0.2f"},
    {TextId::AboutOk, "OK", "确定", "確定"},
    {TextId::ChooseOs, "Please choose win7 or winXP!", "请选择win7或者winXP!",
     "請選擇win7或者winXP!"},
    {TextId::SetFail, "Set Fail!", "系统设定不成功!", "系統設定不成功!"},
    {TextId::CommFail, "TP communication fail!", "触控屏通信失败！", "觸控面板通訊失敗！"},
    {TextId::NinePointStep, "Calibrate-%d/9", "屏幕校准-%d/9", "螢幕校準-%d/9"},
    {TextId::NinePointSecond, "Calibrate-2/9", "屏幕校准-2/9", "螢幕校準-2/9"},
    {TextId::CalDoneWin7, "Calibration complete", "Win7屏幕校正完成", "Win7螢幕校正完成"},
    {TextId::CalDoneXp, "Calibration complete", "WinXP屏幕校正完成", "WinXP螢幕校正完成"},
    {TextId::CalFailed, "Calibration failed", "屏幕校正失败", "螢幕校正失敗"},
    {TextId::FineTuneStep, "Fine Turn-%d/12", "基准精校-%d/12", "基準精校-%d/12"},
    {TextId::FineTuneSecond, "Fine Turn-2/12", "基准精校-2/12", "基準精校-2/12"},
    {TextId::FineDone, "Fine Turn Completed", "精确校正完成", "精確校正完成"},
    {TextId::FineFailed, "Fine Turn Failed", "精确校正错误", "精確校正錯誤"},
    {TextId::LogOpenFailCaption, "Cannot open the log file", "无法打开日志文件", "無法開啟記錄檔"},
    {TextId::LogOpenFailText,
     "Opening the log file %s failed: the procedure cannot be logged!\n\rThe error was: %s",
     LOG_TEXT, "開啟記錄檔%s失敗，無法記錄操作過程！\n\r錯誤訊息為：%s"},
    {TextId::Shortcut8Step, "Shortcut-%d/8", "快捷键-%d/8", "快速鍵-%d/8"},
    {TextId::Shortcut8First, "Shortcut-1/8", "快捷键-1/8", "快速鍵-1/8"},
    {TextId::Shortcut8Second, "Shortcut-2/8", "快捷键-2/8", "快速鍵-2/8"},
    {TextId::Shortcut4Step, "Shortcut-%d/4", "快捷键-%d/4", "快速鍵-%d/4"},
    {TextId::Shortcut4First, "Shortcut-1/4", "快捷键-1/4", "快速鍵-1/4"},
    {TextId::Shortcut4Second, "Shortcut-2/4", "快捷键-2/4", "快速鍵-2/4"},
    {TextId::ClearShortcutAsk, "Shortcut key data will be removed.\r\nDo you want to proceed?",
     "快捷键数据将被清除\r\n您想要进行吗？", "快速鍵資料將被清除\r\n您要繼續嗎？"},
    {TextId::PanelParameters, PARAMETERS, PARAMETERS, PARAMETERS},
};

// Walks the table once per row and asks for the text in the three languages, then with language
// values outside them. The comparison is of contents, so Text may return any pointer to equal
// characters.
TEST(TextsTest, EveryTextInEveryLanguage) {
  // Every text but the open-failure message, which OpenFailureNamesPathReasonAndRemedy checks.
  static_assert(std::size(EXPECTED) == static_cast<std::size_t>(TextId::OpenFailed),
                "one expected row per text");
  // The assertion above ties the 43 rows to the numeric value of OpenFailed. A text numbered
  // before it needs a row here, or this file stops compiling.
  for (const Expected& e : EXPECTED) {
    const int id = static_cast<int>(e.id);
    EXPECT_STREQ(Text(e.id, Language::English), e.english) << "id " << id;
    EXPECT_STREQ(Text(e.id, Language::SimplifiedChinese), e.simplified) << "id " << id;
    EXPECT_STREQ(Text(e.id, Language::TraditionalChinese), e.traditional) << "id " << id;
    // Any other language value reads as English.
    for (int other : {3, -1, 127, -128}) {
      // Language values can arrive by a cast, so a number without a language of its own must still
      // give a readable text. The samples include both ends of a signed byte.
      EXPECT_STREQ(Text(e.id, static_cast<Language>(other)), e.english)
          << "id " << id << " language " << other;
    }
  }
}

TEST(TextsTest, BytesOfWideCharactersAndLineBreaks) {
  // Pinned as bytes so a change of the compiler's character set cannot slip through.
  EXPECT_STREQ(Text(TextId::Calibrate, Language::SimplifiedChinese),
               "\xE5\xB1\x8F\xE5\xB9\x95\xE6\xA0\xA1\xE5\x87\x86");
  // Eight characters of three UTF-8 bytes make 24 bytes. The literal is split inside the seventh
  // character, which is harmless because adjacent literals are joined after their escapes are
  // read.
  EXPECT_STREQ(Text(TextId::CommFail, Language::SimplifiedChinese),
               "\xE8\xA7\xA6\xE6\x8E\xA7\xE5\xB1\x8F\xE9\x80\x9A\xE4\xBF\xA1\xE5\xA4\xB1\xE8\xB4"
               "\xA5\xEF\xBC\x81");
  // Taiwan's 快速鍵 (with the traditional 鍵) in the step format and in the first caption alike.
  EXPECT_STREQ(Text(TextId::Shortcut8Step, Language::TraditionalChinese),
               "\xE5\xBF\xAB\xE9\x80\x9F\xE9\x8D\xB5-%d/8");
  EXPECT_STREQ(Text(TextId::Shortcut8First, Language::TraditionalChinese),
               "\xE5\xBF\xAB\xE9\x80\x9F\xE9\x8D\xB5-1/8");
  const std::string ask = Text(TextId::AskCalibrateText, Language::TraditionalChinese);
  // The full-width question mark takes three bytes in UTF-8, so the last three bytes are compared
  // rather than the last char.
  EXPECT_EQ(ask.substr(ask.size() - 3), "\xEF\xBC\x9F");
  // The two line-break orders are both intended by the expected texts: \r\n after a space here,
  // \n\r in the panel parameters below. Making them uniform would fail one of these checks.
  EXPECT_NE(std::string(Text(TextId::SingleInstance, Language::English)).find("! \r\nPlease"),
            std::string::npos);
  EXPECT_NE(std::string(Text(TextId::PanelParameters, Language::English)).find("%4d\n\rR_start"),
            std::string::npos);
}

// TEXT_ID_COUNT is tried as the first id past the range and -1 as one before it. The result must
// be an empty string and not null: EXPECT_STREQ treats the two as different.
TEST(TextsTest, UnknownIdGivesEmptyText) {
  EXPECT_STREQ(Text(static_cast<TextId>(TEXT_ID_COUNT), Language::English), "");
  EXPECT_STREQ(Text(static_cast<TextId>(-1), Language::SimplifiedChinese), "");
}

// The id must match as a whole. 0x0004 and 0x7C04 end in 04 like the Chinese ids yet give English,
// and 0x0C09 begins with 0C like the traditional 0x0C04 but gives English too.
TEST(TextsTest, ChooseLanguage) {
  const struct {
    std::uint16_t id;
    Language language;
  } cases[] = {
      {0x0804, Language::SimplifiedChinese},
      {0x1004, Language::SimplifiedChinese},
      {0x0404, Language::TraditionalChinese},
      {0x0C04, Language::TraditionalChinese},
      {0x0409, Language::English},
      {0x0000, Language::English},
      {0x0004, Language::English},
      {0x7C04, Language::English},
      {0x0C09, Language::English},
      {0xFFFF, Language::English},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ChooseLanguage(c.id), c.language) << std::hex << c.id;
  }
}

// The zero in 2.07 shows that both decimals are kept. These functions take no version argument, so
// a change of the program's version has to be made in these expectations as well.
TEST(TextsTest, TitleAndAboutCarryTheVersionWithTwoDecimals) {
  EXPECT_EQ(FormatTitle(Language::English), "Norvane - Calibration Software V2.07");
  EXPECT_EQ(FormatTitle(Language::SimplifiedChinese), "Norvane - 屏幕校正程序V2.07");
  EXPECT_EQ(FormatTitle(Language::TraditionalChinese), "Norvane - 螢幕校準程式V2.07");
  // Formatting falls back to English for an unknown language just as Text does.
  EXPECT_EQ(FormatTitle(static_cast<Language>(9)), "Norvane - Calibration Software V2.07");
  EXPECT_EQ(FormatAboutVersion(Language::English), "Calibration Software Ver2.07");
  EXPECT_EQ(FormatAboutVersion(Language::TraditionalChinese), "校準軟體 Ver2.07");
}

// FormatText puts the number in place of %d and leaves the total after the slash as it stands in
// the text.
TEST(TextsTest, StepCaptions) {
  EXPECT_EQ(FormatText(TextId::NinePointStep, Language::English, 3), "Calibrate-3/9");
  EXPECT_EQ(FormatText(TextId::NinePointStep, Language::TraditionalChinese, 9), "螢幕校準-9/9");
  EXPECT_EQ(FormatText(TextId::FineTuneStep, Language::SimplifiedChinese, 12), "基准精校-12/12");
  EXPECT_EQ(FormatText(TextId::Shortcut8Step, Language::TraditionalChinese, 5), "快速鍵-5/8");
  EXPECT_EQ(FormatText(TextId::Shortcut4Step, Language::SimplifiedChinese, 4), "快捷键-4/4");
  // The number is not limited to the range of steps: the first dash is from the caption, the
  // second is the minus sign.
  EXPECT_EQ(FormatText(TextId::Shortcut4Step, Language::English, -7), "Shortcut--7/4");
  // INT_MIN has no positive counterpart in an int, so code that negates the number before writing
  // its digits would overflow on it.
  EXPECT_EQ(FormatText(TextId::FineTuneStep, Language::English, INT_MIN),
            "Fine Turn--2147483648/12");
  EXPECT_EQ(FormatText(TextId::NinePointStep, Language::English, INT_MAX),
            "Calibrate-2147483647/9");
  // Texts without a step number come back unchanged, their other formats untouched.
  EXPECT_EQ(FormatText(TextId::Title, Language::English, 5),
            "Norvane - Calibration Software V%0.2f");
  // The eight %4d are not step numbers: the 5 must not land in them, and reading eight arguments
  // where one was given would be undefined.
  EXPECT_EQ(FormatText(TextId::PanelParameters, Language::English, 5), PARAMETERS);
  EXPECT_EQ(FormatText(TextId::CalDoneXp, Language::SimplifiedChinese, 5), "WinXP屏幕校正完成");
}

// A default-constructed PanelParameters carries the starting values, so changing one of its
// defaults changes this text. Numbers shorter than four characters are padded on the left: 1
// becomes three spaces and a 1.
TEST(TextsTest, PanelParametersAtProgramStart) {
  EXPECT_EQ(FormatPanelParameters(PanelParameters{}),
            "L_start:   1 L_end: 999\n\rR_start:  50 R_end: 959\n\r"
            "L1 H1: 4800 2850\n\rNled_L Nled_R:   45   26");
}

// Four is a minimum width and not a limit. -35 gets one space, -999 fills the field exactly, 12345
// runs over it, and INT32_MIN takes all its eleven characters.
TEST(TextsTest, PanelParametersOfExtremeValuesAreWrittenWhole) {
  PanelParameters p;
  p.L_start = INT32_MIN;
  p.L_end = INT32_MAX;
  p.R_start = -35;
  p.R_end = 12345;
  p.L1 = 0;
  p.H1 = -1;
  p.Nled_L = 1000000000;
  p.Nled_R = -999;
  EXPECT_EQ(FormatPanelParameters(p),
            "L_start:-2147483648 L_end:2147483647\n\rR_start: -35 R_end:12345\n\r"
            "L1 H1:    0   -1\n\rNled_L Nled_R: 1000000000 -999");
}

// Checks the parts a reader needs instead of the whole wording: the path, the reason, the name of
// the rules file and the word root must appear in the three languages. This is the text left out
// of EXPECTED.
TEST(TextsTest, OpenFailureNamesPathReasonAndRemedy) {
  for (Language language :
       {Language::English, Language::SimplifiedChinese, Language::TraditionalChinese}) {
    SCOPED_TRACE(static_cast<int>(language));
    const std::string text = FormatOpenFailure(language, "/dev/hidraw3", "Permission denied");
    EXPECT_NE(text.find("/dev/hidraw3"), std::string::npos);
    EXPECT_NE(text.find("Permission denied"), std::string::npos);
    EXPECT_NE(text.find("70-quorix-panel.rules"), std::string::npos);
    EXPECT_NE(text.find("root"), std::string::npos);
  }
  // Differing results show that neither Chinese version stands in for the other.
  EXPECT_NE(FormatOpenFailure(Language::SimplifiedChinese, "p", "r"),
            FormatOpenFailure(Language::TraditionalChinese, "p", "r"));
  // A path holding printf directives ("%s", "%n") is printed as it is.
  EXPECT_NE(FormatOpenFailure(Language::English, "/dev/%s%n", "").find("/dev/%s%n"),
            std::string::npos);
}

// The path goes into the first %s and the reason into the second. Neither may be read as a format
// again, or the %n in the second example would be acted on.
TEST(TextsTest, LogOpenFailure) {
  EXPECT_EQ(FormatLogOpenFailure(Language::SimplifiedChinese, "finetune.txt", "Access is denied."),
            "打开日志文件finetune.txt失败，无法记录操作过程！\n\r错误信息为：Access is denied.");
  // Percent signs in the inserted texts are shown as they are.
  EXPECT_EQ(FormatLogOpenFailure(Language::SimplifiedChinese, "100%d.txt", "%s%n"),
            "打开日志文件100%d.txt失败，无法记录操作过程！\n\r错误信息为：%s%n");
  // Far longer than a usual fixed buffer, to show that the message is not cut.
  const std::string longName(5000, 'x');
  // Sizes are in bytes: the two %s of the format drop out, which is the 4, the path adds 5000 and
  // the empty reason adds nothing.
  EXPECT_EQ(FormatLogOpenFailure(Language::SimplifiedChinese, longName, "").size(),
            std::string(LOG_TEXT).size() - 4 + 5000);
  EXPECT_EQ(FormatLogOpenFailure(Language::English, "finetune.txt", "No space left on device"),
            "Opening the log file finetune.txt failed: the procedure cannot be logged!\n\r"
            "The error was: No space left on device");
}

}  // namespace
}  // namespace quorix
