// Watches what a program puts on an X display from its launch until its
// window is idle, for bench/startup.sh: it starts the program itself (so the
// launch is stamped just before the fork) and follows the screen through
// the X DAMAGE extension on the root window, which reports every drawing
// into any window. Damage reported within a few milliseconds of the last
// is one frame. After each frame the damaged area is read back and compared
// with what the screen showed before, so a frame that repaints the same
// pixels is told from one that changes them. "Idle" is no damage for
// --idle milliseconds; then the program is ended and one line is printed:
//   frames N changed C first F settled S last L events E
// (milliseconds from launch: F the first frame that changed pixels, S the
// last one that did, L the last damage of any kind), then one line a
// frame: "frame K at T ms, W x H changed|same".
// --shot FILE writes the settled screen as a PPM picture; --cpu N pins the
// program to core N (set in the child before it executes the program);
// --frames DIR writes the screen after each frame that changed pixels as
// DIR/frame-K.ppm (to see what each frame changed).
// --paper X,Y,W,H watches that box of the screen for a document's first
// page as a PDF viewer shows it: white paper at least 90% of the box wide
// above rows of the viewer's backdrop (#525659), and then dark ink on it;
// the summary line ends with "paper P ink I" (ms from launch, -1 when never)
// and the frame lines of those frames say "paper" or "ink".
// --click X,Y watches a tap instead of a launch: the pointer is moved to X,Y
// (screen pixels) first, then the watch starts as the button is pressed and
// let go through the XTEST extension, and no program is started (nor one
// given after "--"). --region X,Y,W,H adds to each frame's line a checksum
// of that area as the frame left it ("region HEX"), so a script can tell
// the first frame that shows what the last one shows there.
// Exits 2 when the program changed nothing within --limit seconds.
#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point from)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0; // x1, y1 past the end
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    void add(int x, int y, int w, int h)
    {
        if (empty()) {
            *this = { x, y, x + w, y + h };
            return;
        }
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x + w);
        y1 = std::max(y1, y + h);
    }
};

struct Frame {
    double at = 0; // the frame's last damage, ms from launch
    Box area;
    bool changed = false;
    int paper = 0; // with --paper: 1 the paper shows, 2 its ink too
    std::uint64_t region = 0;
};

// The screen as last read, one 32-bit pixel each (ZPixmap at depth 24).
class Shadow {
public:
    Shadow(xcb_connection_t* c, xcb_window_t root, int width, int height)
        : c_(c)
        , root_(root)
        , width_(width)
        , height_(height)
        , pixels_(std::size_t(width) * std::size_t(height))
    {
        read({ 0, 0, width, height });
    }

    // Reads `box` from the screen; true when any pixel differs from before.
    bool read(Box box)
    {
        box.x0 = std::clamp(box.x0, 0, width_);
        box.x1 = std::clamp(box.x1, 0, width_);
        box.y0 = std::clamp(box.y0, 0, height_);
        box.y1 = std::clamp(box.y1, 0, height_);
        if (box.empty())
            return false;
        const int w = box.x1 - box.x0, h = box.y1 - box.y0;
        auto cookie = xcb_get_image(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_, std::int16_t(box.x0), std::int16_t(box.y0),
            std::uint16_t(w), std::uint16_t(h), ~0u);
        xcb_get_image_reply_t* reply = xcb_get_image_reply(c_, cookie, nullptr);
        if (!reply)
            return false;
        const auto* data = reinterpret_cast<const std::uint32_t*>(xcb_get_image_data(reply));
        const int length = xcb_get_image_data_length(reply);
        bool changed = false;
        if (length >= w * h * 4) {
            for (int y = 0; y < h; ++y) {
                std::uint32_t* row = &pixels_[std::size_t(box.y0 + y) * std::size_t(width_) + std::size_t(box.x0)];
                const std::uint32_t* from = data + std::size_t(y) * std::size_t(w);
                for (int x = 0; x < w; ++x) {
                    const std::uint32_t p = from[x] & 0xffffffu;
                    changed |= row[x] != p;
                    row[x] = p;
                }
            }
        }
        std::free(reply);
        return changed;
    }

    // What a box of the screen shows of a PDF viewer's page: 0 nothing,
    // 1 its paper on the backdrop, 2 ink on the paper too.
    int paper(const Box& box) const
    {
        auto near = [](std::uint32_t p, int r, int g, int b) {
            return std::abs(int((p >> 16) & 0xff) - r) <= 4 && std::abs(int((p >> 8) & 0xff) - g) <= 4
                && std::abs(int(p & 0xff) - b) <= 4;
        };
        const int x0 = std::clamp(box.x0, 0, width_), x1 = std::clamp(box.x1, 0, width_);
        const int y0 = std::clamp(box.y0, 0, height_), y1 = std::clamp(box.y1, 0, height_);
        if (x1 - x0 < 10 || y1 - y0 < 10)
            return 0;
        int backdropRows = 0, widest = 0;
        long ink = 0;
        for (int y = y0; y < y1; y += 2) {
            const std::uint32_t* row = &pixels_[std::size_t(y) * std::size_t(width_)];
            int backdrop = 0, left = -1, right = -1;
            for (int x = x0; x < x1; ++x) {
                const std::uint32_t p = row[x];
                if (near(p, 82, 86, 89))
                    ++backdrop;
                else if ((p & 0xffffffu) == 0xffffffu) {
                    if (left < 0)
                        left = x;
                    right = x;
                } else if (((p >> 16) & 0xff) < 60 && ((p >> 8) & 0xff) < 60 && (p & 0xff) < 60)
                    ++ink;
            }
            if (backdrop * 100 >= (x1 - x0) * 95)
                ++backdropRows;
            widest = std::max(widest, left < 0 ? 0 : right - left + 1);
        }
        if (backdropRows < 3 || widest * 10 < (x1 - x0) * 9)
            return 0;
        return ink >= 20 ? 2 : 1;
    }

    // FNV-1a over the pixels of `box` as last read.
    std::uint64_t checksum(Box box) const
    {
        std::uint64_t h = 1469598103934665603ull;
        for (int y = std::max(0, box.y0); y < std::min(height_, box.y1); ++y)
            for (int x = std::max(0, box.x0); x < std::min(width_, box.x1); ++x) {
                h ^= pixels_[std::size_t(y) * std::size_t(width_) + std::size_t(x)];
                h *= 1099511628211ull;
            }
        return h;
    }

    bool writePpm(const std::string& path) const
    {
        FILE* f = std::fopen(path.c_str(), "wb");
        if (!f)
            return false;
        std::fprintf(f, "P6\n%d %d\n255\n", width_, height_);
        std::vector<unsigned char> row(std::size_t(width_) * 3);
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                const std::uint32_t p = pixels_[std::size_t(y) * std::size_t(width_) + std::size_t(x)];
                row[std::size_t(x) * 3] = (p >> 16) & 0xff;
                row[std::size_t(x) * 3 + 1] = (p >> 8) & 0xff;
                row[std::size_t(x) * 3 + 2] = p & 0xff;
            }
            std::fwrite(row.data(), 1, row.size(), f);
        }
        return std::fclose(f) == 0;
    }

private:
    xcb_connection_t* c_;
    xcb_window_t root_;
    int width_, height_;
    std::vector<std::uint32_t> pixels_;
};

int usage()
{
    std::fprintf(stderr,
        "usage: frame_watch [--idle MS] [--limit S] [--shot FILE.ppm] [--log FILE] [--cpu N] [--frames DIR]\n"
        "                   [--paper X,Y,W,H] [--region X,Y,W,H] (--click X,Y | -- PROGRAM ARGS...)\n");
    return 64;
}

// One XTEST FakeInput request (no library for it here: the request is
// written as the protocol lays it out, and libxcb fills in its opcode).
xcb_extension_t xtestExtension = { "XTEST", 0 };

bool fakeInput(xcb_connection_t* c, xcb_window_t root, std::uint8_t type, std::uint8_t detail, int x, int y)
{
    static const xcb_protocol_request_t request = { 1, &xtestExtension, 2 /* FakeInput */, 1 /* no reply */ };
    struct {
        std::uint8_t major, minor;
        std::uint16_t length;
        std::uint8_t type, detail;
        std::uint16_t pad0;
        std::uint32_t time, root;
        std::uint32_t pad1[2];
        std::int16_t rootX, rootY;
        std::uint8_t pad2[7];
        std::uint8_t device;
    } body {};
    static_assert(sizeof body == 36);
    body.type = type;
    body.detail = detail;
    body.root = root;
    body.rootX = std::int16_t(x);
    body.rootY = std::int16_t(y);
    iovec parts[3];
    parts[2].iov_base = &body;
    parts[2].iov_len = sizeof body;
    return xcb_send_request(c, 0, parts + 2, &request) != 0;
}

} // namespace

int main(int argc, char** argv)
{
    double idleMs = 1000, limitS = 30;
    std::string shot, log = "/dev/null", frameDir;
    int cpu = -1;
    Box paperBox;
    int at = 1;
    bool click = false;
    int clickX = 0, clickY = 0;
    Box region;
    for (; at < argc; ++at) {
        const std::string a = argv[at];
        if (a == "--") {
            ++at;
            break;
        }
        if (at + 1 >= argc)
            return usage();
        if (a == "--idle")
            idleMs = std::atof(argv[++at]);
        else if (a == "--limit")
            limitS = std::atof(argv[++at]);
        else if (a == "--shot")
            shot = argv[++at];
        else if (a == "--log")
            log = argv[++at];
        else if (a == "--frames")
            frameDir = argv[++at];
        else if (a == "--cpu")
            cpu = std::atoi(argv[++at]);
        else if (a == "--paper") {
            int x = 0, y = 0, w = 0, h = 0;
            if (std::sscanf(argv[++at], "%d,%d,%d,%d", &x, &y, &w, &h) != 4 || w <= 0 || h <= 0)
                return usage();
            paperBox = { x, y, x + w, y + h };
        } else if (a == "--click") {
            click = std::sscanf(argv[++at], "%d,%d", &clickX, &clickY) == 2;
            if (!click)
                return usage();
        } else if (a == "--region") {
            int x = 0, y = 0, w = 0, h = 0;
            if (std::sscanf(argv[++at], "%d,%d,%d,%d", &x, &y, &w, &h) != 4)
                return usage();
            region.add(x, y, w, h);
        } else
            return usage();
    }
    if ((!click && at >= argc) || idleMs <= 0)
        return usage();

    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "frame_watch: no X display\n");
        return 1;
    }
    auto* version = xcb_damage_query_version_reply(c, xcb_damage_query_version(c, 1, 1), nullptr);
    if (!version) {
        std::fprintf(stderr, "frame_watch: the display has no DAMAGE extension\n");
        return 1;
    }
    std::free(version);
    const xcb_query_extension_reply_t* damageExt = xcb_get_extension_data(c, &xcb_damage_id);
    const std::uint8_t damageNotify = damageExt->first_event + XCB_DAMAGE_NOTIFY;
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (screen->root_depth != 24 && screen->root_depth != 32) {
        std::fprintf(stderr, "frame_watch: the screen's depth is %d, 24 is read\n", screen->root_depth);
        return 1;
    }
    if (click) {
        const xcb_query_extension_reply_t* xtest = xcb_get_extension_data(c, &xtestExtension);
        if (!xtest || !xtest->present) {
            std::fprintf(stderr, "frame_watch: the display has no XTEST extension\n");
            return 1;
        }
        // The pointer is there before the watch starts; whatever its arrival
        // draws (a hover) is left behind with the rest.
        fakeInput(c, screen->root, XCB_MOTION_NOTIFY, 0, clickX, clickY);
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
        usleep(100 * 1000);
    }
    Shadow shadow(c, screen->root, screen->width_in_pixels, screen->height_in_pixels);
    const xcb_damage_damage_t damage = xcb_generate_id(c);
    xcb_damage_create(c, damage, screen->root, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
    // Everything drawn so far is left behind before the launch.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    while (xcb_generic_event_t* e = xcb_poll_for_event(c))
        std::free(e);

    const Clock::time_point launched = Clock::now();
    if (click) {
        fakeInput(c, screen->root, XCB_BUTTON_PRESS, 1, clickX, clickY);
        fakeInput(c, screen->root, XCB_BUTTON_RELEASE, 1, clickX, clickY);
        xcb_flush(c);
    }
    // With a tap watched, nothing is launched.
    const pid_t child = click ? -1 : fork();
    if (!click && child < 0) {
        std::perror("frame_watch: fork");
        return 1;
    }
    if (!click && child == 0) {
        const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out >= 0) {
            dup2(out, 1);
            dup2(out, 2);
        }
        if (cpu >= 0) {
            cpu_set_t set;
            CPU_ZERO(&set);
            CPU_SET(cpu, &set);
            sched_setaffinity(0, sizeof set, &set);
        }
        execvp(argv[at], argv + at);
        std::perror("frame_watch: exec");
        _exit(127);
    }

    constexpr double kFrameGapMs = 3; // damage closer than this is one frame
    std::vector<Frame> frames;
    Box pending;
    double pendingAt = -1, lastDamage = -1;
    // The damage gathered since the last frame read as one frame.
    auto takeFrame = [&]() -> const Frame& {
        Frame f;
        f.at = pendingAt;
        f.area = pending;
        f.changed = shadow.read(pending);
        if (f.changed && !paperBox.empty())
            f.paper = shadow.paper(paperBox);
        if (!region.empty())
            f.region = shadow.checksum(region);
        frames.push_back(f);
        return frames.back();
    };
    long events = 0;
    bool exited = false;
    const int fd = xcb_get_file_descriptor(c);
    while (true) {
        const double now = msSince(launched);
        if (now > limitS * 1000)
            break;
        double waitMs = pending.empty() ? idleMs : kFrameGapMs;
        if (lastDamage >= 0 && pending.empty())
            waitMs = lastDamage + idleMs - now;
        if (waitMs <= 0 && pending.empty())
            break; // idle
        pollfd p { fd, POLLIN, 0 };
        const int ready = poll(&p, 1, std::max(0, int(waitMs + 0.999)));
        if (ready < 0 && errno != EINTR)
            break;
        bool got = false;
        while (xcb_generic_event_t* e = xcb_poll_for_event(c)) {
            if ((e->response_type & 0x7f) == damageNotify) {
                auto* d = reinterpret_cast<xcb_damage_notify_event_t*>(e);
                pending.add(d->area.x, d->area.y, d->area.width, d->area.height);
                pendingAt = lastDamage = msSince(launched);
                ++events;
                got = true;
            }
            std::free(e);
        }
        if (xcb_connection_has_error(c))
            break;
        if (!got && !pending.empty() && msSince(launched) - pendingAt >= kFrameGapMs) {
            const Frame& f = takeFrame();
            if (f.changed && !frameDir.empty())
                shadow.writePpm(frameDir + "/frame-" + std::to_string(frames.size()) + ".ppm");
            pending = {};
        }
        if (!click && !exited && waitpid(child, nullptr, WNOHANG) == child)
            exited = true;
    }
    if (!pending.empty())
        takeFrame();
    if (!click && !exited) {
        kill(child, SIGTERM);
        waitpid(child, nullptr, 0);
    }

    double first = -1, settled = -1, paperAt = -1, inkAt = -1;
    int changed = 0;
    for (const Frame& f : frames) {
        if (!f.changed)
            continue;
        if (f.paper >= 1 && paperAt < 0)
            paperAt = f.at;
        if (f.paper >= 2 && inkAt < 0)
            inkAt = f.at;
        ++changed;
        if (first < 0)
            first = f.at;
        settled = f.at;
    }
    std::printf("frames %zu changed %d first %.1f settled %.1f last %.1f events %ld", frames.size(), changed, first,
        settled, lastDamage, events);
    if (!paperBox.empty())
        std::printf(" paper %.1f ink %.1f", paperAt, inkAt);
    std::printf("\n");
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const Frame& f = frames[i];
        std::printf("frame %zu at %.1f ms, %d x %d %s%s", i + 1, f.at, f.area.x1 - f.area.x0, f.area.y1 - f.area.y0,
            f.changed ? "changed" : "same",
            f.paper == 2       ? " ink"
                : f.paper == 1 ? " paper"
                               : "");
        if (!region.empty())
            std::printf(" region %016llx", static_cast<unsigned long long>(f.region));
        std::printf("\n");
    }
    if (!shot.empty() && !shadow.writePpm(shot))
        std::fprintf(stderr, "frame_watch: could not write %s\n", shot.c_str());
    xcb_disconnect(c);
    return changed ? 0 : 2;
}
