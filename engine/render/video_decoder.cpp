#include "engine/render/video_decoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

namespace engine {
namespace {

std::string Describe(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// The libraries' own diagnostics would go to standard error; the player reports failures in the debug log.
void QuietLibraries() {
    static const bool quiet = [] {
        av_log_set_level(AV_LOG_QUIET);
        return true;
    }();
    (void)quiet;
}

}  // namespace

struct VideoDecoder::State {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwsContext* scaler = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int stream = -1;
    bool draining = false;  // the file is read to its end; the decoder gives back what it still holds
    std::string error;

    ~State() { Release(); }

    void Release() {
        sws_freeContext(scaler);
        scaler = nullptr;
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
        stream = -1;
        draining = false;
    }

    bool Fail(const std::string& what, int code) {
        error = what + ": " + Describe(code);
        return false;
    }
};

VideoDecoder::VideoDecoder() : state(std::make_unique<State>()) {
    QuietLibraries();
}

VideoDecoder::~VideoDecoder() = default;

bool VideoDecoder::Open(const std::string& file) {
    State& s = *state;
    s.Release();
    s.error.clear();
    if (int code = avformat_open_input(&s.format, file.c_str(), nullptr, nullptr); code < 0) {
        return s.Fail("cannot open " + file, code);
    }
    if (int code = avformat_find_stream_info(s.format, nullptr); code < 0) {
        s.Release();
        return s.Fail("cannot read the streams of " + file, code);
    }
    const AVCodec* decoder = nullptr;
    s.stream = av_find_best_stream(s.format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (s.stream < 0 || !decoder) {
        const int code = s.stream < 0 ? s.stream : AVERROR_DECODER_NOT_FOUND;
        s.Release();
        return s.Fail("no video stream to decode in " + file, code);
    }
    s.codec = avcodec_alloc_context3(decoder);
    s.packet = av_packet_alloc();
    s.frame = av_frame_alloc();
    if (!s.codec || !s.packet || !s.frame) {
        s.Release();
        return s.Fail("cannot decode " + file, AVERROR(ENOMEM));
    }
    if (int code = avcodec_parameters_to_context(s.codec, s.format->streams[s.stream]->codecpar); code < 0) {
        s.Release();
        return s.Fail("cannot decode " + file, code);
    }
    s.codec->thread_count = 1;
    if (int code = avcodec_open2(s.codec, decoder, nullptr); code < 0) {
        s.Release();
        return s.Fail("cannot decode " + file, code);
    }
    if (s.codec->width <= 0 || s.codec->height <= 0) {
        s.Release();
        return s.Fail("no picture size in " + file, AVERROR_INVALIDDATA);
    }
    return true;
}

void VideoDecoder::Close() {
    state->Release();
    state->error.clear();
}

bool VideoDecoder::isOpen() const {
    return state->codec != nullptr;
}

int VideoDecoder::width() const {
    return state->codec ? state->codec->width : 0;
}

int VideoDecoder::height() const {
    return state->codec ? state->codec->height : 0;
}

double VideoDecoder::frameRate() const {
    if (!state->format) {
        return 0;
    }
    const AVStream* stream = state->format->streams[state->stream];
    AVRational rate = stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate;
    return rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0;
}

int VideoDecoder::frameCount() const {
    return state->format ? static_cast<int>(state->format->streams[state->stream]->nb_frames) : 0;
}

bool VideoDecoder::NextFrame(uint8_t* rgba) {
    State& s = *state;
    s.error.clear();
    if (!s.codec) {
        return false;
    }
    for (;;) {
        int code = avcodec_receive_frame(s.codec, s.frame);
        if (code == 0) {
            break;
        }
        if (code == AVERROR_EOF) {
            return false;
        }
        if (code != AVERROR(EAGAIN)) {
            return s.Fail("cannot decode a picture", code);
        }
        if (s.draining) {
            return false;
        }
        code = av_read_frame(s.format, s.packet);
        if (code == AVERROR_EOF) {
            s.draining = true;
            code = avcodec_send_packet(s.codec, nullptr);
        } else if (code < 0) {
            return s.Fail("cannot read the file", code);
        } else {
            if (s.packet->stream_index == s.stream) {
                code = avcodec_send_packet(s.codec, s.packet);
            }
            av_packet_unref(s.packet);
        }
        if (code < 0 && code != AVERROR_EOF) {
            return s.Fail("cannot decode a picture", code);
        }
    }
    // Every picture comes out at the stream's size, whatever size or pixel format the codec gives it.
    const int w = s.codec->width;
    const int h = s.codec->height;
    s.scaler =
        sws_getCachedContext(s.scaler, s.frame->width, s.frame->height, static_cast<AVPixelFormat>(s.frame->format), w,
                             h, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!s.scaler) {
        av_frame_unref(s.frame);
        return s.Fail("cannot convert a picture", AVERROR(EINVAL));
    }
    uint8_t* planes[4] = {rgba, nullptr, nullptr, nullptr};
    int strides[4] = {w * 4, 0, 0, 0};
    sws_scale(s.scaler, s.frame->data, s.frame->linesize, 0, s.frame->height, planes, strides);
    av_frame_unref(s.frame);
    return true;
}

bool VideoDecoder::Rewind() {
    State& s = *state;
    s.error.clear();
    if (!s.codec) {
        return false;
    }
    if (int code = av_seek_frame(s.format, s.stream, 0, AVSEEK_FLAG_BACKWARD); code < 0) {
        return s.Fail("cannot go back to the start", code);
    }
    avcodec_flush_buffers(s.codec);
    s.draining = false;
    return true;
}

const std::string& VideoDecoder::error() const {
    return state->error;
}

}  // namespace engine
