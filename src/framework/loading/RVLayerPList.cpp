/*
 * Builds a layer from a property-list file in two steps: create() makes and initialises the
 * object, then initFromPListFile() empties it and refills it through the RVNodePList readers. A
 * failure in either step releases the half-built layer and returns null.
 */
#include "framework/loading/RVLayerPList.h"

#include "stage/services/PropertyList.h"

RVLayerPList* RVLayerPList::create(const std::string& file, bool lazy) {
    auto* layer = new RVLayerPList();
    if (!layer->init() || !layer->initFromPListFile(file, lazy)) {
        layer->clearSubNodes();
        layer->removeAllChildrenWithCleanup(true);
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

RVLayerPList::~RVLayerPList() = default;

bool RVLayerPList::initFromPListFile(const std::string& file, bool lazy) {
    // Removing the children alone would leave the old names and the retained menu behind; the
    // second call then takes children that have no name here.
    clearSubNodes();
    removeAllChildrenWithCleanup(true);
    // A missing or malformed file was logged by the reader and reads as empty.
    stage::ValueMap dict = stage::PropertyList::dictionaryFromFile(file);
    setAttributesFromDict(this, dict);
    loadSpritesFromDict(dict, lazy);
    loadRectsFromDict(dict);
    return true;
}
