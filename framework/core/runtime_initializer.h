#pragma once

namespace Corvane {

// The framework's start-up: brings its services up in a fixed order before the first scene loads.
class RuntimeInitializer {
public:
    static void InitializeBeforeSceneLoad();

    // Whether this start is the first of a new calendar day; written once per process by the login.
    static bool IsNewLogin() { return isNewLogin; }
    static void SetIsNewLogin(bool value) { isNewLogin = value; }

private:
    static inline bool isNewLogin = false;
};

}  // namespace Corvane
