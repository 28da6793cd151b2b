#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

// Reads the pictures of a video file one after another, as RGBA rows from the top, through FFmpeg's libraries.
// Decoding runs on the calling thread with one decoder thread, so the same file gives the same pictures.
class VideoDecoder {
  public:
    VideoDecoder();
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    // Opens the file's first video stream; false, with error() saying why, when the file is missing, is no
    // video or its codec is unknown.
    bool Open(const std::string& file);
    void Close();
    bool isOpen() const;

    int width() const;
    int height() const;
    double frameRate() const;  // pictures a second
    // The number of pictures the file states (0 when it states none).
    int frameCount() const;

    // Decodes the next picture into rgba (width * height * 4 bytes); with rgba null, decodes it without converting
    // it (the picture is proven, not kept). False at the end of the stream, and on a decoding error, which error()
    // then names.
    bool NextFrame(uint8_t* rgba);
    // Passes over the next picture without decoding it: reads the file on to the stream's next packet, one packet a
    // picture as the file stores them (a packet the decoder already holds counts first). False at the end of the
    // stream, and on a reading error, which error() then names. What the skipped packets hold is not checked, and
    // the decoder does not see them: decode again only after Rewind.
    bool SkipFrame();
    // Back to the first picture; false (with error()) when the file cannot seek.
    bool Rewind();

    // Why the last call failed; empty when it did not.
    const std::string& error() const;

  private:
    struct State;
    std::unique_ptr<State> state;
};

}  // namespace engine
