/*
 * Shows the stored designs as pages of tappable pictures and lets the player open or delete one.
 * init builds the fixed parts and leaves the pages empty; reload reads the store and makes one
 * cell per entry. Each cell's sprites carry the entry's index as their tag, and the click handlers
 * turn that tag back into a design id. A delete runs in two steps, with the id waiting in
 * `deleting` until the host's answer arrives, and ends in another reload.
 */
#include "app/DesignGallery.h"

#include "design/DNScrollView.h"
#include "framework/nodes/RVSprite.h"
#include "framework/utils/RVUtils.h"
#include "model/DesignSnapshot.h"
#include "panels/KPModalDialog.h"
#include "stage/base/Create.h"
#include "stage/base/Log.h"
#include "stage/core/LayerColor.h"
#include "stage/render/Texture2D.h"
#include "stage/text/LabelTTF.h"

namespace {

constexpr const char* kTag = "DesignGallery";
constexpr float kScrollerWidth = 600;
constexpr float kScrollerHeight = 620;
// A cell is 600 / 3 = 200 wide and, by the next line, 620 / 2 = 310 high.
constexpr float kCellWidth = kScrollerWidth / DesignGallery::kColumns;
constexpr float kCellHeight = kScrollerHeight / DesignGallery::kRows;
const stage::Color4B kPanelColour(255, 240, 246, 255);
const stage::Color4B kFrameColour(255, 255, 255, 255);
const stage::Color3B kTextColour(214, 72, 130);

}  // namespace

DesignGallery* DesignGallery::create(const std::string& root, OpenHandler onOpen) {
    return stage::makeAutoreleased(new DesignGallery(),
                                   [&](DesignGallery* g) { return g->init(root, std::move(onOpen)); });
}

// The delete question is given this object as its target, so an answer that came after destruction
// would reach a dead gallery.
DesignGallery::~DesignGallery() { RVUtils::cancelActionCallback(this); }

bool DesignGallery::init(const std::string& root, OpenHandler onOpen) {
    if (!RVLayer::init()) return false;
    store = DesignStore(root);
    openHandler = std::move(onOpen);
    setContentSize(stage::Size(kWidth, kHeight));
    // The whole panel is the dialog's inside, not only the buttons on it.
    setCustomizeTouchRect(stage::Rect(0, 0, kWidth, kHeight), true);
    addChild(stage::LayerColor::create(kPanelColour, kWidth, kHeight), -1);

    stage::LabelTTF* title = stage::LabelTTF::create(kTitle, "Arial", 44);
    title->setColor(kTextColour);
    title->setPosition(kWidth / 2, kHeight - 55);
    addChild(title);

    closeButton = RVSprite::create("game/award/close.png");
    if (closeButton) {
        closeButton->setPosition(kWidth - 40, kHeight - 40);
        closeButton->defaultClickMoveEffect();
        closeButton->setNewTouchPriority(kButtonPriority);
        closeButton->setOnClick(this, rvtouch_selector(DesignGallery::closeClicked));
        addChild(closeButton, 2);
    }

    scroller = DNScrollView::create(stage::Size(kScrollerWidth, kScrollerHeight), kScrollDirectionHorizontal,
                                    0, nullptr, nullptr);
    if (!scroller) return false;
    scroller->pagingEnabled = true;
    scroller->setTouchPriority(kScrollerPriority);
    // With the anchor in force, the position names the scroller's centre: x is 330 and y is 40 +
    // 310 = 350, so it spans 40 to 660 in height and stays under the title at 725.
    scroller->ignoreAnchorPointForPosition(false);
    scroller->setAnchorPoint(stage::Point(0.5f, 0.5f));
    scroller->setPosition(kWidth / 2, 40 + kScrollerHeight / 2);
    addChild(scroller, 1);

    emptyLabel = stage::LabelTTF::create(kEmptyText, "Arial", 32);
    emptyLabel->setColor(kTextColour);
    emptyLabel->setPosition(kWidth / 2, kHeight / 2);
    addChild(emptyLabel, 1);
    return true;
}

void DesignGallery::reload() {
    // The cells go together with the borrowed pointers to them, since thumbnails and bins would
    // otherwise point at removed nodes. The entries are replaced before any cell is made, because
    // makeCell reads them by index.
    scroller->removeAllChildrenWithCleanup(true);
    thumbnails.clear();
    bins.clear();
    entries = store.list();
    emptyLabel->setVisible(entries.empty());
    const size_t perPage = kColumns * kRows;
    // `first` is the index of a page's first entry: eight designs give pages starting at 0 and 6,
    // the second holding entries 6 and 7. An empty store makes no page.
    for (size_t first = 0; first < entries.size(); first += perPage) {
        stage::Layer* page = stage::Layer::create();
        page->setContentSize(stage::Size(kScrollerWidth, kScrollerHeight));
        // The scroller places a page by its centre.
        page->ignoreAnchorPointForPosition(false);
        page->setAnchorPoint(stage::Point(0.5f, 0.5f));
        for (size_t i = first; i < entries.size() && i < first + perPage; ++i) {
            stage::Node* cell = makeCell(i);
            size_t at = i - first;
            // Cells fill row by row from the top, while y grows upwards. The fifth cell has at =
            // 4, so column 1 and row 1: x = 200 * 1.5 = 300 and y = 620 - 310 * 1.5 = 155.
            cell->setPosition(kCellWidth * (static_cast<float>(at % kColumns) + 0.5f),
                              kScrollerHeight - kCellHeight * (static_cast<float>(at / kColumns) + 0.5f));
            page->addChild(cell);
        }
        scroller->addChild(page);
    }
}

bool DesignGallery::showThumbnail(RVSprite* sprite, const DesignStore& store,
                                  const DesignStore::Entry& entry) {
    DesignStore::Picture picture;
    stage::Texture2D* texture = nullptr;
    // The texture stays null when the entry names no picture, the file does not load or no texture
    // can be made from it; the three cases share the exit below, before the sprite is touched.
    if (!entry.document.thumbnail.empty() && store.loadPicture(entry.id, entry.document.thumbnail, picture))
        texture = design_snapshot::makeTexture(picture);
    if (!texture) {
        stage::log(stage::kLogWarn, kTag, "design %s shows without its picture", entry.id.c_str());
        return false;
    }
    texture->setAntiAliasTexParameters();
    sprite->initWithTexture(texture);
    // The picture's colours are blended as already multiplied by their alpha; multiplying them
    // again would darken soft edges.
    sprite->setBlendFunc(stage::BlendFunc::ALPHA_PREMULTIPLIED);
    return true;
}

stage::Node* DesignGallery::makeCell(size_t index) {
    const DesignStore::Entry& entry = entries[index];
    stage::Node* cell = stage::Node::create();
    RVSprite* thumbnail = RVSprite::create();
    // The result is not needed here: a design whose picture fails still gets its cell and bin, so
    // it can be deleted.
    showThumbnail(thumbnail, store, entry);
    thumbnail->setScale(kThumbnailScale);
    // The frame is a sibling of the picture and does not inherit its scale, so it needs the scaled
    // size. A 200 by 240 picture becomes 150 by 180, with a frame of 162 by 192 placed at (-81,
    // -96), 6 units wider on each side.
    const stage::Size size = thumbnail->getContentSize() * kThumbnailScale;
    // A white frame around the picture.
    stage::LayerColor* frame = stage::LayerColor::create(kFrameColour, size.width + 12, size.height + 12);
    frame->setPosition(-size.width / 2 - 6, -size.height / 2 - 6);
    cell->addChild(frame, 0);
    // The tag is an index into `entries` and holds until the next reload, which renews both
    // together.
    thumbnail->setTag(static_cast<int>(index));
    thumbnail->noClickMoveEffect();
    thumbnail->setNewTouchPriority(kButtonPriority);
    thumbnail->setOnClick(this, rvtouch_selector(DesignGallery::thumbnailClicked));
    cell->addChild(thumbnail, 1);
    thumbnails.push_back(thumbnail);

    RVSprite* bin = RVSprite::create("game/ui/pop_delete.png");
    if (bin) {
        bin->setTag(static_cast<int>(index));
        bin->setPosition(size.width / 2 - 4, size.height / 2 - 4);
        bin->defaultClickMoveEffect();
        // A lower number is further in front, so the bin at -132 gets a touch before the pictures
        // at -131.
        bin->setNewTouchPriority(kButtonPriority - 1);
        // A tap on the bin is not also a tap on the picture under it.
        bin->swallowTouches = true;
        bin->setOnClick(this, rvtouch_selector(DesignGallery::deleteClicked));
        cell->addChild(bin, 2);
    }
    // A null bin is pushed too, so that bins[i] keeps belonging to entries[i].
    bins.push_back(bin);
    return cell;
}

void DesignGallery::thumbnailClicked(stage::Node* node, void* /*data*/) {
    if (!node || node->getTag() < 0 || static_cast<size_t>(node->getTag()) >= entries.size()) return;
    RVUtils::playEffect("button");
    if (openHandler) openHandler(entries[static_cast<size_t>(node->getTag())].id);
}

void DesignGallery::deleteClicked(stage::Node* node, void* /*data*/) {
    if (!node || node->getTag() < 0 || static_cast<size_t>(node->getTag()) >= entries.size()) return;
    RVUtils::playEffect("button");
    // The id is kept instead of the index, so the answer still means the same design if the
    // entries are read again meanwhile.
    deleting = entries[static_cast<size_t>(node->getTag())].id;
    RVUtils::showMessageYesNo(kDeleteQuestion, kAskDelete, this,
                              rvcallback_selector(DesignGallery::answerDelete));
}

void DesignGallery::answerDelete(int tag, const char* answer) {
    if (tag != kAskDelete || deleting.empty()) return;
    std::string id;
    // Swapping empties `deleting` whatever the answer is, so a repeated answer finds nothing
    // pending and returns above.
    id.swap(deleting);
    // Only the first letter counts; a null answer is taken as a no.
    if (!answer || answer[0] != 'Y') return;
    store.remove(id);
    reload();
}

void DesignGallery::closeClicked(stage::Node* /*node*/, void* /*data*/) {
    RVUtils::playEffect("button");
    // The dialog has to be the direct parent; under any other parent the tap plays its sound and
    // closes nothing.
    if (auto* dialog = dynamic_cast<kp::KPModalDialog*>(getParent())) dialog->close(false);
}
