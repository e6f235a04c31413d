/*
 * Checks that ReadPictureSize takes width and height from the leading bytes of a PNG or JPEG. The
 * cases pair bytes with the expected size, or with none where the header is cut, absent or of
 * another format. Some headers claim enormous sizes, which must be reported as they stand.
 */
#include "imaging/picture_header.h"

#include <gtest/gtest.h>

#include "tests/imaging/hostile_pictures.h"

namespace korvane {
namespace {

using namespace korvane::testing;

struct HeaderCase {
  const char* name;
  Bytes bytes;
  // The 64-bit values let the largest PNG claim, 0xFFFFFFFF, stay 4294967295 instead of turning
  // negative.
  std::optional<std::pair<std::int64_t, std::int64_t>> size;  // width, height
};

void PrintTo(const HeaderCase& c, std::ostream* os) { *os << c.name; }

class ReadPictureSizeTest : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(ReadPictureSizeTest, ReadsTheClaimWithoutDecoding) {
  const auto size = ReadPictureSize(GetParam().bytes);
  // Once both sides agree on having a size, checking one of them is enough before reading both.
  ASSERT_EQ(size.has_value(), GetParam().size.has_value());
  if (size) {
    EXPECT_EQ(size->width, GetParam().size->first);
    EXPECT_EQ(size->height, GetParam().size->second);
  }
}

// A progressive JPEG opens its frame with marker FF C2 instead of the baseline FF C0, so both have
// to be recognised.
const Bytes kProgressive = Encoded(".jpg", Gradient(40, 30),
                                   {cv::IMWRITE_JPEG_PROGRESSIVE, 1, cv::IMWRITE_JPEG_QUALITY, 50});

// A marker segment before the frame header must be stepped over.
Bytes WithCommentSegment(Bytes jpeg) {
  // The length 0x0006 counts its own two bytes and the four characters. The segment goes in at
  // offset 2, right after the start-of-image marker FF D8.
  const Bytes comment{0xFF, 0xFE, 0x00, 0x06, 'h', 'i', '!', '!'};
  jpeg.insert(jpeg.begin() + 2, comment.begin(), comment.end());
  return jpeg;
}

// In a PNG the width fills bytes 16 to 19 and the height 20 to 23, so a cut at 20 leaves a whole
// width but no height. ScanBeforeAnyFrame has a frame header claiming 1 x 1 after the scan marker
// FF DA; the search must stop at the scan and not report it.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadPictureSizeTest,
    ::testing::Values(
        HeaderCase{"Png", Encoded(".png", Gradient(31, 17)), std::pair{31, 17}},
        HeaderCase{"BaselineJpeg", Encoded(".jpg", Gradient(31, 17)), std::pair{31, 17}},
        HeaderCase{"ProgressiveJpeg", kProgressive, std::pair{40, 30}},
        HeaderCase{"JpegAfterAComment", WithCommentSegment(Encoded(".jpg", Gradient(9, 8))),
                   std::pair{9, 8}},
        HeaderCase{"JpegClaimingHuge", JpegClaiming(20000, 20000), std::pair{20000, 20000}},
        HeaderCase{"PngClaimingHuge", PngClaiming(100000, 3), std::pair{100000, 3}},
        HeaderCase{"PngClaimingTheMost", PngClaiming(0xFFFFFFFF, 1), std::pair{0xFFFFFFFF, 1}},
        HeaderCase{"JpegCutBeforeTheFrame", Cut(Encoded(".jpg", Gradient(9, 8)), 30), std::nullopt},
        HeaderCase{"PngCutInTheHeader", Cut(Encoded(".png", Gradient(9, 8)), 20), std::nullopt},
        HeaderCase{"Bitmap", Encoded(".bmp", Gradient(9, 8)), std::nullopt},
        HeaderCase{"Empty", Bytes{}, std::nullopt},
        HeaderCase{"StartOfImageOnly", Bytes{0xFF, 0xD8, 0xFF}, std::nullopt},
        HeaderCase{"ScanBeforeAnyFrame",
                   Bytes{0xFF, 0xD8, 0xFF, 0xDA, 0x00, 0x02, 0xFF, 0xC0, 0, 11, 8, 0, 1, 0, 1},
                   std::nullopt},
        HeaderCase{"Text", Bytes{'r', 'o', 'l', 'l'}, std::nullopt}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace korvane
