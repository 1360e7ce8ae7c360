// RVScreenshotWriter: encodes screenshots as PNG or JPEG and writes them
// crash-safely (temporary file, flush, rename), either at once on the
// calling thread or off the frame on one worker thread. A job holds its
// picture (retained and released on the main thread; the worker only reads
// it), and its result is handed back on the main thread, in the order the
// jobs were given, from a per-frame update on the director's scheduler that
// runs while jobs are out; at exit the program waits for the pictures still
// being written. Main thread only, except the worker itself.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "stage/base/Ref.h"

namespace stage {
class Image;
}

class RVScreenshotWriter : public stage::Ref {
public:
    using Done = std::function<void(bool written)>;

    static RVScreenshotWriter* getInstance();

    /// Encodes and writes now. The format follows the path's extension;
    /// `jpeg` drops alpha from a PNG; `unblendAlpha` writes straight alpha
    /// (the picture itself is left as it is).
    static bool write(const stage::Image& image, const std::string& path, bool jpeg, bool unblendAlpha);
    /// The same on the worker; `done` runs on the main thread afterwards.
    void writeLater(stage::Image* image, const std::string& path, bool jpeg, bool unblendAlpha, Done done);
    /// Blocks until every job given so far is written (their results still
    /// wait for the next frame).
    void waitUntilWritten();
    /// waitUntilWritten, then runs the results now (tests; before the
    /// program ends).
    void finishAll();
    /// Jobs whose result has not run yet.
    size_t getPendingCount() const { return jobs_.size(); }

private:
    struct Job {
        stage::Image* image = nullptr;  // retained
        std::string path;
        bool jpeg = false;
        bool unblendAlpha = false;
        Done done;
        bool finished = false;  // set by the worker under the lock
        bool written = false;
    };

    RVScreenshotWriter();
    ~RVScreenshotWriter() override;
    void workerLoop();
    /// Runs the results of the finished jobs at the front of the queue.
    void deliver(float dt = 0);

    std::deque<Job*> jobs_;  // in order; the worker takes the first unstarted one
    size_t started_ = 0;     // jobs the worker has taken from the front
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable finished_;
    bool stopping_ = false;
    std::thread worker_;
};
