// x11_probe: what end-to-end tests ask of the X server about the program's
// window.
//   x11_probe close WINDOW                  ask the window to close, as a
//                                           window manager's close box does
//   x11_probe bright WINDOW X0 Y0 X1 Y1 T   count pixels in [X0,X1) x [Y0,Y1)
//                                           whose every channel is at least T
//   x11_probe count WINDOW X0 Y0 X1 Y1 R G B
//                                           count pixels in the rectangle
//                                           that are exactly R G B
//   x11_probe pixel WINDOW X Y              print the pixel's "R G B"
//   x11_probe snap WINDOW FILE              save the window as a binary PPM
//   x11_probe named TITLE                   exit 0 when a top-level window is
//                                           named TITLE (also one xdotool's
//                                           search passes over)
//   x11_probe differ FILE1 FILE2 X0 Y0 X1 Y1
//                                           count pixels in the rectangle
//                                           that differ between two snaps
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <algorithm>

namespace {

struct Rgb {
    unsigned r, g, b;
};

Rgb PixelOf(XImage* image, int x, int y)
{
    const unsigned long value = XGetPixel(image, x, y);
    return {static_cast<unsigned>((value & image->red_mask) >> 16), static_cast<unsigned>((value & image->green_mask) >> 8),
            static_cast<unsigned>(value & image->blue_mask)};
}

int Close(Display* display, Window window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
    return 0;
}

XImage* Capture(Display* display, Window window)
{
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, window, &attributes);
    return XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                     static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
}

// Prints how many pixels of the rectangle given by area[0..3] pass `test`.
template <typename Test>
int CountPixels(Display* display, Window window, char** area, Test test)
{
    XImage* image = Capture(display, window);
    if (image == nullptr)
        return 1;
    const int x0 = std::atoi(area[0]), y0 = std::atoi(area[1]), x1 = std::atoi(area[2]), y1 = std::atoi(area[3]);
    long count = 0;
    for (int y = y0; y < y1 && y < image->height; ++y) {
        for (int x = x0; x < x1 && x < image->width; ++x)
            count += test(PixelOf(image, x, y)) ? 1 : 0;
    }
    std::printf("%ld\n", count);
    XDestroyImage(image);
    return 0;
}

unsigned Arg(char* text)
{
    return static_cast<unsigned>(std::atoi(text));
}

int Pixel(Display* display, Window window, char** position)
{
    XImage* image = Capture(display, window);
    if (image == nullptr)
        return 1;
    const Rgb p = PixelOf(image, std::atoi(position[0]), std::atoi(position[1]));
    std::printf("%u %u %u\n", p.r, p.g, p.b);
    XDestroyImage(image);
    return 0;
}

int Snap(Display* display, Window window, const char* path)
{
    XImage* image = Capture(display, window);
    FILE* file = image != nullptr ? std::fopen(path, "wb") : nullptr;
    if (file == nullptr)
        return 1;
    std::fprintf(file, "P6\n%d %d\n255\n", image->width, image->height);
    for (int y = 0; y < image->height; ++y) {
        for (int x = 0; x < image->width; ++x) {
            const Rgb p = PixelOf(image, x, y);
            const unsigned char bytes[3] = {static_cast<unsigned char>(p.r), static_cast<unsigned char>(p.g),
                                            static_cast<unsigned char>(p.b)};
            std::fwrite(bytes, 1, 3, file);
        }
    }
    std::fclose(file);
    XDestroyImage(image);
    return 0;
}

struct Snapshot {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
};

bool Load(const char* path, Snapshot& snapshot)
{
    FILE* file = std::fopen(path, "rb");
    if (file == nullptr)
        return false;
    int maximum = 0;
    const bool header = std::fscanf(file, "P6 %d %d %d", &snapshot.width, &snapshot.height, &maximum) == 3 &&
                        std::fgetc(file) != EOF && snapshot.width > 0 && snapshot.height > 0;
    if (header) {
        snapshot.rgb.resize(static_cast<size_t>(snapshot.width) * static_cast<size_t>(snapshot.height) * 3);
        snapshot.rgb.resize(std::fread(snapshot.rgb.data(), 1, snapshot.rgb.size(), file));
    }
    std::fclose(file);
    return header && snapshot.rgb.size() == static_cast<size_t>(snapshot.width) * snapshot.height * 3;
}

int Differ(char** args)
{
    Snapshot a, b;
    if (!Load(args[0], a) || !Load(args[1], b) || a.width != b.width || a.height != b.height)
        return 1;
    const int x0 = std::atoi(args[2]), y0 = std::atoi(args[3]), x1 = std::atoi(args[4]), y1 = std::atoi(args[5]);
    long count = 0;
    for (int y = std::max(y0, 0); y < y1 && y < a.height; ++y) {
        for (int x = std::max(x0, 0); x < x1 && x < a.width; ++x) {
            const size_t i = (static_cast<size_t>(y) * a.width + x) * 3;
            count += std::memcmp(&a.rgb[i], &b.rgb[i], 3) != 0 ? 1 : 0;
        }
    }
    std::printf("%ld\n", count);
    return 0;
}

int Named(Display* display, const char* title)
{
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0)
        return 1;
    bool found = false;
    for (unsigned i = 0; i < count && !found; ++i) {
        XTextProperty name{};
        if (XGetWMName(display, children[i], &name) != 0 && name.value != nullptr) {
            found = name.nitems == std::strlen(title) && std::memcmp(name.value, title, name.nitems) == 0;
            XFree(name.value);
        }
    }
    XFree(children);
    return found ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 8 && std::strcmp(argv[1], "differ") == 0)
        return Differ(argv + 2);
    Display* display = argc >= 3 ? XOpenDisplay(nullptr) : nullptr;
    if (display == nullptr) {
        std::fprintf(stderr, "usage: x11_probe close|destroy|bright|count|pixel|snap WINDOW ... (with an X display)\n");
        return 2;
    }
    if (std::strcmp(argv[1], "named") == 0) {
        const int named = Named(display, argv[2]);
        XCloseDisplay(display);
        return named;
    }
    const auto window = static_cast<Window>(std::strtoul(argv[2], nullptr, 0));
    int result = 2;
    if (std::strcmp(argv[1], "close") == 0)
        result = Close(display, window);
    else if (std::strcmp(argv[1], "destroy") == 0) // as another X program can
        result = XDestroyWindow(display, window) != 0 && XSync(display, False) != 0 ? 0 : 1;
    else if (std::strcmp(argv[1], "bright") == 0 && argc == 8)
        result = CountPixels(display, window, argv + 3, [t = Arg(argv[7])](Rgb p) {
            return p.r >= t && p.g >= t && p.b >= t;
        });
    else if (std::strcmp(argv[1], "count") == 0 && argc == 10)
        result = CountPixels(display, window, argv + 3, [r = Arg(argv[7]), g = Arg(argv[8]), b = Arg(argv[9])](Rgb p) {
            return p.r == r && p.g == g && p.b == b;
        });
    else if (std::strcmp(argv[1], "pixel") == 0 && argc == 5)
        result = Pixel(display, window, argv + 3);
    else if (std::strcmp(argv[1], "snap") == 0 && argc == 4)
        result = Snap(display, window, argv[3]);
    XCloseDisplay(display);
    return result;
}
