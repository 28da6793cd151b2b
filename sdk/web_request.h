#pragma once

#include <functional>
#include <string>

namespace sdk {

// A GET request to a tracking server outside the system. The stand-in sends nothing: it records the request and
// answers on the main thread on the next frame with the outcome in force (by default a success with an empty body).
class WebRequest {
  public:
    struct Outcome {
        bool networkError = false;
        std::string text;  // the response text, or the error
    };
    using Done = std::function<void(const Outcome&)>;

    static void Get(const std::string& uri, Done done);
    // The answer to every later request; tests set it, and the stand-ins' reset restores the default.
    static void Use(Outcome outcome);
};

}  // namespace sdk
