/*
 * Checks DecodePicture and EncodePng against OpenCV's own codecs. For decoding, both decoders get
 * the same bytes and must yield identical 8-bit BGR pixels, first on the asset files and then on
 * pictures encoded in memory. Input that is cut short or of another format must decode to an empty
 * picture. For encoding, OpenCV reads the PNG back and must find the type and pixels that went in.
 */
#include "imaging/picture_codec.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <opencv2/imgcodecs.hpp>
#include <string>
#include <vector>

#include "hostile_pictures.h"

namespace korvane {
namespace {

using testing::Bytes;
using testing::Cut;
using testing::Encoded;
using testing::Gradient;

// OpenCV's own decoder is the oracle: the pictures must come out pixel for
// pixel as they did when the programs decoded with it.
cv::Mat OpenCvDecoded(const Bytes& bytes) {
  // The Mat only wraps the bytes as one row, without a copy. The const_cast is there because that
  // constructor takes a non-const pointer; imdecode just reads. IMREAD_COLOR yields three 8-bit
  // channels whatever the file holds, which is the type ExpectSamePixels asks for.
  return cv::imdecode(
      cv::Mat(1, static_cast<int>(bytes.size()), CV_8UC1, const_cast<std::uint8_t*>(bytes.data())),
      cv::IMREAD_COLOR);
}

void ExpectSamePixels(const cv::Mat& ours, const cv::Mat& theirs) {
  // Emptiness, type and size come first because cv::norm throws on pictures that don't match.
  // NORM_INF is the largest difference in any channel, so 0 means every value is equal.
  ASSERT_FALSE(ours.empty());
  ASSERT_EQ(ours.type(), CV_8UC3);
  ASSERT_EQ(ours.size(), theirs.size());
  EXPECT_EQ(cv::norm(ours, theirs, cv::NORM_INF), 0);
}

TEST(PictureCodecTest, DecodesTheNineAssetsAsOpenCvDoes) {
  int decoded = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(KORVANE_SOURCE_DIR) / "assets")) {
    if (entry.path().extension() != ".jpg") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    // The extra parentheses around the first iterator keep this line from being parsed as a
    // function declaration.
    const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Failures are reported inside ExpectSamePixels, so the trace is what tells which asset was
    // being decoded.
    SCOPED_TRACE(entry.path().filename().string());
    ExpectSamePixels(DecodePicture(bytes), OpenCvDecoded(bytes));
    ++decoded;
  }
  // Without the count, a folder holding no .jpg file would let the test pass with nothing
  // compared.
  EXPECT_EQ(decoded, 9);
}

struct KindCase {
  const char* name;
  Bytes bytes;
};

class PictureKindTest : public ::testing::TestWithParam<KindCase> {};

TEST_P(PictureKindTest, DecodesAsOpenCvDoes) {
  ExpectSamePixels(DecodePicture(GetParam().bytes), OpenCvDecoded(GetParam().bytes));
}

// The first two thirds of a picture's bytes: well into its compressed data.
Bytes TwoThirdsOf(const Bytes& bytes) { return Cut(bytes, bytes.size() * 2 / 3); }

// Takes the width first, whereas the cv::Mat constructor takes rows first.
cv::Mat Noise(int width, int height, int type) {
  cv::Mat picture(height, width, type);
  cv::randu(picture, 0, 65535);
  return picture;
}

// The kinds differ in what must happen on the way to 8-bit BGR: grey is spread over three
// channels, alpha is dropped and 16-bit samples are reduced to 8. The 37 x 29 JPEG isn't a
// multiple of its 8 x 8 blocks, so its edge blocks are only partly used.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PictureKindTest,
    ::testing::Values(KindCase{"BaselineJpeg", Encoded(".jpg", Gradient(37, 29))},
                      KindCase{"ProgressiveJpeg", Encoded(".jpg", Gradient(40, 30),
                                                          {cv::IMWRITE_JPEG_PROGRESSIVE, 1})},
                      KindCase{"GreyJpeg", Encoded(".jpg", Noise(17, 9, CV_8UC1))},
                      KindCase{"ColourPng", Encoded(".png", Noise(31, 17, CV_8UC3))},
                      KindCase{"GreyPng", Encoded(".png", Noise(5, 7, CV_8UC1))},
                      KindCase{"PngWithAlpha", Encoded(".png", Noise(6, 4, CV_8UC4))},
                      KindCase{"SixteenBitPng", Encoded(".png", Noise(9, 3, CV_16UC3))},
                      KindCase{"SixteenBitGreyPngWithAlpha",
                               Encoded(".png", Noise(4, 4, CV_16UC4))}),
    [](const auto& p) { return std::string(p.param.name); });

struct RefusedCase {
  const char* name;
  Bytes bytes;
};

class RefusedPictureTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedPictureTest, DecodesToNothing) {
  EXPECT_TRUE(DecodePicture(GetParam().bytes).empty());
}

// A picture cut in its data must be refused whole, not returned with its missing part filled in.
// In the PNG cut at 60 bytes, the signature and header chunk are intact, since they end at byte
// 33. The bitmap is complete, but its format isn't accepted.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedPictureTest,
    ::testing::Values(
        RefusedCase{"JpegEndingInItsScan", TwoThirdsOf(Encoded(".jpg", Gradient(80, 384)))},
        RefusedCase{"JpegCutInItsTables", Cut(Encoded(".jpg", Gradient(23, 23)), 200)},
        RefusedCase{"JpegSignatureAlone", Bytes{0xFF, 0xD8}},
        RefusedCase{"PngCutInItsData", Cut(Encoded(".png", Gradient(23, 23)), 60)},
        RefusedCase{"Bitmap", Encoded(".bmp", Gradient(4, 4))}, RefusedCase{"Nothing", Bytes{}}),
    [](const auto& p) { return std::string(p.param.name); });

struct EncodeCase {
  const char* name;
  // Copying a Mat shares its pixels and counts references, so the case cut from a larger picture
  // keeps that picture's buffer alive.
  cv::Mat picture;
};

class EncodePngTest : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(EncodePngTest, OpenCvReadsBackTheSamePixels) {
  const cv::Mat& picture = GetParam().picture;
  const std::optional<Bytes> png = EncodePng(picture);
  ASSERT_TRUE(png);
  // IMREAD_UNCHANGED keeps the stored channels; IMREAD_COLOR would return three for the grey and
  // four-channel cases and fail the type check.
  const cv::Mat back = cv::imdecode(*png, cv::IMREAD_UNCHANGED);
  ASSERT_EQ(back.type(), picture.type());
  EXPECT_EQ(cv::norm(back, picture, cv::NORM_INF), 0);
}

// The last case is a view 20 pixels wide into rows of 40: 60 bytes of pixels, but 120 bytes from
// row to row. The encoder must follow the row step.
INSTANTIATE_TEST_SUITE_P(Types, EncodePngTest,
                         ::testing::Values(EncodeCase{"Bgr", Noise(33, 21, CV_8UC3)},
                                           EncodeCase{"Grey", Noise(7, 5, CV_8UC1)},
                                           EncodeCase{"Bgra", Noise(4, 9, CV_8UC4)},
                                           EncodeCase{
                                               "PartOfALargerPicture",
                                               Noise(40, 30, CV_8UC3)(cv::Rect(3, 4, 20, 10))}),
                         [](const auto& p) { return std::string(p.param.name); });

// Together with the cases above, this marks the accepted types: 8-bit with one, three or four
// channels. Two channels or 16-bit samples give no PNG.
TEST(EncodePngTest, RefusesAnEmptyPictureAndOtherTypes) {
  EXPECT_FALSE(EncodePng(cv::Mat()));
  EXPECT_FALSE(EncodePng(Noise(3, 3, CV_16UC3)));
  EXPECT_FALSE(EncodePng(Noise(3, 3, CV_8UC2)));
}

}  // namespace
}  // namespace korvane
