#include "model/DesignAutosave.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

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
    store = std::make_unique<DesignStore>(root);
    // What the hands hold now is what is on disk (an opened design) or
    // nothing worth keeping (a new one): either way, not to be written.
    lastWritten = sameness(design_snapshot::capture(left, right, sceneState(), false).document);
    setTouchEnabled(true);
    writer = std::thread(&DesignAutosave::writerLoop, this);
    return true;
}

DesignAutosave::~DesignAutosave() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    if (writer.joinable()) writer.join();
}

void DesignAutosave::setDesignToOpen(const std::string& id) { s_designToOpen = id; }

std::string DesignAutosave::takeDesignToOpen() {
    std::string id;
    id.swap(s_designToOpen);
    return id;
}

// ---------------------------------------------------------------- when to save

void DesignAutosave::registerWithTouchDispatcher() {
    stage::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, false);
}

bool DesignAutosave::onTouchBegan(stage::Touch* /*touch*/) { return true; }
void DesignAutosave::onTouchEnded(stage::Touch* /*touch*/) { noteChange(); }
void DesignAutosave::onTouchCancelled(stage::Touch* /*touch*/) { noteChange(); }

void DesignAutosave::noteChange() {
    if (pending) return;
    pending = true;
    scheduleOnce(schedule_selector(DesignAutosave::scheduledSave), kDelaySeconds);
}

void DesignAutosave::scheduledSave(float /*dt*/) { saveNow(false); }

void DesignAutosave::onEnter() {
    stage::Layer::onEnter();
    if (observing) return;
    stage::NotificationCenter* centre = stage::NotificationCenter::getInstance();
    centre->addObserver(this, callfuncO_selector(DesignAutosave::onLifeEvent), kBackgroundEvent);
    centre->addObserver(this, callfuncO_selector(DesignAutosave::onLifeEvent), kClosingEvent);
    observing = true;
}

void DesignAutosave::onExit() {
    // The scene is going: what was made is kept before the hands go.
    saveNow(true);
    if (observing) {
        stage::NotificationCenter::getInstance()->removeAllObservers(this);
        observing = false;
    }
    stage::Layer::onExit();
}

void DesignAutosave::onLifeEvent(stage::Ref* /*object*/) { saveNow(true); }

// ---------------------------------------------------------------- saving

std::string DesignAutosave::sameness(const DesignDocument& document) {
    DesignDocument copy = document;
    copy.savedAt = 0;
    if (!copy.thumbnail.empty()) copy.pictures.erase(copy.thumbnail);
    copy.thumbnail.clear();
    return copy.toJson();
}

void DesignAutosave::saveNow(bool wait) {
    unschedule(schedule_selector(DesignAutosave::scheduledSave));
    pending = false;
    design_snapshot::Capture capture = design_snapshot::capture(left, right, sceneState(), true);
    std::string key = sameness(capture.document);
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (failed) lastWritten.clear();
        failed = false;
    }
    if (key != lastWritten) {
        capture.document.savedAt = nowMillis();
        if (designId.empty()) designId = store->newId();
        lastWritten = key;
        {
            std::lock_guard<std::mutex> lock(mutex);
            job = Job{designId, std::move(capture)};
        }
        wake.notify_one();
    }
    if (wait) waitForWriter();
}

void DesignAutosave::waitForWriter() {
    std::unique_lock<std::mutex> lock(mutex);
    idle.wait(lock, [this] { return !job && !busy; });
}

int DesignAutosave::getWriteCount() const {
    std::lock_guard<std::mutex> lock(mutex);
    return writes;
}

void DesignAutosave::writerLoop() {
    // Encoding and writing give way to the frames: the lowest priority.
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 19);
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        wake.wait(lock, [this] { return stopping || job; });
        if (!job) return;  // stopping with nothing left to write
        Job next = std::move(*job);
        job.reset();
        busy = true;
        lock.unlock();
        bool saved = store->save(next.id, next.capture.document, next.capture.pictures);
        if (!saved)
            stage::log(stage::kLogWarn, kTag, "design %s was not saved; the next change tries again",
                       next.id.c_str());
        lock.lock();
        busy = false;
        if (saved) ++writes;
        failed = !saved;
        idle.notify_all();
    }
}
