#include "engine/render/video_decoder.h"

#include <dlfcn.h>

#include <iterator>
#include <mutex>
#include <string>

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

#define TUNDRIX_STRINGIFY2(x) #x
#define TUNDRIX_STRINGIFY(x) TUNDRIX_STRINGIFY2(x)

// FFmpeg's libraries are loaded on the first clip opened, not with the program: they are about half of the
// shared libraries a start would otherwise load, and a run that plays no clip needs none of them. The names
// carry the major versions of the headers built against, so the loaded ABI is the one compiled for.
constexpr const char* kLibraryFiles[] = {
    "libavutil.so." TUNDRIX_STRINGIFY(LIBAVUTIL_VERSION_MAJOR),
    "libavcodec.so." TUNDRIX_STRINGIFY(LIBAVCODEC_VERSION_MAJOR),
    "libavformat.so." TUNDRIX_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR),
    "libswscale.so." TUNDRIX_STRINGIFY(LIBSWSCALE_VERSION_MAJOR),
};

// The entry points the decoder calls, looked up once in the loaded libraries.
struct Ffmpeg {
    decltype(&::av_strerror) strerror = nullptr;
    decltype(&::av_log_set_level) logSetLevel = nullptr;
    decltype(&::av_frame_alloc) frameAlloc = nullptr;
    decltype(&::av_frame_free) frameFree = nullptr;
    decltype(&::av_frame_unref) frameUnref = nullptr;
    decltype(&::av_packet_alloc) packetAlloc = nullptr;
    decltype(&::av_packet_free) packetFree = nullptr;
    decltype(&::av_packet_unref) packetUnref = nullptr;
    decltype(&::avcodec_alloc_context3) codecAlloc = nullptr;
    decltype(&::avcodec_free_context) codecFree = nullptr;
    decltype(&::avcodec_parameters_to_context) parametersToContext = nullptr;
    decltype(&::avcodec_open2) codecOpen = nullptr;
    decltype(&::avcodec_send_packet) sendPacket = nullptr;
    decltype(&::avcodec_receive_frame) receiveFrame = nullptr;
    decltype(&::avcodec_flush_buffers) flushBuffers = nullptr;
    decltype(&::avformat_open_input) openInput = nullptr;
    decltype(&::avformat_close_input) closeInput = nullptr;
    decltype(&::avformat_find_stream_info) findStreamInfo = nullptr;
    decltype(&::av_find_best_stream) findBestStream = nullptr;
    decltype(&::av_read_frame) readFrame = nullptr;
    decltype(&::av_seek_frame) seekFrame = nullptr;
    decltype(&::sws_getCachedContext) getCachedContext = nullptr;
    decltype(&::sws_scale) scale = nullptr;
    decltype(&::sws_freeContext) freeContext = nullptr;

    std::string missing;  // why the libraries could not be loaded; empty once they are
};

template <typename Function>
bool Find(void* const* libraries, const char* symbol, Function& into, std::string& missing) {
    for (int i = 0; i < static_cast<int>(std::size(kLibraryFiles)); ++i) {
        if (void* address = dlsym(libraries[i], symbol)) {
            into = reinterpret_cast<Function>(address);
            return true;
        }
    }
    missing = std::string("no ") + symbol + " in FFmpeg's libraries";
    return false;
}

Ffmpeg LoadFfmpeg() {
    Ffmpeg f;
    void* libraries[std::size(kLibraryFiles)] = {};
    for (size_t i = 0; i < std::size(kLibraryFiles); ++i) {
        // Kept loaded until the process ends: the decoders' threads and allocations live in them.
        libraries[i] = dlopen(kLibraryFiles[i], RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE);
        if (!libraries[i]) {
            const char* why = dlerror();
            f.missing = std::string("cannot load FFmpeg's ") + kLibraryFiles[i] + " (" + (why ? why : "not found") +
                        "); video clips are not played";
            return f;
        }
    }
    const bool found = Find(libraries, "av_strerror", f.strerror, f.missing) &&
                       Find(libraries, "av_log_set_level", f.logSetLevel, f.missing) &&
                       Find(libraries, "av_frame_alloc", f.frameAlloc, f.missing) &&
                       Find(libraries, "av_frame_free", f.frameFree, f.missing) &&
                       Find(libraries, "av_frame_unref", f.frameUnref, f.missing) &&
                       Find(libraries, "av_packet_alloc", f.packetAlloc, f.missing) &&
                       Find(libraries, "av_packet_free", f.packetFree, f.missing) &&
                       Find(libraries, "av_packet_unref", f.packetUnref, f.missing) &&
                       Find(libraries, "avcodec_alloc_context3", f.codecAlloc, f.missing) &&
                       Find(libraries, "avcodec_free_context", f.codecFree, f.missing) &&
                       Find(libraries, "avcodec_parameters_to_context", f.parametersToContext, f.missing) &&
                       Find(libraries, "avcodec_open2", f.codecOpen, f.missing) &&
                       Find(libraries, "avcodec_send_packet", f.sendPacket, f.missing) &&
                       Find(libraries, "avcodec_receive_frame", f.receiveFrame, f.missing) &&
                       Find(libraries, "avcodec_flush_buffers", f.flushBuffers, f.missing) &&
                       Find(libraries, "avformat_open_input", f.openInput, f.missing) &&
                       Find(libraries, "avformat_close_input", f.closeInput, f.missing) &&
                       Find(libraries, "avformat_find_stream_info", f.findStreamInfo, f.missing) &&
                       Find(libraries, "av_find_best_stream", f.findBestStream, f.missing) &&
                       Find(libraries, "av_read_frame", f.readFrame, f.missing) &&
                       Find(libraries, "av_seek_frame", f.seekFrame, f.missing) &&
                       Find(libraries, "sws_getCachedContext", f.getCachedContext, f.missing) &&
                       Find(libraries, "sws_scale", f.scale, f.missing) &&
                       Find(libraries, "sws_freeContext", f.freeContext, f.missing);
    if (!found) {
        return f;
    }
    // The libraries' own diagnostics would go to standard error; the player reports failures in the debug log.
    f.logSetLevel(AV_LOG_QUIET);
    return f;
}

// The libraries once loaded, or null with the reason; clips may be opened from any thread.
const Ffmpeg* Libraries(std::string* why) {
    static std::once_flag once;
    static Ffmpeg ffmpeg;
    std::call_once(once, [] { ffmpeg = LoadFfmpeg(); });
    if (!ffmpeg.missing.empty()) {
        if (why) {
            *why = ffmpeg.missing;
        }
        return nullptr;
    }
    return &ffmpeg;
}

std::string Describe(const Ffmpeg& av, int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av.strerror(code, text, sizeof text);
    return text;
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
    // The stream's packets read from the file, and the pictures given out (decoded or skipped), since the start.
    int64_t packetsRead = 0;
    int64_t picturesPassed = 0;
    const Ffmpeg* av = nullptr;  // set by the first Open that finds the libraries
    std::string error;

    ~State() { Release(); }

    void Release() {
        stream = -1;
        draining = false;
        packetsRead = 0;
        picturesPassed = 0;
        if (!av) {
            return;  // nothing was ever opened
        }
        av->freeContext(scaler);
        scaler = nullptr;
        av->frameFree(&frame);
        av->packetFree(&packet);
        av->codecFree(&codec);
        av->closeInput(&format);
    }

    bool Fail(const std::string& what, int code) {
        error = what + ": " + Describe(*av, code);
        return false;
    }
};

VideoDecoder::VideoDecoder() : state(std::make_unique<State>()) {}

VideoDecoder::~VideoDecoder() = default;

bool VideoDecoder::Open(const std::string& file) {
    State& s = *state;
    s.Release();
    s.error.clear();
    if (!s.av && !(s.av = Libraries(&s.error))) {
        return false;
    }
    const Ffmpeg& av = *s.av;
    if (int code = av.openInput(&s.format, file.c_str(), nullptr, nullptr); code < 0) {
        return s.Fail("cannot open " + file, code);
    }
    if (int code = av.findStreamInfo(s.format, nullptr); code < 0) {
        s.Release();
        return s.Fail("cannot read the streams of " + file, code);
    }
    const AVCodec* decoder = nullptr;
    s.stream = av.findBestStream(s.format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (s.stream < 0 || !decoder) {
        const int code = s.stream < 0 ? s.stream : AVERROR_DECODER_NOT_FOUND;
        s.Release();
        return s.Fail("no video stream to decode in " + file, code);
    }
    s.codec = av.codecAlloc(decoder);
    s.packet = av.packetAlloc();
    s.frame = av.frameAlloc();
    if (!s.codec || !s.packet || !s.frame) {
        s.Release();
        return s.Fail("cannot decode " + file, AVERROR(ENOMEM));
    }
    if (int code = av.parametersToContext(s.codec, s.format->streams[s.stream]->codecpar); code < 0) {
        s.Release();
        return s.Fail("cannot decode " + file, code);
    }
    s.codec->thread_count = 1;
    if (int code = av.codecOpen(s.codec, decoder, nullptr); code < 0) {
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
    const Ffmpeg& av = *s.av;
    for (;;) {
        int code = av.receiveFrame(s.codec, s.frame);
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
        code = av.readFrame(s.format, s.packet);
        if (code == AVERROR_EOF) {
            s.draining = true;
            code = av.sendPacket(s.codec, nullptr);
        } else if (code < 0) {
            return s.Fail("cannot read the file", code);
        } else {
            if (s.packet->stream_index == s.stream) {
                code = av.sendPacket(s.codec, s.packet);
                ++s.packetsRead;
            }
            av.packetUnref(s.packet);
        }
        if (code < 0 && code != AVERROR_EOF) {
            return s.Fail("cannot decode a picture", code);
        }
    }
    ++s.picturesPassed;
    if (!rgba) {
        av.frameUnref(s.frame);
        return true;
    }
    // Every picture comes out at the stream's size, whatever size or pixel format the codec gives it.
    const int w = s.codec->width;
    const int h = s.codec->height;
    s.scaler =
        av.getCachedContext(s.scaler, s.frame->width, s.frame->height, static_cast<AVPixelFormat>(s.frame->format), w,
                            h, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!s.scaler) {
        av.frameUnref(s.frame);
        return s.Fail("cannot convert a picture", AVERROR(EINVAL));
    }
    uint8_t* planes[4] = {rgba, nullptr, nullptr, nullptr};
    int strides[4] = {w * 4, 0, 0, 0};
    av.scale(s.scaler, s.frame->data, s.frame->linesize, 0, s.frame->height, planes, strides);
    av.frameUnref(s.frame);
    return true;
}

bool VideoDecoder::SkipFrame() {
    State& s = *state;
    s.error.clear();
    if (!s.codec) {
        return false;
    }
    if (s.picturesPassed < s.packetsRead) {
        ++s.picturesPassed;  // the decoder took this picture's packet while giving out an earlier one
        return true;
    }
    if (s.draining) {
        return false;
    }
    const Ffmpeg& av = *s.av;
    for (;;) {
        const int code = av.readFrame(s.format, s.packet);
        if (code == AVERROR_EOF) {
            s.draining = true;
            return false;
        }
        if (code < 0) {
            return s.Fail("cannot read the file", code);
        }
        const bool ours = s.packet->stream_index == s.stream;
        av.packetUnref(s.packet);
        if (ours) {
            ++s.packetsRead;
            ++s.picturesPassed;
            return true;
        }
    }
}

bool VideoDecoder::Rewind() {
    State& s = *state;
    s.error.clear();
    if (!s.codec) {
        return false;
    }
    if (int code = s.av->seekFrame(s.format, s.stream, 0, AVSEEK_FLAG_BACKWARD); code < 0) {
        return s.Fail("cannot go back to the start", code);
    }
    s.av->flushBuffers(s.codec);
    s.draining = false;
    s.packetsRead = 0;
    s.picturesPassed = 0;
    return true;
}

const std::string& VideoDecoder::error() const {
    return state->error;
}

}  // namespace engine
