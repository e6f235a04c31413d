// The dialog with the real imaging behind it: a roll and an enhancement must
// leave both composed pictures painted and the star's box beside its row.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "tests/imaging/hostile_pictures.h"
#include "tests/imaging/temp_dir.h"
#include "ui/pictures/imaging_pictures.h"
#include "ui/qt/dialog_template.h"
#include "ui/qt/korvane_dlg.h"

namespace korvane {
namespace {

// Distinct opaque colours within a column range of the surface.
std::set<QRgb> ColoursIn(const QImage& image, int fromX, int toX) {
  std::set<QRgb> colours;
  for (int y = 0; y < image.height(); y += 3) {
    for (int x = fromX; x < toX; x += 3) {
      if (qAlpha(image.pixel(x, y)) == 255) colours.insert(image.pixel(x, y));
    }
  }
  return colours;
}

class ImagingDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dialog.SetMessageSink([this](const std::string& text) { messages.push_back(text); });
    dialog.SetClock([] { return 1700000000u; });
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  }
  void Click(int id) {
    QTest::mouseClick(dialog.findChild<QPushButton*>(ControlName(id)), Qt::LeftButton);
  }

  ImagingPictures pictures{KORVANE_ASSET_DIR};
  CKorvaneDlg dialog{pictures};
  std::vector<std::string> messages;
};

TEST_F(ImagingDialogTest, RollPaintsThePanelAndThePropertyPicture) {
  Click(kRollId);
  ASSERT_TRUE(messages.empty()) << messages.front();
  const QImage& surface = dialog.Surface().Backing();
  const int third = dialog.width() / 3;
  // Both pictures cover their whole band, with more than a flat fill in it.
  EXPECT_GT(ColoursIn(surface, 0, third).size(), 10u);
  EXPECT_GT(ColoursIn(surface, 330, 330 + third).size(), 2u);
  EXPECT_EQ(qAlpha(surface.pixel(third - 1, dialog.height() - 1)), 255);
  EXPECT_EQ(qAlpha(surface.pixel(330 + third - 1, dialog.height() - 1)), 255);
  // The gap between them and the controls' side stay the dialog's own.
  EXPECT_EQ(qAlpha(surface.pixel(third + 5, 10)), 0);
  EXPECT_EQ(qAlpha(surface.pixel(330 + third + 5, 10)), 0);
}

TEST_F(ImagingDialogTest, EnhancementRepaintsAndPlacesTheStarsBoxBesideItsRow) {
  Click(kRollId);
  const QImage afterRoll = dialog.Surface().Backing().copy();
  Click(kEnhanceId);
  EXPECT_NE(dialog.Surface().Backing(), afterRoll);
  QCheckBox* box = dialog.View().Boxes().At(0);
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->isVisible());
  // The first star's row starts at 50, its box at 50 * 1.2 + 4.
  EXPECT_EQ(box->geometry(), QRect(310, 64, 20, 20));
}

// A panel whose header claims more than the decoder accepts: the window stays
// up, reports the file, and the rolled weapon can be enhanced.
TEST(ImagingDialogHostileAssetTest, UndecodablePanelIsReportedAndTheRollGoesOn) {
  testing::TempDir dir;
  for (const char* name : kAssetFiles) {
    std::filesystem::copy_file(std::filesystem::path(KORVANE_ASSET_DIR) / name, dir.Path() / name);
  }
  const testing::Bytes panel = testing::JpegClaiming(65000, 65000);
  std::ofstream(dir.Path() / kPanelFile, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(panel.data()),
             static_cast<std::streamsize>(panel.size()));
  ImagingPictures pictures(dir.Path());
  CKorvaneDlg dialog(pictures);
  std::vector<std::string> messages;
  dialog.SetMessageSink([&](const std::string& text) { messages.push_back(text); });
  dialog.findChild<QPushButton*>(ControlName(kRollId))->click();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("ZEP_EXTRACT.jpg (claims 65000 x 65000"), std::string::npos);
  dialog.findChild<QPushButton*>(ControlName(kEnhanceId))->click();
  EXPECT_EQ(dialog.Handlers().Weapon().starLevel, 1);
  EXPECT_GE(dialog.Handlers().Weapon().openCount, 3);
}

}  // namespace
}  // namespace korvane
