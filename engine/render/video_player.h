#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/json/json.h"
#include "engine/render/texture.h"

namespace engine {

class VideoDecoder;

// A video file among the resources, by name and path (relative to the resources folder, or absolute).
struct VideoClip {
    std::string name;
    std::string path;

    TUNDRIX_JSON_FIELDS(VideoClip, name, path)
};

// Plays a clip into a texture on the frame clock: Prepare opens and decodes the first picture on the next frame,
// Play shows picture n from n / frameRate seconds of game time, to the end of the clip or round again when it
// loops. A clip that cannot be opened or decoded logs an error and stops the player with error() set. A looping clip
// small enough keeps its pictures from the first round and shows them again from memory, decoding (and allocating)
// nothing more.
//
// Where nothing draws pixels when the clip is opened (a headless run has no renderer, the null backend draws none;
// a renderer that starts drawing later counts from the next Prepare), no picture is converted or kept. The first is
// decoded, so a clip that cannot be opened or whose first picture does not decode fails as it would drawn; the others
// are counted off the file's packets, one a picture, without being decoded, and a looping clip's later rounds take
// the first round's count and read nothing. frame(), the end of the clip, looping and a file that cannot be read
// further go as drawn; a later picture that would not decode goes unnoticed, and the texture keeps the clip's size
// with no picture written into it.
class VideoPlayer : public Component {
  public:
    std::shared_ptr<VideoClip> clip;
    bool isLooping = false;

    VideoPlayer();
    ~VideoPlayer() override;

    void Prepare();
    bool isPrepared() const { return prepared; }
    void Play();
    void Stop();
    bool isPlaying() const { return playing; }
    // The picture, once prepared: RGBA, the clip's size.
    std::shared_ptr<Texture2D> texture() const { return picture; }

    // The index of the picture shown, -1 before the first.
    int frame() const { return shown; }
    // The number of pictures the clip states, its picture rate and size; 0 until prepared.
    int frameCount() const;
    double frameRate() const;
    int width() const;
    int height() const;
    // Why the clip could not be played; empty while it can.
    const std::string& error() const { return failure; }

    void Update() override;

  private:
    void Open();
    bool ShowNext();
    // Back to the first picture at the end of a looping clip's round.
    bool GoRound();
    void Forget();
    void Fail(const std::string& why);

    std::unique_ptr<VideoDecoder> decoder;
    bool preparing = false;
    bool prepared = false;
    bool playing = false;
    double played = 0;  // seconds of the clip shown
    int shown = -1;
    std::string failure;
    std::shared_ptr<Texture2D> picture;
    // The pictures of the first round, in order, while the clip may loop and fits kKeptBytesLimit.
    std::vector<std::vector<uint8_t>> kept;
    bool keeping = false;    // the round being decoded is copied into kept
    bool replaying = false;  // the first round is known: later rounds show kept (or, undrawn, count) its pictures
    int roundLength = 0;     // the pictures of a round, once replaying
    bool drawn = true;       // something draws the pictures: each is decoded into the texture
};

}  // namespace engine
