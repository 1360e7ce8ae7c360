/*
 * Encodes pictures to PNG or JPEG and saves them, either directly in write() or through a queue
 * served by one worker thread. writeLater() appends a job and wakes the worker, which runs write()
 * on it and marks it finished; deliver() then pops finished jobs from the front on the scheduler's
 * update, releases the picture and calls the handler. The queue, the count of started jobs and the
 * finished marks are shared under one mutex, which is not held while encoding or while handlers
 * run.
 */
#include "framework/utils/RVScreenshotWriter.h"

#include <cstdlib>
#include <vector>

#include "framework/drawing/RVGraphics.h"
#include "stage/base/Log.h"
#include "stage/core/Director.h"
#include "stage/core/Scheduler.h"
#include "stage/image/Image.h"
#include "stage/services/FileUtils.h"

namespace {

constexpr const char* kTag = "RVUtils";

bool endsWithNoCase(const std::string& s, const char* suffix) {
    // `suffix` must be given in lower case, because just the letters of `s` are folded: "A.PNG"
    // matches ".png".
    std::string tail(suffix);
    if (s.size() < tail.size()) return false;
    for (size_t i = 0; i < tail.size(); ++i) {
        char c = s[s.size() - tail.size() + i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != tail[i]) return false;
    }
    return true;
}

}  // namespace

RVScreenshotWriter* RVScreenshotWriter::getInstance() {
    // Lives until the program ends. A picture being written when the player
    // quits is still finished: the program waits for it on its way out
    // (the results are not delivered any more).
    static RVScreenshotWriter* instance = [] {
        auto* writer = new RVScreenshotWriter();
        std::atexit([] { getInstance()->waitUntilWritten(); });
        return writer;
    }();
    return instance;
}

RVScreenshotWriter::RVScreenshotWriter() {
    worker_ = std::thread([this] { workerLoop(); });
}

RVScreenshotWriter::~RVScreenshotWriter() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

bool RVScreenshotWriter::write(const stage::Image& image, const std::string& path, bool jpeg,
                               bool unblendAlpha) {
    const stage::Image* source = &image;
    stage::Image* straight = nullptr;
    if (unblendAlpha && image.isPremultipliedAlpha()) {
        // A copy: the picture may be the texture cache's source and must
        // stay premultiplied.
        straight = new stage::Image();
        straight->initWithRawData(image.getData(), image.getWidth(), image.getHeight(), true);
        RVGraphics::unblendAlpha(straight);
        source = straight;
    }
    std::vector<uint8_t> bytes;
    bool encoded = false;
    if (endsWithNoCase(path, ".png")) {
        // The flag is inverted: `jpeg` true asks for a PNG without alpha.
        encoded = source->encodePNG(bytes, !jpeg);
    } else if (endsWithNoCase(path, ".jpg") || endsWithNoCase(path, ".jpeg")) {
        encoded = source->encodeJPEG(bytes);
    } else {
        stage::log(stage::kLogWarn, kTag, "cannot save %s: unknown extension", path.c_str());
    }
    if (straight) straight->release();
    // A failed encoding stops here, so a file already at `path` is left untouched.
    return encoded && stage::FileUtils::getInstance()->writeFile(path, bytes.data(), bytes.size(),
                                                                 stage::FileUtils::WriteMode::kCrashSafe);
}

void RVScreenshotWriter::writeLater(stage::Image* image, const std::string& path, bool jpeg,
                                    bool unblendAlpha, Done done) {
    if (!image) {
        if (done) done(false);
        return;
    }
    // The reference is taken before the worker can see the job, and deliver() gives it back.
    image->retain();
    auto* job = new Job{image, path, jpeg, unblendAlpha, std::move(done)};
    {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_back(job);
    }
    wake_.notify_one();
    // Scheduling again replaces the update, and brings it back after a
    // director reset dropped it.
    stage::Director::getInstance()->getScheduler()->scheduleUpdate(
        schedule_selector(RVScreenshotWriter::deliver), this, 0, false);
}

void RVScreenshotWriter::workerLoop() {
    for (;;) {
        Job* job = nullptr;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            // The condition is also checked before sleeping, so a job queued while the worker was
            // busy is not missed.
            wake_.wait(lock, [this] { return stopping_ || started_ < jobs_.size(); });
            if (stopping_) return;
            // The job stays in the queue after it is taken; `started_` alone moves on, which keeps
            // the order for deliver().
            job = jobs_[started_++];
        }
        bool written = write(*job->image, job->path, job->jpeg, job->unblendAlpha);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            job->written = written;
            job->finished = true;
        }
        finished_.notify_all();
    }
}

void RVScreenshotWriter::deliver(float) {
    for (;;) {
        Job* job = nullptr;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Stops at the first unfinished job, so handlers run in the order the jobs were given.
            if (jobs_.empty() || !jobs_.front()->finished) break;
            job = jobs_.front();
            jobs_.pop_front();
            // `started_` is an index into the queue, so it shifts down with each job removed from
            // the front: 2 started of 3 becomes 1 of 2.
            --started_;
        }
        job->image->release();
        // The lock is already free here, so a handler may call writeLater() again.
        if (job->done) job->done(job->written);
        delete job;
    }
    bool idle = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        idle = jobs_.empty();
    }
    // Checked after the handlers ran, so a job queued by one of them keeps the update alive.
    if (idle) stage::Director::getInstance()->getScheduler()->unscheduleUpdate(this);
}

void RVScreenshotWriter::waitUntilWritten() {
    std::unique_lock<std::mutex> lock(mutex_);
    finished_.wait(lock, [this] {
        for (const Job* job : jobs_)
            if (!job->finished) return false;
        return true;
    });
}

void RVScreenshotWriter::finishAll() {
    waitUntilWritten();
    deliver();
}
