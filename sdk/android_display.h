#pragma once

namespace sdk {

// The default display's metrics as the platform's window manager reports them (android.util.DisplayMetrics).
// A desktop has no such service: the window's screen stands in, with its real dots per inch.
class AndroidDisplayMetrics {
public:
    float density = 1.0f;  // dots per inch / 160
    int heightPixels = 0;
    int widthPixels = 0;

    static AndroidDisplayMetrics Get();
};

}  // namespace sdk
