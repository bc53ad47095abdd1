// libjpeg-turbo's decoder and encoder in memory. libjpeg reports a failure by calling its error
// handler, which must not return: here it jumps back (longjmp) into the one small function that
// set the jump, which touches nothing of its own after it but through pointers to what its caller
// owns; the caller then frees the coder. No C++ exception ever passes through libjpeg's C frames.
#include "host/pictures/jpeg_codec.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>

// jpeglib.h takes FILE and size_t from <cstdio>, included before it.
// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

namespace {

struct ErrorJump {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

void JumpBack(j_common_ptr coder) { std::longjmp(reinterpret_cast<ErrorJump*>(coder->err)->jump, 1); }
void Silent(j_common_ptr) {}  // warnings are counted (num_warnings), never printed

jpeg_error_mgr* JumpingErrors(ErrorJump& errors) {
  jpeg_std_error(&errors.manager);
  errors.manager.error_exit = JumpBack;
  errors.manager.output_message = Silent;
  return &errors.manager;
}

// Rows handed to libjpeg at a time: it decodes and encodes several at once where it can.
const int kRowsAtOnce = 16;

bool Decode(jpeg_decompress_struct* decoder, ErrorJump* errors, const BYTE* bytes, size_t size, int eighths,
            Pixels* out, bool* noMemory) {
  if (setjmp(errors->jump)) return false;
  jpeg_create_decompress(decoder);
  jpeg_mem_src(decoder, bytes, static_cast<unsigned long>(size));
  jpeg_read_header(decoder, TRUE);
  decoder->scale_num = static_cast<unsigned>(eighths);
  decoder->scale_denom = 8;
  decoder->out_color_space = decoder->num_components == 1 ? JCS_GRAYSCALE : JCS_RGB;
  decoder->dct_method = JDCT_ISLOW;
  jpeg_calc_output_dimensions(decoder);
  const size_t bytesNeeded = SampleBytes(static_cast<int>(decoder->output_width),
                                         static_cast<int>(decoder->output_height), decoder->out_color_components);
  BYTE* samples = bytesNeeded ? static_cast<BYTE*>(std::malloc(bytesNeeded)) : nullptr;
  if (!samples) {
    *noMemory = bytesNeeded != 0;
    return false;
  }
  out->samples.reset(samples);
  out->width = static_cast<int>(decoder->output_width);
  out->height = static_cast<int>(decoder->output_height);
  out->channels = decoder->out_color_components;
  jpeg_start_decompress(decoder);
  while (decoder->output_scanline < decoder->output_height) {
    JSAMPROW rows[kRowsAtOnce];
    for (int i = 0; i < kRowsAtOnce; ++i)
      rows[i] = out->Row(static_cast<int>(std::min(decoder->output_scanline + i, decoder->output_height - 1)));
    jpeg_read_scanlines(decoder, rows,
                        std::min<JDIMENSION>(kRowsAtOnce, decoder->output_height - decoder->output_scanline));
  }
  jpeg_finish_decompress(decoder);
  return errors->manager.num_warnings == 0;
}

bool Encode(jpeg_compress_struct* encoder, ErrorJump* errors, const Pixels* pixels, int quality, bool optimizeCoding,
            unsigned char** buffer, unsigned long* size) {
  if (setjmp(errors->jump)) return false;
  jpeg_create_compress(encoder);
  jpeg_mem_dest(encoder, buffer, size);
  encoder->image_width = static_cast<JDIMENSION>(pixels->width);
  encoder->image_height = static_cast<JDIMENSION>(pixels->height);
  encoder->input_components = pixels->channels;
  encoder->in_color_space = pixels->channels == 1 ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(encoder);  // YCbCr with the luma sampled twice as densely both ways: 4:2:0
  jpeg_set_quality(encoder, quality, TRUE);
  encoder->dct_method = JDCT_ISLOW;
  encoder->optimize_coding = optimizeCoding ? TRUE : FALSE;
  jpeg_start_compress(encoder, TRUE);
  while (encoder->next_scanline < encoder->image_height) {
    JSAMPROW rows[kRowsAtOnce];
    const JDIMENSION count = std::min<JDIMENSION>(kRowsAtOnce, encoder->image_height - encoder->next_scanline);
    for (JDIMENSION i = 0; i < count; ++i)
      rows[i] = const_cast<BYTE*>(pixels->Row(static_cast<int>(encoder->next_scanline + i)));
    jpeg_write_scanlines(encoder, rows, count);
  }
  jpeg_finish_compress(encoder);
  return true;
}

}  // namespace

PixelSize JpegScaledSize(PixelSize size, int eighths) {
  auto scaled = [eighths](int side) { return static_cast<int>((static_cast<long long>(side) * eighths + 7) / 8); };
  return {scaled(size.width), scaled(size.height)};
}

int JpegEighthsFor(PixelSize size, PixelSize target) {
  int eighths = 1;
  while (eighths < 8) {
    const PixelSize scaled = JpegScaledSize(size, eighths);
    if (scaled.width >= target.width && scaled.height >= target.height) break;
    ++eighths;
  }
  return eighths;
}

std::optional<Pixels> DecodeJpeg(const BYTE* bytes, size_t size, int eighths) {
  jpeg_decompress_struct decoder;
  std::memset(&decoder, 0, sizeof decoder);  // so that destroying it is safe whatever happened
  ErrorJump errors;
  decoder.err = JumpingErrors(errors);
  Pixels pixels;
  bool noMemory = false;
  const bool ok = Decode(&decoder, &errors, bytes, size, eighths, &pixels, &noMemory);
  jpeg_destroy_decompress(&decoder);
  if (noMemory || (!ok && errors.manager.msg_code == JERR_OUT_OF_MEMORY)) throw std::bad_alloc();
  if (!ok) return std::nullopt;
  return pixels;
}

PictureBytes EncodeJpeg(const Pixels& pixels, int quality, bool optimizeCoding) {
  jpeg_compress_struct encoder;
  std::memset(&encoder, 0, sizeof encoder);
  ErrorJump errors;
  encoder.err = JumpingErrors(errors);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  const bool ok = Encode(&encoder, &errors, &pixels, quality, optimizeCoding, &buffer, &size);
  jpeg_destroy_compress(&encoder);
  // The buffer is libjpeg's, from malloc, grown as it wrote.
  std::unique_ptr<BYTE, FreeSamples> owned(buffer);
  if (!ok && errors.manager.msg_code == JERR_OUT_OF_MEMORY) throw std::bad_alloc();
  if (!ok) return {};
  return PictureBytes(buffer, buffer + size);
}
