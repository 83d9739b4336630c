/*
 * Decodes one video stream through FFmpeg, with all of the library's objects held in a single
 * State that the methods share. Open builds the chain of container, stream, codec context, frame
 * and packet, and hands out a decoder only when each step succeeded. Next pulls one picture into
 * the shared frame and CopyRgba converts that same frame, so the copy has to happen before the
 * following Next or Rewind. Rewind seeks the container and resets the codec and the frame index
 * with it.
 */
#include "engine/video/video_decoder.h"

#include "engine/image/image.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <mutex>

namespace engine {
namespace {

std::string AvError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof(text));
  return text;
}

}  // namespace

struct VideoDecoder::State {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  SwsContext* scaler = nullptr;
  int stream = -1;
  bool draining = false;
  bool hasFrame = false;

  // Each of these calls accepts a null pointer, so a State that Open abandoned halfway is released
  // the same way as a complete one.
  ~State() {
    sws_freeContext(scaler);
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&codec);
    avformat_close_input(&format);
  }
};

VideoDecoder::VideoDecoder() : state_(std::make_unique<State>()) {}
VideoDecoder::~VideoDecoder() = default;

std::unique_ptr<VideoDecoder> VideoDecoder::Open(const std::string& path, std::string* error) {
  static std::once_flag quiet;
  std::call_once(quiet, [] { av_log_set_level(AV_LOG_FATAL); });  // failures are reported by the player
  // Returning through this also destroys the local decoder, and with it whatever State had
  // acquired up to that point. A null error pointer just drops the text.
  auto fail = [error](std::string why) {
    if (error != nullptr) *error = std::move(why);
    return nullptr;
  };

  std::unique_ptr<VideoDecoder> decoder(new VideoDecoder());
  State& s = *decoder->state_;
  AVDictionary* options = nullptr;
  av_dict_set(&options, "protocol_whitelist", "file", 0);
  // The "file:" prefix keeps a name such as "http:clip.mp4" from being read as another protocol.
  const std::string location = "file:" + path;
  int rc = avformat_open_input(&s.format, location.c_str(), nullptr, &options);
  // FFmpeg replaces the dictionary with the entries it did not use, so it is ours to free whether
  // or not the open succeeded.
  av_dict_free(&options);
  if (rc < 0) return fail(AvError(rc));
  rc = avformat_find_stream_info(s.format, nullptr);
  if (rc < 0) return fail(AvError(rc));

  const AVCodec* codec = nullptr;
  // The two -1 arguments ask for no particular stream and no related one; FFmpeg picks the best
  // video stream and also fills in the decoder for it.
  s.stream = av_find_best_stream(s.format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
  if (s.stream < 0 || codec == nullptr) return fail("no video stream");
  AVStream* stream = s.format->streams[s.stream];

  s.codec = avcodec_alloc_context3(codec);
  if (s.codec == nullptr) return fail("out of memory");
  rc = avcodec_parameters_to_context(s.codec, stream->codecpar);
  if (rc < 0) return fail(AvError(rc));
  s.codec->thread_count = 1;  // decoding stays on the main thread, frame by frame
  rc = avcodec_open2(s.codec, codec, nullptr);
  if (rc < 0) return fail(AvError(rc));
  if (s.codec->width <= 0 || s.codec->height <= 0) return fail("the video has no picture size");
  // Downloaded clips are outside input: a damaged header must not make us allocate gigabytes.
  if (s.codec->width > kMaxImageSide || s.codec->height > kMaxImageSide ||
      static_cast<std::int64_t>(s.codec->width) * s.codec->height > kMaxImagePixels) {
    // The product above is taken in 64 bits because two sides that each fit an int can overflow
    // one when multiplied.
    return fail("the picture is too large");
  }

  s.frame = av_frame_alloc();
  s.packet = av_packet_alloc();
  if (s.frame == nullptr || s.packet == nullptr) return fail("out of memory");

  // These stay fixed for the decoder's life; a later frame of another size is scaled to them, so
  // the caller's buffer size never changes.
  decoder->width_ = s.codec->width;
  decoder->height_ = s.codec->height;
  const AVRational rate = av_guess_frame_rate(s.format, stream, nullptr);
  // The fallback keeps the rate above zero, which matters because Next divides by it.
  decoder->frameRate_ = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 25.0;
  if (stream->duration != AV_NOPTS_VALUE) {
    // Stream durations count in the stream's own time base: 450000 ticks of 1/90000 s make 5 s.
    // The container's duration below counts in AV_TIME_BASE units instead. With neither known the
    // length stays 0.
    decoder->length_ = static_cast<double>(stream->duration) * av_q2d(stream->time_base);
  } else if (s.format->duration != AV_NOPTS_VALUE) {
    decoder->length_ = static_cast<double>(s.format->duration) / AV_TIME_BASE;
  }
  // Without a stored count it is estimated from the length: 5 s at 29.97 frames per second is
  // 149.85, rounded to 150.
  decoder->frameCount_ = stream->nb_frames > 0
                             ? stream->nb_frames
                             : static_cast<std::int64_t>(std::llround(decoder->length_ * decoder->frameRate_));
  return decoder;
}

std::optional<double> VideoDecoder::Next() {
  State& s = *state_;
  s.hasFrame = false;
  while (true) {
    // Asking for a picture before feeding means a packet is sent only when the decoder wants
    // input. One packet may yield no picture or several, hence the loop.
    const int rc = avcodec_receive_frame(s.codec, s.frame);
    if (rc == 0) break;
    // Once draining there is no more input to give, so whatever code comes back ends the stream.
    // The flag holds until Rewind, so further calls stay empty.
    if (rc != AVERROR(EAGAIN) || s.draining) return std::nullopt;
    if (av_read_frame(s.format, s.packet) < 0) {
      // End of file: drain the frames the decoder still holds back.
      avcodec_send_packet(s.codec, nullptr);
      s.draining = true;
      continue;
    }
    if (s.packet->stream_index == s.stream) avcodec_send_packet(s.codec, s.packet);  // a damaged packet is skipped
    // Packets of other streams, such as audio, hold a buffer reference too and must be released
    // before the next read.
    av_packet_unref(s.packet);
  }
  s.hasFrame = true;
  const AVStream* stream = s.format->streams[s.stream];
  // Counted for frames with a timestamp as well, so that a later one without still gets its right
  // place.
  const std::int64_t index = decoded_++;
  const std::int64_t ts = s.frame->best_effort_timestamp;
  if (ts == AV_NOPTS_VALUE) return static_cast<double>(index) / frameRate_;
  const std::int64_t start = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
  // With a start of 3600 and a time base of 1/90000, a timestamp of 93600 gives 1.0 s. Frames
  // stamped before the start are clamped to 0.
  return std::max(0.0, static_cast<double>(ts - start) * av_q2d(stream->time_base));
}

void VideoDecoder::CopyRgba(std::uint8_t* rgba) {
  State& s = *state_;
  if (!s.hasFrame) return;
  // The context is reused while sizes and pixel format match and rebuilt when they differ, so a
  // change in mid-stream is handled here.
  s.scaler =
      sws_getCachedContext(s.scaler, s.frame->width, s.frame->height, static_cast<AVPixelFormat>(s.frame->format),
                           width_, height_, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (s.scaler == nullptr) return;
  std::uint8_t* planes[4] = {rgba, nullptr, nullptr, nullptr};
  // RGBA is packed into one plane with no padding between rows: 640 pixels make a stride of 2560
  // bytes.
  int strides[4] = {width_ * 4, 0, 0, 0};
  sws_scale(s.scaler, s.frame->data, s.frame->linesize, 0, s.frame->height, planes, strides);
}

bool VideoDecoder::Rewind() {
  State& s = *state_;
  const AVStream* stream = s.format->streams[s.stream];
  const std::int64_t start = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
  // The backward flag accepts a position at or before the start, where decoding can begin. A
  // failed seek returns before any of our state has changed.
  if (av_seek_frame(s.format, s.stream, start, AVSEEK_FLAG_BACKWARD) < 0) return false;
  // Drops pictures buffered from the old position; a drained decoder also takes no new packets
  // until it is flushed.
  avcodec_flush_buffers(s.codec);
  s.draining = false;
  s.hasFrame = false;
  decoded_ = 0;
  return true;
}

}  // namespace engine
