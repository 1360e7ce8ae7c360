// DesignGallery: the home scene's page of the designs kept on disk, newest
// first: a paged scroller (DNScrollView) of thumbnails, three by two a page,
// each with a clearly marked delete button (a bin) that asks the host's
// yes/no question before the design goes. Tapping a thumbnail hands its id to
// the open handler. It is the content of a modal dialog (KPModalDialog) that
// the owner shows; its close button closes that dialog. The nodes are owned
// through the scene graph; a pending question is dropped when the gallery
// goes. Main (GL) thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "framework/nodes/RVLayer.h"
#include "model/DesignStore.h"

class DNScrollView;
class RVSprite;
namespace stage {
class LabelTTF;
}

class DesignGallery : public RVLayer {
public:
    static constexpr int kColumns = 3;
    static constexpr int kRows = 2;
    /// Tag of the delete question.
    static constexpr int kAskDelete = 2101;
    /// In front of the dialog's panel (-127): the scroller, then its buttons.
    static constexpr int kScrollerPriority = -130;
    static constexpr int kButtonPriority = -131;
    static constexpr float kWidth = 660;
    static constexpr float kHeight = 780;
    static constexpr float kThumbnailScale = 0.75f;
    static constexpr const char* kTitle = "My designs";
    static constexpr const char* kEmptyText = "Nothing saved yet";
    static constexpr const char* kDeleteQuestion = "Delete this design?|It cannot be brought back.";

    using OpenHandler = std::function<void(const std::string& id)>;

    /// A gallery of the store at `root`; `onOpen` hears the design to reopen.
    static DesignGallery* create(const std::string& root, OpenHandler onOpen);
    ~DesignGallery() override;

    /// Shows the thumbnail of `entry` on `sprite` (left as it is, with a log
    /// line, when the picture does not read); true when shown.
    static bool showThumbnail(RVSprite* sprite, const DesignStore& store, const DesignStore::Entry& entry);

    /// Reads the store again and lays the pages out anew.
    void reload();
    const std::vector<DesignStore::Entry>& getEntries() const { return entries; }
    DNScrollView* getScroller() const { return scroller; }
    /// The thumbnail and delete button of entry `index`, or null.
    RVSprite* getThumbnail(size_t index) const {
        return index < thumbnails.size() ? thumbnails[index] : nullptr;
    }
    RVSprite* getDeleteButton(size_t index) const { return index < bins.size() ? bins[index] : nullptr; }
    RVSprite* getCloseButton() const { return closeButton; }

    void thumbnailClicked(stage::Node* node, void* data);
    void deleteClicked(stage::Node* node, void* data);
    void closeClicked(stage::Node* node, void* data);
    void answerDelete(int tag, const char* answer);

protected:
    DesignGallery() = default;
    using RVLayer::init;
    bool init(const std::string& root, OpenHandler onOpen);

private:
    stage::Node* makeCell(size_t index);

    DesignStore store{""};
    OpenHandler openHandler;
    std::vector<DesignStore::Entry> entries;
    std::vector<RVSprite*> thumbnails;      // borrowed: in the scroller's pages
    std::vector<RVSprite*> bins;            // borrowed: in the scroller's pages
    DNScrollView* scroller = nullptr;       // a child
    stage::LabelTTF* emptyLabel = nullptr;  // a child
    RVSprite* closeButton = nullptr;        // a child
    std::string deleting;                   // the id the question is about
};
