// DesignAutosave: keeps the design of a pair of hands on disk while a child
// works on it. It sits in the design scene as an invisible layer that hears
// the end of every touch (it claims touches without swallowing them, before
// anything else sees them) and, about kDelaySeconds after the first touch
// since the last save, captures both hands on the main thread and hands the
// document and pixels to its writer thread, which encodes and writes them
// through the design store; touches in between are coalesced into that one
// save, and no frame waits for the writing. A capture equal to what was last
// written (or to the design as it was opened) writes nothing, so an
// untouched design is never written. The scene going away, the game going
// to the background and the window closing save at once and wait for the
// writer; the scene going saves without waiting (the writer finishes alone,
// and the program waits for every such writer before it shuts down). The
// hands are not retained (they are the scene's, which owns this layer too).
// Main (GL) thread, except the writer's own work.
#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "model/DesignSnapshot.h"
#include "model/DesignStore.h"
#include "stage/core/Layer.h"

class ModelLayer;

class DesignAutosave : public stage::Layer {
public:
    /// Seconds from the first unsaved touch to the save.
    static constexpr float kDelaySeconds = 1.5f;
    /// Offered every touch before any handler of the game.
    static constexpr int kTouchPriority = -2000000000;
    /// Notifications that make it save at once and wait for the writer.
    static constexpr const char* kBackgroundEvent = "event_come_to_background";
    static constexpr const char* kClosingEvent = "event_game_will_close";

    using SceneState = std::function<design_snapshot::Scene()>;

    /// Autosaves `left` and `right` into the store at `root` as design `id`
    /// (empty: a new design, named at its first write). Null without hands.
    static DesignAutosave* create(ModelLayer* left, ModelLayer* right, SceneState state,
                                  const std::string& root, const std::string& id);
    ~DesignAutosave() override;

    /// The design the next design scene opens instead of a new one (the home
    /// scene's continue and gallery set it); taking it clears it.
    static void setDesignToOpen(const std::string& id);
    static std::string takeDesignToOpen();
    /// A change may have been made: a save follows within kDelaySeconds.
    void noteChange();
    /// Captures now and writes on the writer thread; with `wait`, returns
    /// once it is written.
    void saveNow(bool wait);
    /// Blocks until the writer has nothing left to do.
    void waitForWriter();
    /// Blocks until every writer of the process, those of layers already
    /// gone included, has nothing left to do: before the file utilities go.
    static void waitForAllWriters();

    /// The design's id; empty until it is first written.
    const std::string& getDesignId() const { return designId; }
    bool isSavePending() const { return pending; }
    /// Saves the writer completed (tests and benchmarks).
    int getWriteCount() const;

    void onEnter() override;
    void onExit() override;
    void registerWithTouchDispatcher() override;
    bool onTouchBegan(stage::Touch* touch) override;
    void onTouchEnded(stage::Touch* touch) override;
    void onTouchCancelled(stage::Touch* touch) override;

protected:
    DesignAutosave();

private:
    struct Job {
        std::string id;
        design_snapshot::Capture capture;
    };

    using stage::Layer::init;
    bool init(ModelLayer* l, ModelLayer* r, SceneState s, const std::string& root, const std::string& id);
    void scheduledSave(float dt);
    void onLifeEvent(stage::Ref* object);
    /// The document with what does not make the design different cleared.
    static std::string sameness(const DesignDocument& document);

    ModelLayer* left = nullptr;   // not retained: the scene's
    ModelLayer* right = nullptr;  // not retained: the scene's
    SceneState sceneState;
    std::string designId;
    std::string lastWritten;  // sameness of the design on disk (or as opened)
    bool pending = false;
    bool observing = false;

    /// What the writer thread shares with the main thread. The thread keeps
    /// it alive: a layer that goes leaves its last save to finish on its own.
    struct Writer {
        explicit Writer(const std::string& root) : store(root) {}
        DesignStore store;
        std::mutex mutex;
        std::condition_variable wake;
        std::condition_variable idle;
        std::optional<Job> job;  // the newest capture not yet taken; a later one replaces it
        bool busy = false;
        bool stopping = false;
        int writes = 0;
        bool failed = false;  // the last write failed: the next capture is written whatever it holds
    };
    static void writerLoop(std::shared_ptr<Writer> writer);
    static void waitUntilIdle(Writer& writer);
    /// Every writer whose thread still runs, for waitForAllWriters.
    static std::mutex& writersMutex();
    static std::vector<std::weak_ptr<Writer>>& liveWriters();

    std::shared_ptr<Writer> writer;
};
