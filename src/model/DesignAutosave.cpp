/*
 * Saves the design made on two model layers without holding up the frames. A finished touch starts
 * a delayed save, while leaving the scene and the two life events save at once. saveNow captures
 * the layers, compares them with the state last handed over and, if they differ, puts a job into
 * the Writer, which a detached thread takes and stores. The Writer's mutex guards job, busy,
 * stopping, failed and writes; its shared ownership lets the thread finish after the layer is
 * destroyed.
 */
#include "model/DesignAutosave.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <thread>

#include "model/ModelLayer.h"
#include "stage/base/Create.h"
#include "stage/base/Log.h"
#include "stage/core/Director.h"
#include "stage/input/TouchDispatcher.h"
#include "stage/services/NotificationCenter.h"

namespace {

constexpr const char* kTag = "DesignAutosave";
std::string s_designToOpen;  // main thread only

int64_t nowMillis() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

DesignAutosave* DesignAutosave::create(ModelLayer* left, ModelLayer* right, SceneState state,
                                       const std::string& root, const std::string& id) {
    return stage::makeAutoreleased(new DesignAutosave(), [&](DesignAutosave* a) {
        return a->init(left, right, std::move(state), root, id);
    });
}

DesignAutosave::DesignAutosave() = default;

bool DesignAutosave::init(ModelLayer* l, ModelLayer* r, SceneState s, const std::string& root,
                          const std::string& id) {
    if (!stage::Layer::init() || !l || !r) return false;
    left = l;
    right = r;
    sceneState = std::move(s);
    designId = id;
    writer = std::make_shared<Writer>(root);
    // What the hands hold now is what is on disk (an opened design) or
    // nothing worth keeping (a new one): either way, not to be written.
    lastWritten = sameness(design_snapshot::capture(left, right, sceneState(), false).document);
    setTouchEnabled(true);
    {
        std::lock_guard<std::mutex> lock(writersMutex());
        std::vector<std::weak_ptr<Writer>>& live = liveWriters();
        // Writers whose threads have ended are dropped here, so the list does not grow with every
        // scene opened.
        std::erase_if(live, [](const std::weak_ptr<Writer>& w) { return w.expired(); });
        live.push_back(writer);
    }
    // The thread gets its own shared_ptr and no pointer to the layer, so it can be detached and
    // outlive it.
    std::thread(&DesignAutosave::writerLoop, writer).detach();
    return true;
}

DesignAutosave::~DesignAutosave() {
    // There is no writer when init failed before making one.
    if (!writer) return;
    {
        // Setting the flag under the mutex keeps the thread from missing the wake-up between
        // testing its condition and going to sleep.
        std::lock_guard<std::mutex> lock(writer->mutex);
        writer->stopping = true;
    }
    writer->wake.notify_all();
}

void DesignAutosave::setDesignToOpen(const std::string& id) { s_designToOpen = id; }

std::string DesignAutosave::takeDesignToOpen() {
    std::string id;
    // The swap empties the slot, so a second take returns an empty id.
    id.swap(s_designToOpen);
    return id;
}

// ---------------------------------------------------------------- when to save

void DesignAutosave::registerWithTouchDispatcher() {
    stage::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, false);
}

// Claiming the touch is what brings the ended or cancelled call that notes the change.
bool DesignAutosave::onTouchBegan(stage::Touch* /*touch*/) { return true; }
void DesignAutosave::onTouchEnded(stage::Touch* /*touch*/) { noteChange(); }
void DesignAutosave::onTouchCancelled(stage::Touch* /*touch*/) { noteChange(); }

void DesignAutosave::noteChange() {
    // Later changes do not push the save back: touches ending at 0 and at half of kDelaySeconds
    // give one save, kDelaySeconds after the first, so steady painting cannot postpone it forever.
    if (pending) return;
    pending = true;
    scheduleOnce(schedule_selector(DesignAutosave::scheduledSave), kDelaySeconds);
}

void DesignAutosave::scheduledSave(float /*dt*/) { saveNow(false); }

void DesignAutosave::onEnter() {
    stage::Layer::onEnter();
    // Keeps a repeated onEnter from registering the observers twice; onExit clears the flag.
    if (observing) return;
    stage::NotificationCenter* centre = stage::NotificationCenter::getInstance();
    centre->addObserver(this, callfuncO_selector(DesignAutosave::onLifeEvent), kBackgroundEvent);
    centre->addObserver(this, callfuncO_selector(DesignAutosave::onLifeEvent), kClosingEvent);
    observing = true;
}

void DesignAutosave::onExit() {
    // The scene is going: what was made is captured before the hands go;
    // the writer finishes it on its own.
    saveNow(false);
    if (observing) {
        stage::NotificationCenter::getInstance()->removeAllObservers(this);
        observing = false;
    }
    stage::Layer::onExit();
}

// Waits for the writer, blocking the main thread, because the process may not get to run on after
// such an event.
void DesignAutosave::onLifeEvent(stage::Ref* /*object*/) { saveNow(true); }

// ---------------------------------------------------------------- saving

std::string DesignAutosave::sameness(const DesignDocument& document) {
    // Leaves out the time and the thumbnail with its picture, so captures that differ only in
    // these count as the same design. The caller's document stays intact.
    DesignDocument copy = document;
    copy.savedAt = 0;
    if (!copy.thumbnail.empty()) copy.pictures.erase(copy.thumbnail);
    copy.thumbnail.clear();
    return copy.toJson();
}

void DesignAutosave::saveNow(bool wait) {
    // A direct save also covers the delayed one, and clearing the flag lets the next change
    // schedule again.
    unschedule(schedule_selector(DesignAutosave::scheduledSave));
    pending = false;
    design_snapshot::Capture capture = design_snapshot::capture(left, right, sceneState(), true);
    std::string key = sameness(capture.document);
    {
        std::lock_guard<std::mutex> lock(writer->mutex);
        // lastWritten is set on handover, before the result is known. After a failed write it is
        // forgotten here, so even an unchanged design is handed over again.
        if (writer->failed) lastWritten.clear();
        writer->failed = false;
    }
    if (key != lastWritten) {
        capture.document.savedAt = nowMillis();
        // A new design gets its id only with its first real change, so one left untouched is never
        // stored; later saves reuse the id.
        if (designId.empty()) designId = writer->store.newId();
        lastWritten = key;
        {
            std::lock_guard<std::mutex> lock(writer->mutex);
            // Replaces a job the thread has not yet taken: with a slow disk only the newest state
            // waits, not a queue.
            writer->job = Job{designId, std::move(capture)};
        }
        writer->wake.notify_one();
    }
    if (wait) waitForWriter();
}

void DesignAutosave::waitForWriter() { waitUntilIdle(*writer); }

void DesignAutosave::waitUntilIdle(Writer& w) {
    std::unique_lock<std::mutex> lock(w.mutex);
    // Both tests are needed: a job being written has already left the slot and shows only as busy.
    // A failed write also ends the wait.
    w.idle.wait(lock, [&w] { return !w.job && !w.busy; });
}

void DesignAutosave::waitForAllWriters() {
    // Strong references are collected under the list's lock and waited on after it is released, so
    // a long write does not block init from registering another writer.
    std::vector<std::shared_ptr<Writer>> running;
    {
        std::lock_guard<std::mutex> lock(writersMutex());
        for (const std::weak_ptr<Writer>& w : liveWriters()) {
            if (std::shared_ptr<Writer> alive = w.lock()) running.push_back(std::move(alive));
        }
    }
    for (const std::shared_ptr<Writer>& w : running) waitUntilIdle(*w);
}

std::mutex& DesignAutosave::writersMutex() {
    static std::mutex mutex;
    return mutex;
}

std::vector<std::weak_ptr<DesignAutosave::Writer>>& DesignAutosave::liveWriters() {
    static std::vector<std::weak_ptr<Writer>> writers;
    return writers;
}

int DesignAutosave::getWriteCount() const {
    std::lock_guard<std::mutex> lock(writer->mutex);
    return writer->writes;
}

void DesignAutosave::writerLoop(std::shared_ptr<Writer> w) {
    // Encoding and writing give way to the frames: the lowest priority.
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 19);
    std::unique_lock<std::mutex> lock(w->mutex);
    for (;;) {
        // The condition is tested before sleeping, so a job handed over before the thread got here
        // is not missed. A job is taken even when stopping is set, and the loop ends only on the
        // next pass.
        w->wake.wait(lock, [&w] { return w->stopping || w->job; });
        if (!w->job) return;  // stopping with nothing left to write
        Job next = std::move(*w->job);
        w->job.reset();
        // Set under the same lock that empties the slot, so a waiter never sees the writer as idle
        // in between.
        w->busy = true;
        // The store works unlocked, so saveNow can hand over the next job without waiting for the
        // disk.
        lock.unlock();
        bool saved = w->store.save(next.id, next.capture.document, next.capture.pictures);
        if (!saved)
            stage::log(stage::kLogWarn, kTag, "design %s was not saved; the next change tries again",
                       next.id.c_str());
        lock.lock();
        w->busy = false;
        if (saved) ++w->writes;
        // Holds the result of the latest write only, and is read by the next saveNow.
        w->failed = !saved;
        w->idle.notify_all();
    }
}
