/*
 * Plays the part of an ad service on the local machine: loads are answered after a delay, and the
 * ads are drawn as test pictures. An ad object shares a Slot with the load it starts; a job on the
 * single worker thread writes the answer there and IsLoaded reads it. Show spends the slot and
 * opens the overlay, which HeldFrame advances and closes. The video's events are raised from
 * worker jobs too. mutex_ guards the job list and the stop flag; the overlay and the banner list
 * have no lock and belong to the game thread.
 */
#include "engine/ads/local_ads_sdk.h"

#include <algorithm>
#include <cmath>

#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "engine/ui/font_cache.h"
#include "engine/ui/ui_draw_list.h"

namespace engine {

// ---- the ads -------------------------------------------------------------------------------

class LocalAdsSdk::Interstitial final : public InterstitialAd {
public:
    // Keeps a plain reference to the SDK, so the ad must not be used after the SDK is gone.
    Interstitial(LocalAdsSdk& sdk, std::string adUnitId) : sdk_(sdk), slot_(std::make_shared<Slot>()) {
        slot_->adUnitId = std::move(adUnitId);
    }
    const std::string& adUnitId() const override { return slot_->adUnitId; }
    void LoadAd(const AdRequest&) override {
        const AdState s = slot_->state.load();
        // A failed or spent ad passes this test, so calling LoadAd again is how a caller retries.
        if (s == AdState::Loading || s == AdState::Loaded) return;
        sdk_.StartLoad(slot_);
    }
    bool IsLoaded() const override { return slot_->state.load() == AdState::Loaded; }
    void Show() override {
        // When another ad already covers the screen the slot is left alone, so this ad stays
        // loaded for a later Show.
        if (!IsLoaded() || sdk_.coversScreen()) return;
        slot_->state = AdState::Idle;  // spent
        sdk_.Open(OverlayKind::Interstitial);
    }

private:
    LocalAdsSdk& sdk_;
    std::shared_ptr<Slot> slot_;
};

class LocalAdsSdk::Video final : public RewardBasedVideoAd {
public:
    Video(LocalAdsSdk& sdk, MainThreadQueue& queue)
        : RewardBasedVideoAd(queue), sdk_(sdk), slot_(std::make_shared<Slot>()) {}
    void LoadAd(const AdRequest&, const std::string& adUnitId) override {
        const AdState s = slot_->state.load();
        if (s == AdState::Loading || s == AdState::Loaded) return;  // one video at a time
        // Changed only when a new load really starts, so a call ignored above does not relabel the
        // video already held.
        slot_->adUnitId = adUnitId;
        sdk_.StartLoad(slot_);
    }
    bool IsLoaded() const override { return slot_->state.load() == AdState::Loaded; }
    void Show() override {
        if (!IsLoaded() || sdk_.coversScreen()) return;
        slot_->state = AdState::Idle;
        sdk_.Open(OverlayKind::Video);
    }

private:
    LocalAdsSdk& sdk_;
    std::shared_ptr<Slot> slot_;
};

class LocalAdsSdk::Banner final : public BannerView {
public:
    Banner(LocalAdsSdk& sdk, std::string adUnitId, AdSize size, AdPosition position)
        : sdk_(sdk), slot_(std::make_shared<Slot>()), size_(size), position_(position) {
        slot_->adUnitId = std::move(adUnitId);
    }
    const std::string& adUnitId() const override { return slot_->adUnitId; }
    AdSize size() const override { return size_; }
    AdPosition position() const override { return position_; }
    void LoadAd(const AdRequest&) override {
        // Unlike the other ads, a loaded banner may load again, which replaces its ad; only a load
        // still under way blocks another.
        if (!destroyed_ && slot_->state.load() != AdState::Loading) sdk_.StartLoad(slot_);
    }
    // Only sets a flag. The banner may stay listed in the SDK, where layout and drawing skip it.
    void Destroy() override { destroyed_ = true; }
    bool destroyed() const { return destroyed_; }
    bool loaded() const { return slot_->state.load() == AdState::Loaded; }

private:
    LocalAdsSdk& sdk_;
    std::shared_ptr<Slot> slot_;
    AdSize size_;
    AdPosition position_;
    bool destroyed_ = false;
};

// ---- the SDK -------------------------------------------------------------------------------

LocalAdsSdk::LocalAdsSdk(MainThreadQueue& queue, AdsSettings settings)
    : queue_(queue), settings_(settings), fillRandom_(settings.seed) {
    // The video must exist before the worker starts, because jobs raise its events. With ads off
    // there is no worker, and none is needed: StartLoad fails every request before it reaches
    // Schedule.
    video_ = std::make_unique<Video>(*this, queue_);
    if (settings_.enabled) worker_ = std::thread([this] { RunWorker(); });
}

LocalAdsSdk::~LocalAdsSdk() {
    {
        // The flag is set under the lock so the worker cannot test it, miss the change and then go
        // to sleep past the notification.
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    // Jobs use this object, so the worker has to end before the members do. A job already running
    // is finished; those still waiting are dropped. With ads off there is no thread to join.
    if (worker_.joinable()) worker_.join();
}

void LocalAdsSdk::Initialize(const std::string& appId) {
    if (appId.empty()) Log::Warning("ads", "initialised without an application identifier: no ad will load");
    appId_ = appId;
}

RewardBasedVideoAd& LocalAdsSdk::RewardBasedVideo() { return *video_; }

std::shared_ptr<InterstitialAd> LocalAdsSdk::CreateInterstitial(const std::string& adUnitId) {
    return std::make_shared<Interstitial>(*this, adUnitId);
}

std::shared_ptr<BannerView> LocalAdsSdk::CreateBanner(const std::string& adUnitId, AdSize size, AdPosition position) {
    auto banner = std::make_shared<Banner>(*this, adUnitId, size, position);
    // The list holds banners weakly: the caller's pointer owns the banner, and dropping it takes
    // the strip off the screen even without Destroy. Dead entries are cleared here so the list
    // does not grow with each new banner.
    std::erase_if(banners_, [](const std::weak_ptr<Banner>& b) { return b.expired(); });
    if (settings_.enabled) banners_.push_back(banner);
    return banner;
}

void LocalAdsSdk::StartLoad(const std::shared_ptr<Slot>& slot) {
    // Without the service (ads off, no identifiers) a request is simply never filled.
    if (!settings_.enabled || appId_.empty() || slot->adUnitId.empty()) {
        slot->state = AdState::Failed;
        return;
    }
    // Set before the job is queued; with a delay of 0 the worker could otherwise answer first and
    // have its answer overwritten by Loading.
    slot->state = AdState::Loading;
    // Weak, so a pending load does not keep the slot of a discarded ad alive.
    std::weak_ptr<Slot> weak = slot;
    Schedule(settings_.fillDelay, [this, weak] {
        std::bernoulli_distribution fill(settings_.fillRate);
        // Drawn before the slot is looked up, so a discarded ad still uses up its draw and later
        // loads get the same results either way. The generator needs no lock, as only worker jobs
        // draw from it and they run one at a time.
        const bool filled = fill(fillRandom_);
        if (auto s = weak.lock()) s->state = filled ? AdState::Loaded : AdState::Failed;
        ++answered_;
    });
}

void LocalAdsSdk::Schedule(double delaySeconds, std::function<void()> job) {
    // Counted before the job is queued, so done_ can never run ahead of scheduled_.
    ++scheduled_;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto due = Clock::now() +
                         std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(delaySeconds));
        // The order number settles ties between jobs due at the same instant: the one scheduled
        // first runs first.
        jobs_.push_back({due, nextOrder_++, std::move(job)});
    }
    wake_.notify_all();
}

// Sleeps until there is a job, runs the earliest one due and starts over. Each wake-up goes back
// to the top of the loop, so a stop request, a newly added earlier job and a spurious wake-up are
// all handled by the same tests.
void LocalAdsSdk::RunWorker() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        if (stopping_) return;
        if (jobs_.empty()) {
            wake_.wait(lock);
            continue;
        }
        auto next = std::min_element(jobs_.begin(), jobs_.end(), [](const Job& a, const Job& b) {
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
        if (next->due > Clock::now()) {
            wake_.wait_until(lock, next->due);
            continue;
        }
        // Moved out before the erase, which destroys the list's element.
        Job job = std::move(*next);
        jobs_.erase(next);
        // Runs without the lock, so the game thread can schedule more work in the meantime and a
        // job could itself call Schedule without deadlock.
        lock.unlock();
        job.run();
        ++done_;
        lock.lock();
    }
}

// ---- the overlay ---------------------------------------------------------------------------

void LocalAdsSdk::Open(OverlayKind kind) {
    // Starts from a fresh overlay so that `rewarded` from an earlier video does not show the close
    // control at once.
    overlay_ = {};
    overlay_.kind = kind;
    if (kind == OverlayKind::Video) overlay_.remaining = settings_.videoLength;
}

void LocalAdsSdk::Close() {
    // Remembered first, because the reset below clears the kind. Closing an interstitial raises no
    // event.
    const bool video = overlay_.kind == OverlayKind::Video;
    overlay_ = {};
    if (video) Schedule(0, [this] { video_->OnAdClosed.Raise(video_.get()); });
}

// An interstitial can be closed from the start, a video only after its reward has been granted.
// HeldFrame and Draw both ask here, so the control reacts exactly when it is visible.
bool LocalAdsSdk::closeShown() const {
    return overlay_.kind == OverlayKind::Interstitial || (overlay_.kind == OverlayKind::Video && overlay_.rewarded);
}

void LocalAdsSdk::HeldFrame(double realDelta) {
    if (overlay_.kind == OverlayKind::None) return;
    if (overlay_.kind == OverlayKind::Video && !overlay_.rewarded) {
        // Runs on real time, since the game is held: a 15-second video with held frames of 0.5 s
        // reaches 0 on the thirtieth.
        overlay_.remaining = std::max(0.0, overlay_.remaining - realDelta);
        if (overlay_.remaining <= 0) {
            // Keeps this block from running again, so one showing grants one reward. The reward is
            // scheduled before any close, even when both happen in this same frame.
            overlay_.rewarded = true;
            Schedule(0, [this] { video_->OnAdRewarded.Raise(video_.get(), AdReward{"coins", 10}); });
        }
    }
    // The back key (Escape) does what the close control does, once the close control shows.
    if (closeShown() && Input::GetKeyDown(KeyCode::Escape)) {
        Close();
        return;
    }
    // The overlay takes every press; the game behind sees none of them.
    std::vector<Vector2> presses;
    for (const Touch& t : Input::touches())
        if (t.phase == TouchPhase::Began) presses.push_back(t.position);
    if (Input::GetMouseButtonDown(0)) presses.push_back(Input::mousePosition());
    // Uses the same layout and screen size as the drawing, so presses are tested against the
    // rectangles the player sees.
    const OverlayLayout layout = LayoutFor(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    for (Vector2 p : presses) {
        if (closeShown() && layout.close.Contains(p)) {
            Close();
            // Stops at once: the overlay is gone, and remaining presses of this frame must not act
            // on it.
            return;
        }
        if (overlay_.kind == OverlayKind::Video && layout.learnMore.Contains(p))
            Schedule(0, [this] { video_->OnAdLeavingApplication.Raise(video_.get()); });
    }
}

// The origin is the lower left corner with y growing upwards. At 1280x720 u is 1: the close
// control is at (1184, 624) sized 72x72, the picture at (256, 216) sized 768x360, and the
// learn-more button spans y 106 to 186, just below the picture.
LocalAdsSdk::OverlayLayout LocalAdsSdk::LayoutFor(float w, float h) {
    const float u = h / 720.f;  // pixels per reference pixel of a 1280x720 screen
    OverlayLayout l;
    const float closeSize = 72 * u, margin = 24 * u;
    l.close = {w - margin - closeSize, h - margin - closeSize, closeSize, closeSize};
    l.creative = {w * 0.2f, h * 0.3f, w * 0.6f, h * 0.5f};
    l.learnMore = {w * 0.5f - 170 * u, h * 0.3f - 110 * u, 340 * u, 80 * u};
    l.progress = {0, 0, w, 12 * u};
    return l;
}

// On a 2400x1080 screen dp is 3, so a 320x50 banner becomes 960x150 at x 720, with y 930 for Top
// and 0 for Bottom. Banners count whether or not their ad has loaded.
std::vector<Rect> LocalAdsSdk::BannerRects(float w, float h) const {
    // A landscape phone is about 360 density-independent pixels tall.
    const float dp = h / 360.f;
    std::vector<Rect> out;
    for (const auto& weak : banners_) {
        auto b = weak.lock();
        if (!b || b->destroyed()) continue;
        const float bw = static_cast<float>(b->size().width) * dp, bh = static_cast<float>(b->size().height) * dp;
        const float y = b->position() == AdPosition::Top ? h - bh : 0;
        out.push_back({(w - bw) * 0.5f, y, bw, bh});
    }
    return out;
}

bool LocalAdsSdk::drawsAnything() const {
    if (overlay_.kind != OverlayKind::None) return true;
    return std::any_of(banners_.begin(), banners_.end(), [](const std::weak_ptr<Banner>& w) {
        auto b = w.lock();
        return b && !b->destroyed();
    });
}

namespace {

// Appends to the list, joining a command of the same texture drawn just before.
class Painter {
public:
    Painter(UiDrawList& list, FontCache& fonts) : list_(list), fonts_(fonts) {}

    void Fill(const Rect& r, Color c) {
        // Taken before the four corners are added, as Quad's indices count from the first of them.
        const uint32_t base = static_cast<uint32_t>(list_.vertices.size());
        list_.vertices.push_back({{r.x, r.y}, {0, 0}, c});
        list_.vertices.push_back({{r.x + r.width, r.y}, {0, 0}, c});
        list_.vertices.push_back({{r.x + r.width, r.y + r.height}, {0, 0}, c});
        list_.vertices.push_back({{r.x, r.y + r.height}, {0, 0}, c});
        Quad(base, UiTexture::None);
    }
    // The four strips lie inside the rectangle and overlap at its corners, so a translucent colour
    // would show darker or denser there.
    void Frame(const Rect& r, float t, Color c) {
        Fill({r.x, r.y, r.width, t}, c);
        Fill({r.x, r.y + r.height - t, r.width, t}, c);
        Fill({r.x, r.y, t, r.height}, c);
        Fill({r.x + r.width - t, r.y, t, r.height}, c);
    }
    void Label(std::string_view text, float px, bool bold, TextAnchor anchor, const Rect& r, Color c) {
        glyphs_.clear();
        if (!fonts_.Layout(text, px, bold, anchor, r, false, glyphs_)) return;  // atlas full: next frame
        for (const auto& g : glyphs_) {
            const uint32_t base = static_cast<uint32_t>(list_.vertices.size());
            // The lower screen edge takes the bottom of the glyph's texture area, because the
            // label's positions grow upwards from min.y to max.y.
            list_.vertices.push_back({{g.min.x, g.min.y}, {g.uvTopLeft.x, g.uvBottomRight.y}, c});
            list_.vertices.push_back({{g.max.x, g.min.y}, {g.uvBottomRight.x, g.uvBottomRight.y}, c});
            list_.vertices.push_back({{g.max.x, g.max.y}, {g.uvBottomRight.x, g.uvTopLeft.y}, c});
            list_.vertices.push_back({{g.min.x, g.max.y}, {g.uvTopLeft.x, g.uvTopLeft.y}, c});
            Quad(base, UiTexture::FontAtlas);
        }
    }

private:
    // Splits the four corners into two triangles. Only the last command may be extended, and only
    // if its indices end where these begin; joining an earlier one would change the drawing order.
    // A Frame right after a Fill thus adds 24 indices to the same command.
    void Quad(uint32_t base, UiTexture texture) {
        const uint32_t first = static_cast<uint32_t>(list_.indices.size());
        for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) list_.indices.push_back(base + i);
        if (!list_.commands.empty() && list_.commands.back().texture == texture &&
            list_.commands.back().firstIndex + list_.commands.back().indexCount == first) {
            list_.commands.back().indexCount += 6;
        } else {
            list_.commands.push_back({first, 6, texture});
        }
    }
    UiDrawList& list_;
    FontCache& fonts_;
    std::vector<FontCache::GlyphQuad> glyphs_;
};

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kDim{0.75f, 0.78f, 0.82f, 1};

}  // namespace

// Paints back to front, so the order of calls decides what is on top. The overlay's backdrop is
// opaque and hides both the game and the banners drawn before it.
void LocalAdsSdk::Draw(UiDrawList& list, FontCache& fonts, float w, float h) const {
    Painter p(list, fonts);
    const float u = h / 720.f;
    for (const Rect& r : BannerRects(w, h)) {
        p.Fill(r, {0.93f, 0.93f, 0.9f, 1});
        p.Frame(r, std::max(1.f, 2 * u), {0.55f, 0.55f, 0.52f, 1});
        Rect badge{r.x + 6 * u, r.y + r.height - 28 * u, 40 * u, 22 * u};
        p.Fill(badge, {0.95f, 0.7f, 0.1f, 1});
        p.Label("Ad", 16 * u, true, TextAnchor::MiddleCenter, badge, {0.1f, 0.1f, 0.1f, 1});
        p.Label("Test banner", 30 * u, true, TextAnchor::MiddleCenter, r, {0.2f, 0.22f, 0.25f, 1});
    }
    if (overlay_.kind == OverlayKind::None) return;

    const OverlayLayout l = LayoutFor(w, h);
    const bool video = overlay_.kind == OverlayKind::Video;
    p.Fill({0, 0, w, h}, video ? Color{0.03f, 0.03f, 0.05f, 1} : Color{0.07f, 0.1f, 0.16f, 1});
    // The ad's own picture: a poster of blocks, in the colours of its kind.
    const Color a = video ? Color{0.75f, 0.2f, 0.15f, 1} : Color{0.15f, 0.45f, 0.8f, 1};
    const Color b = video ? Color{0.95f, 0.6f, 0.1f, 1} : Color{0.2f, 0.75f, 0.55f, 1};
    p.Fill(l.creative, a);
    // The band fills the lowest 35 percent of the picture and the title starts at 45 percent, so
    // the two texts do not overlap.
    Rect band = l.creative;
    band.height *= 0.35f;
    p.Fill(band, b);
    p.Frame(l.creative, 4 * u, kWhite);
    Rect title = l.creative;
    title.y += l.creative.height * 0.45f;
    title.height *= 0.4f;
    p.Label("Test Ad", 84 * u, true, TextAnchor::MiddleCenter, title, kWhite);
    p.Label(video ? "Rewarded video" : "Interstitial", 36 * u, false, TextAnchor::MiddleCenter, band,
            {0.08f, 0.08f, 0.1f, 1});

    Rect header{28 * u, h - 90 * u, w * 0.6f, 60 * u};
    p.Label(std::string("Ad \xc2\xb7 ") + appId_, 22 * u, false, TextAnchor::MiddleLeft, header, kDim);
    if (video) {
        // Guards the division below against a length of 0 from settings built in code, which skip
        // the file's range check.
        const double length = std::max(1e-6, settings_.videoLength);
        Rect bar = l.progress;
        p.Fill(bar, {0.25f, 0.25f, 0.28f, 1});
        // The bar grows with the time played: with 3.75 of 15 seconds left it is three quarters
        // full.
        bar.width *= static_cast<float>(std::clamp(1.0 - overlay_.remaining / length, 0.0, 1.0));
        p.Fill(bar, {0.98f, 0.8f, 0.15f, 1});
        Rect count{w - 460 * u, h - 96 * u, 420 * u, 72 * u};
        if (!overlay_.rewarded) {
            // Rounds up so the count does not reach 0 while time remains: 14.2 shows 15. The tiny
            // subtraction stops a rounding error just above 3 from showing as 4.
            const int seconds = static_cast<int>(std::ceil(overlay_.remaining - 1e-9));
            p.Label("Reward in " + std::to_string(seconds) + " s", 34 * u, true, TextAnchor::MiddleRight, count,
                    kWhite);
        } else {
            // Makes room for the close control, which appears at the same moment: at 1280x720 the
            // text now ends at x 1160 and the control starts at 1184.
            count.x -= 80 * u;
            p.Label("Reward granted", 34 * u, true, TextAnchor::MiddleRight, count, {0.6f, 0.95f, 0.6f, 1});
        }
        p.Fill(l.learnMore, {0.2f, 0.55f, 0.95f, 1});
        p.Label("Learn more", 32 * u, true, TextAnchor::MiddleCenter, l.learnMore, kWhite);
    }
    // Drawn last so that nothing covers the only visible way out of the ad.
    if (closeShown()) {
        p.Fill(l.close, {0.15f, 0.15f, 0.17f, 0.9f});
        p.Frame(l.close, 3 * u, kWhite);
        p.Label("X", 44 * u, true, TextAnchor::MiddleCenter, l.close, kWhite);
    }
}

}  // namespace engine
