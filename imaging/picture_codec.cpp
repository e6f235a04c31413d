#include "imaging/picture_codec.h"

#include <algorithm>
#include <csetjmp>
#include <exception>

// jpeglib.h needs size_t and FILE declared first, and jerror.h comes after
// it, for the warnings by name.
// clang-format off
#include <cstddef>
#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>
// clang-format on
#include <png.h>

#include "imaging/picture_header.h"

namespace korvane {

namespace {

// The decoders report a fault by jumping back to where they were started;
// nothing of ours with a destructor lives between there and the fault.
struct JpegFault {
  jpeg_error_mgr manager;
  std::jmp_buf back;
};

[[noreturn]] void JpegFailed(j_common_ptr jpeg) {
  std::longjmp(reinterpret_cast<JpegFault*>(jpeg->err)->back, 1);
}

// Damaged data the decoder steps over is kept; data that ends early is not,
// as it would come out grey from there on.
void JpegWarned(j_common_ptr jpeg, int level) {
  constexpr int kWarning = -1;
  if (level == kWarning && jpeg->err->msg_code == JWRN_JPEG_EOF) JpegFailed(jpeg);
}

void Silent(j_common_ptr) {}

// Decodes the JPEG into `out`, or leaves it empty when it cannot.
void ReadJpeg(std::span<const std::uint8_t> bytes, cv::Mat& out) {
  jpeg_decompress_struct jpeg{};
  JpegFault fault{};
  jpeg.err = jpeg_std_error(&fault.manager);
  fault.manager.error_exit = JpegFailed;
  fault.manager.emit_message = JpegWarned;
  fault.manager.output_message = Silent;
  if (setjmp(fault.back) != 0) {
    jpeg_destroy_decompress(&jpeg);
    out.release();
    return;
  }
  jpeg_create_decompress(&jpeg);
  jpeg_mem_src(&jpeg, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&jpeg, TRUE);
  jpeg.out_color_space = JCS_EXT_BGR;
  jpeg_start_decompress(&jpeg);
  out.create(static_cast<int>(jpeg.output_height), static_cast<int>(jpeg.output_width), CV_8UC3);
  while (jpeg.output_scanline < jpeg.output_height) {
    JSAMPROW row = out.ptr(static_cast<int>(jpeg.output_scanline));
    jpeg_read_scanlines(&jpeg, &row, 1);
  }
  jpeg_finish_decompress(&jpeg);
  jpeg_destroy_decompress(&jpeg);
}

[[noreturn]] void PngFailed(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void PngWarned(png_structp, png_const_charp) {}

struct PngSource {
  std::span<const std::uint8_t> bytes;
  std::size_t at = 0;
};

void ReadPngBytes(png_structp png, png_bytep into, png_size_t count) {
  auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
  if (count > source->bytes.size() - source->at) png_error(png, "the file ends early");
  std::copy_n(source->bytes.data() + source->at, count, into);
  source->at += count;
}

// Every kind of PNG to 8-bit BGR rows.
void AsEightBitBgr(png_structp png) {
  png_set_strip_16(png);
  png_set_strip_alpha(png);
  png_set_palette_to_rgb(png);
  png_set_expand_gray_1_2_4_to_8(png);
  png_set_gray_to_rgb(png);
  png_set_bgr(png);
}

// Decodes the PNG into `out`, or leaves it empty when it cannot.
void ReadPng(std::span<const std::uint8_t> bytes, cv::Mat& out) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngFailed, PngWarned);
  png_infop info = png == nullptr ? nullptr : png_create_info_struct(png);
  PngSource source{bytes};
  if (info == nullptr || setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_read_struct(&png, &info, nullptr);
    out.release();
    return;
  }
  png_set_read_fn(png, &source, ReadPngBytes);
  png_read_info(png, info);
  AsEightBitBgr(png);
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  out.create(static_cast<int>(png_get_image_height(png, info)),
             static_cast<int>(png_get_image_width(png, info)), CV_8UC3);
  for (int pass = 0; pass < passes; ++pass) {
    for (int y = 0; y < out.rows; ++y) png_read_row(png, out.ptr(y), nullptr);
  }
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
}

void WritePngBytes(png_structp png, png_bytep from, png_size_t count) {
  auto* bytes = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  try {
    bytes->insert(bytes->end(), from, from + count);
  } catch (const std::exception&) {
    png_error(png, "out of memory");
  }
}

void NothingToFlush(png_structp) {}

constexpr int kBitsPerSample = 8;

int PngColourType(int channels) {
  if (channels == 1) return PNG_COLOR_TYPE_GRAY;
  return channels == 3 ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA;
}

bool WritePng(const cv::Mat& picture, std::vector<std::uint8_t>& bytes) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngFailed, PngWarned);
  png_infop info = png == nullptr ? nullptr : png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &bytes, WritePngBytes, NothingToFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(picture.cols),
               static_cast<png_uint_32>(picture.rows), kBitsPerSample,
               PngColourType(picture.channels()), PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_set_bgr(png);
  for (int y = 0; y < picture.rows; ++y) png_write_row(png, picture.ptr(y));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

cv::Mat DecodePicture(std::span<const std::uint8_t> bytes) {
  cv::Mat picture;
  if (IsPng(bytes)) {
    ReadPng(bytes, picture);
  } else if (IsJpeg(bytes)) {
    ReadJpeg(bytes, picture);
  }
  return picture;
}

std::optional<std::vector<std::uint8_t>> EncodePng(const cv::Mat& picture) {
  const int type = picture.type();
  if (picture.empty() || (type != CV_8UC1 && type != CV_8UC3 && type != CV_8UC4))
    return std::nullopt;
  std::vector<std::uint8_t> bytes;
  if (!WritePng(picture, bytes)) return std::nullopt;
  return bytes;
}

}  // namespace korvane
